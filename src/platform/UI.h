#pragma once
// The UI toolkit. A Canvas is drawn in front of the main camera and scaled so that its height is
// `referenceHeight` canvas units whatever the screen; its width follows the aspect ratio. Every UI
// object carries a RectTransform: its anchoredPosition is in canvas units, measured from the anchor
// point in the parent's rectangle to the object's pivot. UI objects keep world positions (the
// canvas follows the camera before each render and each UI hit test), so a world sprite can fly to a
// HUD slot by its transform position.
//
// Input: a press goes to the topmost UI element under the pointer (an active Image with
// raycastTarget, or a Button; topmost by canvas sortingOrder, then sortingOrder, then creation
// order, as drawn). If that element is, or lies inside, an interactable Button, the button is
// clicked (listeners run during the input phase at the start of the frame, before any Update). So
// a panel's Image blocks the buttons below it; a decoration over a button needs raycastTarget =
// false or must be the button's child. Hiding the object carrying the EventSystem blocks all UI
// input and makes IsPointerOverGameObject false.
#include <functional>
#include <string>
#include <vector>

#include "platform/Render.h"

namespace tw {

class Canvas : public Component {
public:
    float referenceHeight = 640.0f;
    int sortingOrder = 0;  ///< canvases with higher orders draw on top
    /// Canvas width in canvas units for the current aspect ratio.
    float width() const;
    float height() const { return referenceHeight; }
    /// World units per canvas unit.
    float worldScale() const;
    void Update() override;
    /// Places the canvas in front of the main camera (also called by the engine before rendering
    /// and before UI hit tests); lays its rectangles out again when its width changed.
    void FollowCamera();

private:
    float laidOutWidth_ = -1.0f;
};

class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};

    Vector2 anchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(Vector2 p);
    /// Size relative to the anchors; with point anchors it is the size itself.
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 s);
    /// The rectangle in the object's own canvas units, relative to its pivot.
    Rect rect() const;
    float width() const { return rect().width; }
    float height() const { return rect().height; }
    /// The rectangle in world units (for hit tests and drawing).
    Rect WorldRect() const;

    void Awake() override;
    /// Recomputes the transform's local position from the anchors (after a parent's size changes).
    void Apply();

private:
    Vector2 anchoredPosition_{};
    Vector2 sizeDelta_{100.0f, 100.0f};
};

/// A UI picture: an atlas frame (or a plain colour) stretched over its RectTransform.
class Image : public Renderer {
public:
    std::string atlas;
    std::string frame;  ///< empty: a plain rectangle of `color`
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1.0f;
    bool raycastTarget = true;  ///< counts for IsPointerOverGameObject
    void Submit(DrawList& list) const override;
};

/// A clickable UI element over its RectTransform.
class Button : public Component {
public:
    bool interactable = true;
    struct ClickEvent {
        void AddListener(std::function<void()> f) { listeners.push_back(std::move(f)); }
        void RemoveAllListeners() { listeners.clear(); }
        void Invoke() const {
            const auto snapshot = listeners;
            for (const auto& f : snapshot) f();
        }
        std::vector<std::function<void()>> listeners;
    };
    ClickEvent onClick;
};

class EventSystem : public Component {
public:
    /// The active EventSystem, or nullptr.
    static EventSystem* current();
    /// Whether the pointer (mouse or first touch) is over an active UI element that takes input.
    static bool IsPointerOverGameObject();
};

}  // namespace tw
