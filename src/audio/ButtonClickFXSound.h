#pragma once
// Plays a click of its own when the button on the same scene object is pressed.
#include "platform/Audio.h"

namespace tw {

class Button;

class ButtonClickFXSound : public Component {
public:
    /// The click sound; assigned in the scene.
    AudioClipRef fxSound;

    void Start() override;

private:
    void PlaySound();

    Button* _button = nullptr;
    AudioSource* _audioSource = nullptr;
};

}  // namespace tw
