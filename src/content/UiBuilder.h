#pragma once
// Helpers that build the UI pieces of the game scene: rectangles anchored in their parent,
// pictures from the "ui" atlas, text in the game font and buttons that click audibly.
// Canvases of the game have one canvas unit per world unit (a view 320 units high).
#include <functional>
#include <string>

#include "platform/Audio.h"
#include "platform/Sprites.h"
#include "platform/UI.h"

namespace tw::content {

/// Canvas height in canvas units: one unit per world unit.
inline constexpr float UI_REFERENCE_HEIGHT = 320.0f;

/// Anchor points (x, y in 0..1 of the parent's rectangle).
namespace Anchor {
inline constexpr Vector2 CENTER{0.5f, 0.5f};
inline constexpr Vector2 TOP{0.5f, 1.0f};
inline constexpr Vector2 TOP_LEFT{0.0f, 1.0f};
inline constexpr Vector2 TOP_RIGHT{1.0f, 1.0f};
inline constexpr Vector2 BOTTOM_LEFT{0.0f, 0.0f};
inline constexpr Vector2 BOTTOM_RIGHT{1.0f, 0.0f};
}  // namespace Anchor

class UiBuilder {
public:
    static constexpr const char* UI_ATLAS = "ui";
    static constexpr const char* CLICK_SOUND = "sound/button_click.wav";

    explicit UiBuilder(Scene& scene);

    /// An object with a RectTransform of `size` whose pivot sits `position` from the anchor.
    GameObject* Rect(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 position,
                     Vector2 size) const;
    /// An object whose RectTransform covers its parent, grown by `grow` on each axis.
    GameObject* Stretched(const std::string& name, GameObject* parent, Vector2 grow = {}) const;
    Image* Picture(GameObject* object, const std::string& frame, int order = 0,
                   const std::string& atlas = UI_ATLAS) const;
    GameObject* PictureObject(const std::string& name, GameObject* parent, Vector2 anchor,
                              Vector2 position, Vector2 size, const std::string& frame, int order = 0) const;
    TextMesh* Text(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 position,
                   const std::string& text, float scale = 1.0f,
                   TextAnchor align = TextAnchor::MiddleCenter, int order = 0) const;
    /// A button picture with a click sound; `onClick` runs on each click.
    Button* MakeButton(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 position,
                       Vector2 size, const std::string& frame, std::function<void()> onClick,
                       int order = 0) const;
    /// A button with a text label on it.
    Button* LabelButton(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 position,
                        Vector2 size, const std::string& label, std::function<void()> onClick,
                        float labelScale = 1.0f, int order = 0) const;
    /// A square icon button: `background` is its picture, the icon a sprite on the same object.
    Button* IconButton(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 position,
                       float size, const std::string& icon, std::function<void()> onClick,
                       int order = 0, const std::string& background = "button_small") const;
    /// Adds the click sound to a button made elsewhere (a template).
    void AddClickSound(GameObject* object) const;

    Scene& scene() const { return scene_; }

private:
    Scene& scene_;
    AudioClipRef click_;
};

}  // namespace tw::content
