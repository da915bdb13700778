/*
 * Counts whole seconds down in a coroutine, showing each value, beeping near the end and raising
 * CountDownEvent when done. StartCountDown loads _currentSeconds from amountOfSeconds and
 * CountDown alone lowers it. Text comes from FloatToTime, which splits a time into the Arg values
 * and lets Compose place them by the composite that the format key selects.
 */
#include "hud/TK2_Timer_DigitalCountDown.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "audio/SoundManager.h"
#include "hud/NumberFormat.h"
#include "platform/Sprites.h"

namespace tw {

namespace {

// Start and stop must use the same name, or StopCountDown would miss the running routine.
constexpr const char* COUNT_DOWN_ROUTINE = "CountDown";
constexpr float SECONDS_PER_MINUTE = 60.0f;

enum Arg { S, M, R, D1, D2, D3, ARG_COUNT };

struct TimeFormat {
    std::string_view key;
    std::string_view composite;  // "{i:pattern}" items, i indexing Arg, between literal text
};

// The key is only matched; the composite decides the text. For 65.25, "0:00.00" gives "1:05.25",
// while "00.00" has no minutes item and gives "05:25".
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
        const auto index = static_cast<std::size_t>(composite[i + 1] - '0');
        const std::string_view pattern = composite.substr(colon + 1, close - colon - 1);
        const auto zeros = static_cast<int>(std::count(pattern.begin(), pattern.end(), '0'));
        out += FormatWhole(static_cast<long long>(args[index]), zeros);
        // Continues at the closing brace, which the loop's ++i then steps over, so no part of the
        // item is copied as literal text.
        i = close;
    }
    return out;
}

}  // namespace

TK2_Timer_DigitalCountDown* TK2_Timer_DigitalCountDown::Instance() {
    return SingletonInstance<TK2_Timer_DigitalCountDown>();
}

void TK2_Timer_DigitalCountDown::Awake() { _countDownText = GetComponent<TextMesh>(); }

void TK2_Timer_DigitalCountDown::OnDisable() { StopCountDown(); }

void TK2_Timer_DigitalCountDown::StartCountDown() {
    // Ends a countdown still in progress, so that two routines never lower _currentSeconds
    // together.
    StopCountDown();
    _currentSeconds = amountOfSeconds;
    StartCoroutine(COUNT_DOWN_ROUTINE, CountDown());
}

void TK2_Timer_DigitalCountDown::StopCountDown() { StopCoroutine(COUNT_DOWN_ROUTINE); }

void TK2_Timer_DigitalCountDown::ResetCountDown() {
    // The text is left alone here; UpdateCountDown is what shows the full amount again.
    StopCountDown();
    _currentSeconds = amountOfSeconds;
}

void TK2_Timer_DigitalCountDown::UpdateCountDown() {
    if (_countDownText) _countDownText->SetText(FloatToTime(static_cast<float>(amountOfSeconds)));
}

std::string TK2_Timer_DigitalCountDown::FloatToTime(float toConvert) const {
    return FloatToTime(toConvert, countDownFormat);
}

std::string TK2_Timer_DigitalCountDown::FloatToTime(float t, const std::string& format) {
    const float whole = std::floor(t);
    // In the order of Arg, since the composites index it by number. 65.25 gives 65, 1, 5, 2, 25
    // and 250.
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
    // A key must match exactly; an unknown one gives empty text.
    return {};
}

Routine TK2_Timer_DigitalCountDown::CountDown() {
    // Lowers before showing, so an amount of 3 shows 2, 1 and 0, each held for STEP_SECONDS; the
    // starting amount itself is not shown here. An amount of 0 skips the loop and goes straight to
    // the event.
    while (_currentSeconds >= 1) {
        --_currentSeconds;
        if (_countDownText) {
            _countDownText->SetText(FloatToTime(static_cast<float>(_currentSeconds)));
            _countDownText->Commit();
        }
        if (_currentSeconds <= BEEP_FROM_SECONDS) Beep();
        co_await Seconds(STEP_SECONDS);
    }
    // Comes one step after 0 is shown. A countdown stopped during a wait does not get here, so
    // listeners hear only of finished ones.
    if (CountDownEvent.HasListeners()) CountDownEvent.Invoke();
}

void TK2_Timer_DigitalCountDown::Beep() const {
    SoundManager* sound = SoundManager::Instance();
    if (!sound) return;
    sound->PlaySingle(_currentSeconds == 0 ? SoundAssets::INIT_COUNTDOWN_BEEP_01
                                           : SoundAssets::INIT_COUNTDOWN_BEEP_00);
}

}  // namespace tw
