#pragma once
// The level countdown: whole seconds down from `amountOfSeconds`, shown in one of fifteen time
// formats, a beep in each of the last four seconds, and CountDownEvent when the time is up.
#include <string>

#include "engine/api/Event.h"

namespace tw {

class TextMesh;

class CountDownTimer : public Component {
public:
    static constexpr int BEEP_FROM_SECONDS = 3;
    static constexpr float STEP_SECONDS = 1.0f;

    /// Raised once when the count has run out, synchronously from a step of the count.
    Event<CountDownTimer> CountDownEvent;
    /// The time limit in whole seconds.
    int amountOfSeconds = 0;
    /// One of the fifteen keys of FloatToTime; set on the scene object.
    std::string countDownFormat;

    static CountDownTimer* Instance();

    void OnCreate() override;
    void OnDisabled() override;

    int CurrentSeconds() const { return _currentSeconds; }
    void SetCurrentSeconds(int seconds) { _currentSeconds = seconds; }
    /// Restarts the count from `amountOfSeconds`. Its first step runs inside this call, so with a
    /// limit below 1 CountDownEvent is raised before it returns.
    void StartCountDown();
    /// Stops a running count; the seconds left stay readable.
    void StopCountDown();
    void ResetCountDown();
    /// Shows the full limit; does not commit the text.
    void UpdateCountDown();
    /// The seconds as text in `countDownFormat`; empty when the key is not one of the fifteen.
    std::string FloatToTime(float toConvert) const;
    static std::string FloatToTime(float toConvert, const std::string& format);

    TextMesh* Text() const { return _countDownText; }

private:
    Routine CountDown();
    void Beep() const;

    TextMesh* _countDownText = nullptr;
    int _currentSeconds = 0;
};

}  // namespace tw
