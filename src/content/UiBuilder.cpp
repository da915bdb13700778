#include "content/UiBuilder.h"

#include "audio/ButtonClickFXSound.h"

namespace tw::content {

namespace {
/// The icon of an icon button covers this much of its background.
constexpr float ICON_FRACTION = 0.65f;
}  // namespace

UiBuilder::UiBuilder(Scene& scene) : scene_(scene), click_(AudioClip::Load(CLICK_SOUND)) {}

GameObject* UiBuilder::Rect(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 position,
                            Vector2 size) const {
    GameObject* object = scene_.CreateObject(name, parent);
    auto* rect = object->AddComponent<RectTransform>();
    rect->anchorMin = anchor;
    rect->anchorMax = anchor;
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return object;
}

GameObject* UiBuilder::Stretched(const std::string& name, GameObject* parent, Vector2 grow) const {
    GameObject* object = scene_.CreateObject(name, parent);
    auto* rect = object->AddComponent<RectTransform>();
    rect->anchorMin = {0.0f, 0.0f};
    rect->anchorMax = {1.0f, 1.0f};
    rect->SetSizeDelta(grow);
    rect->SetAnchoredPosition({});
    return object;
}

Image* UiBuilder::Picture(GameObject* object, const std::string& frame, int order, const std::string& atlas) const {
    auto* image = object->AddComponent<Image>();
    image->atlas = atlas;
    image->frame = frame;
    image->sortingOrder = order;
    return image;
}

GameObject* UiBuilder::PictureObject(const std::string& name, GameObject* parent, Vector2 anchor,
                                     Vector2 position, Vector2 size, const std::string& frame, int order) const {
    GameObject* object = Rect(name, parent, anchor, position, size);
    Picture(object, frame, order);
    return object;
}

TextMesh* UiBuilder::Text(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 position,
                          const std::string& text, float scale, TextAnchor align, int order) const {
    GameObject* object = Rect(name, parent, anchor, position, {0.0f, 0.0f});
    auto* mesh = object->AddComponent<TextMesh>();
    mesh->SetText(text);
    mesh->scale = scale;
    mesh->anchor = align;
    mesh->sortingOrder = order;
    return mesh;
}

void UiBuilder::AddClickSound(GameObject* object) const {
    object->AddComponent<ButtonClickFXSound>()->fxSound = click_;
}

Button* UiBuilder::MakeButton(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 position,
                              Vector2 size, const std::string& frame, std::function<void()> onClick,
                              int order) const {
    GameObject* object = PictureObject(name, parent, anchor, position, size, frame, order);
    auto* button = object->AddComponent<Button>();
    if (onClick) button->onClick.AddListener(std::move(onClick));
    AddClickSound(object);
    return button;
}

Button* UiBuilder::LabelButton(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 position,
                               Vector2 size, const std::string& label, std::function<void()> onClick,
                               float labelScale, int order) const {
    Button* button = MakeButton(name, parent, anchor, position, size, "button", std::move(onClick), order);
    Text("Label", button->gameObject(), Anchor::CENTER, {0.0f, 1.0f}, label, labelScale,
         TextAnchor::MiddleCenter, order + 1);
    return button;
}

Button* UiBuilder::IconButton(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 position,
                              float size, const std::string& icon, std::function<void()> onClick, int order,
                              const std::string& background) const {
    Button* button = MakeButton(name, parent, anchor, position, {size, size}, background, std::move(onClick), order);
    // A sprite on the same object: the sprite switch prefers it to the picture, so the icon can
    // change its look while the button keeps its background.
    auto* sprite = button->gameObject()->AddComponent<Sprite>();
    sprite->atlas = UI_ATLAS;
    sprite->frame = icon;
    sprite->size = {size * ICON_FRACTION, size * ICON_FRACTION};
    sprite->sortingOrder = order + 1;
    return button;
}

}  // namespace tw::content
