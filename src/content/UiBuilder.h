#pragma once
// Helpers that build the UI pieces of the game scene: rectangles anchored in their parent,
// pictures from the "ui" atlas, text in the game font and buttons that click audibly.
// Canvases of the game have one canvas unit per world unit (a view 320 units high).
#include <functional>
#include <string>

#include "engine/api/Audio.h"
#include "engine/api/Sprites.h"
#include "engine/api/Ui.h"

namespace tw::content {

/// UiCanvas height in canvas units: one unit per world unit.
inline constexpr float UI_REFERENCE_HEIGHT = 320.0f;

/// Anchor points (x, y in 0..1 of the parent's rectangle).
namespace Anchor {
inline constexpr Vec2 CENTER{0.5f, 0.5f};
inline constexpr Vec2 TOP{0.5f, 1.0f};
inline constexpr Vec2 TOP_LEFT{0.0f, 1.0f};
inline constexpr Vec2 TOP_RIGHT{1.0f, 1.0f};
inline constexpr Vec2 BOTTOM_LEFT{0.0f, 0.0f};
inline constexpr Vec2 BOTTOM_RIGHT{1.0f, 0.0f};
}  // namespace Anchor

class UiBuilder {
public:
    static constexpr const char* UI_ATLAS = "ui";
    static constexpr const char* CLICK_SOUND = "sound/button_click.wav";

    explicit UiBuilder(Scene& scene);

    /// An object with a UiRect of `size` whose pivot sits `position` from the anchor.
    SceneObject* Rect(const std::string& name, SceneObject* parent, Vec2 anchor, Vec2 position,
                     Vec2 size) const;
    /// An object whose UiRect covers its parent, grown by `grow` on each axis.
    SceneObject* Stretched(const std::string& name, SceneObject* parent, Vec2 grow = {}) const;
    UiImage* Picture(SceneObject* object, const std::string& frame, int order = 0,
                   const std::string& atlas = UI_ATLAS) const;
    SceneObject* PictureObject(const std::string& name, SceneObject* parent, Vec2 anchor,
                              Vec2 position, Vec2 size, const std::string& frame, int order = 0) const;
    TextMesh* Text(const std::string& name, SceneObject* parent, Vec2 anchor, Vec2 position,
                   const std::string& text, float scale = 1.0f,
                   TextAnchor align = TextAnchor::MiddleCenter, int order = 0) const;
    /// A button picture with a click sound; `clicked` runs on each click.
    Button* MakeButton(const std::string& name, SceneObject* parent, Vec2 anchor, Vec2 position,
                       Vec2 size, const std::string& frame, std::function<void()> clicked,
                       int order = 0) const;
    /// A button with a text label on it.
    Button* LabelButton(const std::string& name, SceneObject* parent, Vec2 anchor, Vec2 position,
                        Vec2 size, const std::string& label, std::function<void()> clicked,
                        float labelScale = 1.0f, int order = 0) const;
    /// A square icon button: `background` is its picture, the icon a sprite on the same object.
    Button* IconButton(const std::string& name, SceneObject* parent, Vec2 anchor, Vec2 position,
                       float size, const std::string& icon, std::function<void()> clicked,
                       int order = 0, const std::string& background = "button_small") const;
    /// Adds the click sound to a button made elsewhere (a template).
    void AddClickSound(SceneObject* object) const;

    Scene& OwningScene() const { return scene_; }

private:
    Scene& scene_;
    SoundClipRef click_;
};

}  // namespace tw::content
