// The static facades of Time, Random, Input and logging over the running engine.
#include <cstdarg>
#include <cstdio>
#include <random>

#include "engine/core/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Time.h"

namespace tw {

// ---------------------------------------------------------------- Time
namespace Time {
float deltaTime() { return Engine::Get().deltaTime(); }
float unscaledDeltaTime() { return Engine::Get().unscaledDeltaTime(); }
float fixedDeltaTime() { return Engine::Get().fixedDeltaTime(); }
float time() { return static_cast<float>(Engine::Get().time()); }
float unscaledTime() { return static_cast<float>(Engine::Get().unscaledTime()); }
float timeScale() { return Engine::Get().timeScale(); }
void SetTimeScale(float scale) { Engine::Get().SetTimeScale(scale); }
int frameCount() { return static_cast<int>(Engine::Get().frameCount()); }
long long fixedStepCount() { return Engine::Get().fixedStepCount(); }
}  // namespace Time

// ---------------------------------------------------------------- Random
namespace {
std::mt19937_64& Generator() {
    static std::mt19937_64 gen(1);
    return gen;
}
}  // namespace

namespace Random {
void InitState(std::uint64_t seed) { Generator().seed(seed); }

int Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Our own mapping instead of std::uniform_int_distribution, whose results differ between
    // standard libraries: the same seed gives the same run everywhere.
    const auto span = static_cast<std::uint64_t>(static_cast<long long>(maxExclusive) - minInclusive);
    return minInclusive + static_cast<int>(Generator()() % span);
}

float Range(float minInclusive, float maxInclusive) {
    const double unit = static_cast<double>(Generator()() >> 11) * (1.0 / 9007199254740991.0);
    return static_cast<float>(minInclusive + (maxInclusive - minInclusive) * unit);
}
}  // namespace Random

// ---------------------------------------------------------------- Input
namespace Input {
namespace {
const InputFrame& Frame() { return Engine::Get().inputFrame(); }
bool ValidButton(int b) { return b >= 0 && b < 3; }
int KeyIndex(KeyCode k) { return static_cast<int>(k); }
}  // namespace

bool GetMouseButtonDown(int button) { return ValidButton(button) && Frame().mouseDown[button]; }
bool GetMouseButton(int button) { return ValidButton(button) && Frame().mouseHeld[button]; }
bool GetMouseButtonUp(int button) { return ValidButton(button) && Frame().mouseUp[button]; }
bool GetButtonDown(const std::string& name) { return name == "Fire1" && Frame().mouseDown[0]; }
Vector3 mousePosition() { return Vector3(Frame().mousePosition); }
int touchCount() { return static_cast<int>(Frame().touches.size()); }
Touch GetTouch(int index) {
    const auto& t = Frame().touches;
    if (index < 0 || index >= static_cast<int>(t.size())) return Touch{};
    return t[static_cast<std::size_t>(index)];
}
bool GetKeyDown(KeyCode key) {
    if (key == KeyCode::Escape) return Frame().escapeDown;
    return Frame().keysDown[KeyIndex(key)];
}
bool GetKey(KeyCode key) { return Frame().keysHeld[KeyIndex(key)]; }
}  // namespace Input

// ---------------------------------------------------------------- logging
namespace {
bool g_quiet = false;
void Write(const char* level, const char* fmt, va_list args) {
    std::fprintf(stderr, "tapway: %s", level);
    std::vfprintf(stderr, fmt, args);
    std::fputc('\n', stderr);
}
}  // namespace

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
