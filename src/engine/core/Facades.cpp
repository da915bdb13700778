// The clock, random numbers, input and logging of the running engine, as the game reads them.
#include <cstdarg>
#include <cstdio>
#include <random>

#include "engine/core/Engine.h"
#include "engine/api/Input.h"
#include "engine/api/Log.h"
#include "engine/api/Random.h"
#include "engine/api/Clock.h"

namespace tw {

// ---------------------------------------------------------------- clock
namespace {
// Holds no state: each call looks up the running engine, so the single static instance stays
// usable when one engine replaces another.
class EngineClock final : public Clock {
public:
    // Inside a physics step the engine answers with the fixed step length, so the same game code
    // works in both passes.
    float FrameTime() const override { return Engine::Get().FrameTime(); }
    float RealFrameTime() const override { return Engine::Get().RealFrameTime(); }
    float StepTime() const override { return Engine::Get().StepTime(); }
    // The engine counts in double; as a float, time gets coarser as it grows. Past 262144 seconds
    // neighbouring values lie 1/32 s apart, more than a 60 fps frame.
    float GameTime() const override { return static_cast<float>(Engine::Get().GameTime()); }
    float TimeScale() const override { return Engine::Get().TimeScale(); }
    void SetTimeScale(float scale) override { Engine::Get().SetTimeScale(scale); }
    int Frame() const override { return static_cast<int>(Engine::Get().Frame()); }
    long long Step() const override { return Engine::Get().Step(); }
};
}  // namespace

Clock& GameClock() {
    static EngineClock clock;
    return clock;
}

// ---------------------------------------------------------------- Random
namespace {
// One sequence, seeded with 1 until InitState, feeds both Range overloads, so an extra draw
// anywhere shifts every later result.
std::mt19937_64& Generator() {
    static std::mt19937_64 gen(1);
    return gen;
}
}  // namespace

namespace Random {
void InitState(std::uint64_t seed) { Generator().seed(seed); }

// An empty or reversed range returns minInclusive without drawing, which leaves the sequence where
// it was.
int Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Our own mapping instead of std::uniform_int_distribution, whose results differ between
    // standard libraries: the same seed gives the same run everywhere.
    const auto span = static_cast<std::uint64_t>(static_cast<long long>(maxExclusive) - minInclusive);
    // The remainder is below span, so maxExclusive never comes out: for Range(3, 7) span is 4, and
    // a draw of 10 gives 3 + 2 = 5.
    return minInclusive + static_cast<int>(Generator()() % span);
}

float Range(float minInclusive, float maxInclusive) {
    // Keeps the top 53 bits, as many as a double holds exactly, and scales them to 0..1. Rounding
    // to float can yield maxInclusive itself.
    const double unit = static_cast<double>(Generator()() >> 11) * (1.0 / 9007199254740991.0);
    return static_cast<float>(minInclusive + (maxInclusive - minInclusive) * unit);
}
}  // namespace Random

// ---------------------------------------------------------------- input
namespace {
const InputFrame& Frame() { return Engine::Get().CurrentInput(); }
bool ValidButton(int b) { return b >= 0 && b < 3; }
int KeyIndex(Key k) { return static_cast<int>(k); }

class EngineInput final : public InputQuery {
public:
    // The range check must come first: it keeps a bad button number from indexing mouseDown.
    bool PointerPressed(int button) const override { return ValidButton(button) && Frame().mouseDown[button]; }
    // Reads button 0 and not the touch list, so a tap counts only if the input frame also reports
    // it there.
    bool TapPressed() const override { return Frame().mouseDown[0]; }
    Vec3 PointerPosition() const override { return Vec3(Frame().mousePosition); }
    int TouchCount() const override { return static_cast<int>(Frame().touches.size()); }
    // A bad index gives a default Touch; negatives are rejected before the cast, which would turn
    // them into huge positions.
    Touch TouchAt(int index) const override {
        const auto& t = Frame().touches;
        if (index < 0 || index >= static_cast<int>(t.size())) return Touch{};
        return t[static_cast<std::size_t>(index)];
    }
    // Escape has its own flag; other keys index keysDown by their enum value.
    bool KeyPressed(Key key) const override {
        if (key == Key::Escape) return Frame().escapeDown;
        return Frame().keysDown[KeyIndex(key)];
    }
    bool TouchSeen() const override { return Engine::Get().TouchSeen(); }
};
}  // namespace

const InputQuery& FrameInput() {
    static const EngineInput input;
    return input;
}

// ---------------------------------------------------------------- logging
namespace {
bool g_quiet = false;
// Uses up args, so callers only call va_end afterwards.
void Write(const char* level, const char* fmt, va_list args) {
    std::fprintf(stderr, "tapway: %s", level);
    std::vfprintf(stderr, fmt, args);
    std::fputc('\n', stderr);
}
}  // namespace

// Silences LogInfo alone; warnings and errors are still written.
void SetLogQuiet(bool quiet) { g_quiet = quiet; }

void LogInfo(const char* fmt, ...) {
    if (g_quiet) return;
    va_list args;
    va_start(args, fmt);
    Write("", fmt, args);
    va_end(args);
}

void LogWarning(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    Write("warning: ", fmt, args);
    va_end(args);
}

void LogError(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    Write("error: ", fmt, args);
    va_end(args);
}

}  // namespace tw
