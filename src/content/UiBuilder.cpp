/*
 * Assembles UI objects in one scene by layering small steps: a rectangle comes first, then a
 * picture or text on it, then button behaviour and a click sound. The labelled and icon buttons
 * both go through MakeButton, so they share its click wiring and sound. The builder keeps just the
 * scene reference and one click clip; what it creates belongs to the scene, and the returned
 * pointers are for further setup, not for deletion.
 */
#include "content/UiBuilder.h"

#include "audio/ButtonClickFXSound.h"

namespace tw::content {

namespace {
/// The icon of an icon button covers this much of its background.
constexpr float ICON_FRACTION = 0.65f;
}  // namespace

// The clip is loaded once here and shared by each button built later. It is null if loading fails.
// The scene is held by reference, so it must outlive the builder.
UiBuilder::UiBuilder(Scene& scene) : scene_(scene), click_(SoundClip::Load(CLICK_SOUND)) {}

SceneObject* UiBuilder::Rect(const std::string& name, SceneObject* parent, Vec2 anchor, Vec2 position,
                            Vec2 size) const {
    SceneObject* object = scene_.CreateObject(name, parent);
    auto* rect = object->Add<UiRect>();
    // Equal anchors pin the rectangle to one point of the parent, so its size does not follow the
    // parent's.
    rect->anchorMin = anchor;
    rect->anchorMax = anchor;
    rect->SetSize(size);
    rect->SetAnchoredPosition(position);
    return object;
}

SceneObject* UiBuilder::Stretched(const std::string& name, SceneObject* parent, Vec2 grow) const {
    SceneObject* object = scene_.CreateObject(name, parent);
    auto* rect = object->Add<UiRect>();
    rect->anchorMin = {0.0f, 0.0f};
    rect->anchorMax = {1.0f, 1.0f};
    // With the anchors at opposite corners the size is relative to the parent: a grow of {10, 0}
    // in a 480 x 320 parent gives 490 x 320.
    rect->SetSize(grow);
    rect->SetAnchoredPosition({});
    return object;
}

UiImage* UiBuilder::Picture(SceneObject* object, const std::string& frame, int order, const std::string& atlas) const {
    auto* image = object->Add<UiImage>();
    image->atlas = atlas;
    image->frame = frame;
    image->sortingOrder = order;
    return image;
}

SceneObject* UiBuilder::PictureObject(const std::string& name, SceneObject* parent, Vec2 anchor,
                                     Vec2 position, Vec2 size, const std::string& frame, int order) const {
    SceneObject* object = Rect(name, parent, anchor, position, size);
    Picture(object, frame, order);
    return object;
}

TextMesh* UiBuilder::Text(const std::string& name, SceneObject* parent, Vec2 anchor, Vec2 position,
                          const std::string& text, float scale, TextAnchor align, int order) const {
    // The rectangle has no area, so `align` alone decides how the text lies around the point.
    SceneObject* object = Rect(name, parent, anchor, position, {0.0f, 0.0f});
    auto* mesh = object->Add<TextMesh>();
    mesh->SetText(text);
    mesh->scale = scale;
    mesh->anchor = align;
    mesh->sortingOrder = order;
    return mesh;
}

void UiBuilder::AddClickSound(SceneObject* object) const {
    // Outside a scene build, Add runs OnCreate before it returns, so fxSound is not yet set in
    // that hook.
    object->Add<ButtonClickFXSound>()->fxSound = click_;
}

Button* UiBuilder::MakeButton(const std::string& name, SceneObject* parent, Vec2 anchor, Vec2 position,
                              Vec2 size, const std::string& frame, std::function<void()> clicked,
                              int order) const {
    SceneObject* object = PictureObject(name, parent, anchor, position, size, frame, order);
    auto* button = object->Add<Button>();
    // An empty function is not connected; such a button still gets its click sound.
    if (clicked) button->clicked.Connect(std::move(clicked));
    AddClickSound(object);
    return button;
}

Button* UiBuilder::LabelButton(const std::string& name, SceneObject* parent, Vec2 anchor, Vec2 position,
                               Vec2 size, const std::string& label, std::function<void()> clicked,
                               float labelScale, int order) const {
    Button* button = MakeButton(name, parent, anchor, position, size, "button", std::move(clicked), order);
    // The label is a child one unit above the centre, sorted one step over the picture so that it
    // stays visible.
    Text("Label", button->Owner(), Anchor::CENTER, {0.0f, 1.0f}, label, labelScale,
         TextAnchor::MiddleCenter, order + 1);
    return button;
}

Button* UiBuilder::IconButton(const std::string& name, SceneObject* parent, Vec2 anchor, Vec2 position,
                              float size, const std::string& icon, std::function<void()> clicked, int order,
                              const std::string& background) const {
    Button* button = MakeButton(name, parent, anchor, position, {size, size}, background, std::move(clicked), order);
    // A sprite on the same object: the sprite switch prefers it to the picture, so the icon can
    // change its look while the button keeps its background.
    auto* sprite = button->Owner()->Add<Sprite>();
    sprite->atlas = UI_ATLAS;
    sprite->frame = icon;
    // A 40-unit button gets a 26-unit icon, which leaves a 7-unit border on each side.
    sprite->size = {size * ICON_FRACTION, size * ICON_FRACTION};
    sprite->sortingOrder = order + 1;
    return button;
}

}  // namespace tw::content
