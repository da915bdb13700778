#pragma once
// Two looks for a toggle button or sprite: the frame it shows at creation and `newSpriteName`.
#include <string>

#include "engine/api/Core.h"

namespace tw {

class Sprite;
class UiImage;

class SpriteSwitch : public Component {
public:
    /// The frame of the second look; set on the scene object.
    std::string newSpriteName;

    void OnCreate() override;
    /// Shows the other look: the first call the second look, the next the first again.
    void ChangeTk2Sprite();

    /// The frame shown now (empty when the object has neither a sprite nor an image).
    std::string currentFrame() const;

private:
    void ShowFrame(const std::string& frameName);

    // A world sprite, or the image of a UI button: whichever the object carries.
    Sprite* _sprite = nullptr;
    UiImage* _image = nullptr;
    std::string _currentSpriteName;
    bool _switchSprite = true;
};

}  // namespace tw
