/*
 * Switches between two frame names on each call, on the world sprite if there is one and otherwise
 * on the UI image. The first look is read once at creation, so a frame set elsewhere later is not
 * remembered.
 */
#include "util/SpriteSwitch.h"

#include "engine/api/Sprites.h"
#include "engine/api/Ui.h"

namespace tw {

void SpriteSwitch::OnCreate() {
    _switchSprite = true;
    _sprite = Get<Sprite>();
    _image = _sprite ? nullptr : Get<UiImage>();
    _currentSpriteName = currentFrame();
}

void SpriteSwitch::ChangeTk2Sprite() {
    // Read before the flag flips: true selects newSpriteName, false the frame kept at creation.
    const bool showSecond = _switchSprite;
    _switchSprite = !_switchSprite;
    ShowFrame(showSecond ? newSpriteName : _currentSpriteName);
}

std::string SpriteSwitch::currentFrame() const {
    if (_sprite) return _sprite->frame;
    if (_image) return _image->frame;
    return {};
}

void SpriteSwitch::ShowFrame(const std::string& frameName) {
    if (_sprite) _sprite->SetFrame(frameName);
    if (_image) _image->frame = frameName;
}

}  // namespace tw
