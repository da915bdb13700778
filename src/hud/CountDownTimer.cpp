/*
 * Runs the level clock as a routine that lowers _currentSeconds once per game second, writes it to
 * the text mesh and beeps near the end. StartCountDown refills the seconds from amountOfSeconds,
 * so the limit has to be set before it is called. The time text comes from FloatToTime, which
 * splits the seconds into parts and fills the composite that belongs to the chosen format key.
 */
#include "hud/CountDownTimer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "audio/SoundManager.h"
#include "hud/NumberFormat.h"
#include "engine/api/Sprites.h"

namespace tw {

namespace {

constexpr const char* COUNT_DOWN_ROUTINE = "CountDown";
constexpr float SECONDS_PER_MINUTE = 60.0f;

// Positions in the args array of FloatToTime; the digits in TIME_FORMATS use the same order, so
// all three have to change together.
enum Arg { S, M, R, D1, D2, D3, ARG_COUNT };

struct TimeFormat {
    std::string_view key;
    std::string_view composite;  // "{i:pattern}" items, i indexing Arg, between literal text
};

constexpr std::array<TimeFormat, 15> TIME_FORMATS = {{
    {"000", "{0:000}"},
    {"0000", "{0:0000}"},
    {"00.0", "{2:00}:{3:0}"},
    {"#0.0", "{2:#0}:{3:0}"},
    {"00.00", "{2:00}:{4:00}"},
    {"00.000", "{2:00}:{5:000}"},
    {"#00.000", "{2:#00}:{5:000}"},
    {"#0:00", "{1:#0}:{2:00}"},
    {"#00:00", "{1:#00}:{2:00}"},
    {"0:00.0", "{1:0}:{2:00}.{3:0}"},
    {"#0:00.0", "{1:#0}:{2:00}.{3:0}"},
    {"0:00.00", "{1:0}:{2:00}.{4:00}"},
    {"#0:00.00", "{1:#0}:{2:00}.{4:00}"},
    {"0:00.000", "{1:0}:{2:00}.{5:000}"},
    {"#0:00.000", "{1:#0}:{2:00}.{5:000}"},
}};

// Writes a composite: each "{i:pattern}" is argument i (an index into Arg) with as many digits at
// least as the pattern has zeros; '#' digits only when significant, so they add nothing here.
std::string Compose(std::string_view composite, const std::array<float, ARG_COUNT>& args) {
    std::string out;
    for (std::size_t i = 0; i < composite.size(); ++i) {
        if (composite[i] != '{') {
            out += composite[i];
            continue;
        }
        const std::size_t colon = composite.find(':', i);
        const std::size_t close = composite.find('}', i);
        // The index is the single character after the brace, so a composite can address arguments
        // 0 to 9 at most. In "{1:#0}" the pattern "#0" holds one zero, which asks for at least one
        // digit.
        const auto index = static_cast<std::size_t>(composite[i + 1] - '0');
        const std::string_view pattern = composite.substr(colon + 1, close - colon - 1);
        const auto zeros = static_cast<int>(std::count(pattern.begin(), pattern.end(), '0'));
        out += FormatWhole(static_cast<long long>(args[index]), zeros);
        i = close;
    }
    return out;
}

}  // namespace

CountDownTimer* CountDownTimer::Instance() {
    return SingletonInstance<CountDownTimer>();
}

void CountDownTimer::OnCreate() { _countDownText = Get<TextMesh>(); }

void CountDownTimer::OnDisabled() { StopCountDown(); }

void CountDownTimer::StartCountDown() {
    StopCountDown();
    _currentSeconds = amountOfSeconds;
    StartRoutine(COUNT_DOWN_ROUTINE, CountDown());
}

void CountDownTimer::StopCountDown() { StopRoutines(COUNT_DOWN_ROUTINE); }

// The text keeps its old value until UpdateCountDown or a new count writes it.
void CountDownTimer::ResetCountDown() {
    StopCountDown();
    _currentSeconds = amountOfSeconds;
}

void CountDownTimer::UpdateCountDown() {
    if (_countDownText) _countDownText->SetText(FloatToTime(static_cast<float>(amountOfSeconds)));
}

std::string CountDownTimer::FloatToTime(float toConvert) const {
    return FloatToTime(toConvert, countDownFormat);
}

// For t = 75.25 the parts are 75, 1, 15, 2, 25 and 250, so "#0:00.00" gives 1:15.25. Formats that
// start with item 2 drop the minutes: "00.000" gives 15.250.
std::string CountDownTimer::FloatToTime(float t, const std::string& format) {
    const float whole = std::floor(t);
    const std::array<float, ARG_COUNT> args = {
        whole,
        std::floor(t / SECONDS_PER_MINUTE),
        std::fmod(whole, SECONDS_PER_MINUTE),
        std::floor(std::fmod(t * 10.0f, 10.0f)),
        std::floor(std::fmod(t * 100.0f, 100.0f)),
        std::floor(std::fmod(t * 1000.0f, 1000.0f)),
    };
    for (const TimeFormat& f : TIME_FORMATS)
        if (f.key == format) return Compose(f.composite, args);
    return {};
}

Routine CountDownTimer::CountDown() {
    while (_currentSeconds >= 1) {
        // Lowered before it is shown, so a count does not show its full limit; UpdateCountDown
        // does that. A limit of 5 shows 4, 3, 2, 1, 0, beeps from 3 on, and raises the event one
        // second after the 0, five seconds in all.
        --_currentSeconds;
        if (_countDownText) {
            _countDownText->SetText(FloatToTime(static_cast<float>(_currentSeconds)));
            _countDownText->Commit();
        }
        if (_currentSeconds <= BEEP_FROM_SECONDS) Beep();
        co_await GameSeconds(STEP_SECONDS);
    }
    CountDownEvent.Publish();
}

void CountDownTimer::Beep() const {
    SoundManager* sound = SoundManager::Instance();
    if (!sound) return;
    sound->PlaySingle(_currentSeconds == 0 ? SoundAssets::INIT_COUNTDOWN_BEEP_01
                                           : SoundAssets::INIT_COUNTDOWN_BEEP_00);
}

}  // namespace tw
