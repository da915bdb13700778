#pragma once
// Plays a click of its own when the button on the same scene object is pressed.
#include "engine/api/Audio.h"

namespace tw {

class Button;

class ButtonClickFXSound : public Component {
public:
    /// The click sound; assigned in the scene.
    SoundClipRef fxSound;

    void BeforeFirstFrame() override;

private:
    void PlaySound();

    Button* _button = nullptr;
    SoundSource* _audioSource = nullptr;
};

}  // namespace tw
