#include "audio/ButtonClickFXSound.h"

#include "platform/UI.h"

namespace tw {

void ButtonClickFXSound::Start() {
    gameObject()->AddComponent<AudioSource>();
    _button = GetComponent<Button>();
    // The first source of the object: the one just added, or one it already had.
    _audioSource = GetComponent<AudioSource>();
    _audioSource->clip = fxSound;
    _audioSource->playOnAwake = false;
    if (_button) _button->onClick.AddListener([this] { PlaySound(); });
}

void ButtonClickFXSound::PlaySound() {
    if (!_audioSource->isActiveAndEnabled() || !fxSound) return;
    _audioSource->PlayOneShot(fxSound);
}

}  // namespace tw
