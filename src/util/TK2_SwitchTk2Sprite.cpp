/*
 * Alternates a sprite or UI image between the frame it had at creation and newSpriteName, one
 * change per call. A world sprite takes precedence, and an object with neither is left alone.
 */
#include "util/TK2_SwitchTk2Sprite.h"

#include "platform/Sprites.h"
#include "platform/UI.h"

namespace tw {

void TK2_SwitchTk2Sprite::Awake() {
    _switchSprite = true;
    _sprite = GetComponent<Sprite>();
    _image = _sprite ? nullptr : GetComponent<Image>();
    // Has to follow the two lookups above, because currentFrame reads the pointers they set.
    _currentSpriteName = currentFrame();
}

void TK2_SwitchTk2Sprite::ChangeTk2Sprite() {
    // The old value picks the look and the flipped one waits for the next call: true, false, true
    // shows second, first, second.
    const bool showSecond = _switchSprite;
    _switchSprite = !_switchSprite;
    ShowFrame(showSecond ? newSpriteName : _currentSpriteName);
}

std::string TK2_SwitchTk2Sprite::currentFrame() const {
    if (_sprite) return _sprite->frame;
    if (_image) return _image->frame;
    return {};
}

void TK2_SwitchTk2Sprite::ShowFrame(const std::string& frameName) {
    if (_sprite) _sprite->SetSprite(frameName);
    if (_image) _image->frame = frameName;
}

}  // namespace tw
