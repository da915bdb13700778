#include "audio/ButtonClickFXSound.h"

#include "engine/api/Ui.h"

namespace tw {

void ButtonClickFXSound::BeforeFirstFrame() {
    Owner()->Add<SoundSource>();
    _button = Get<Button>();
    // The first source of the object: the one just added, or one it already had.
    _audioSource = Get<SoundSource>();
    _audioSource->clip = fxSound;
    _audioSource->playOnCreate = false;
    if (_button) _button->clicked.Connect([this] { PlaySound(); });
}

void ButtonClickFXSound::PlaySound() {
    if (!_audioSource->IsEnabledAndShown() || !fxSound) return;
    _audioSource->PlayOnce(fxSound);
}

}  // namespace tw
