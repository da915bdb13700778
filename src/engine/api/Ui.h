#pragma once
// The UI toolkit. A UiCanvas is drawn in front of the main camera and scaled so that its height is
// `referenceHeight` canvas units whatever the screen; its width follows the aspect ratio. Every UI
// object carries a UiRect: its anchoredPosition is in canvas units, measured from the anchor
// point in the parent's rectangle to the object's pivot. UI objects keep world positions (the
// canvas follows the camera before each render and each UI hit test), so a world sprite can fly to a
// HUD slot by its placement position.
//
// Input: a press goes to the topmost UI element under the pointer (a shown UiImage with
// hitTarget, or a Button; topmost by canvas sortingOrder, then sortingOrder, then creation
// order, as drawn). If that element is, or lies inside, an interactable Button, the button is
// clicked (listeners run during the input phase at the start of the frame, before any EveryFrame). So
// a panel's UiImage blocks the buttons below it; a decoration over a button needs hitTarget =
// false or must be the button's child. Hiding the object carrying the UiInput blocks all UI
// input and makes PointerOverUi false.
#include <functional>
#include <string>
#include <vector>

#include "engine/api/Event.h"
#include "engine/api/Render.h"

namespace tw {

class UiCanvas final : public Component {
public:
    float referenceHeight = 640.0f;
    int sortingOrder = 0;  ///< canvases with higher orders draw on top
    /// UiCanvas width in canvas units for the current aspect ratio.
    float Width() const;
    float Height() const { return referenceHeight; }
    /// World units per canvas unit.
    float WorldScale() const;
    /// Lays the canvas out as soon as it is shown, not at its first frame (that frame has enough to do).
    void OnEnabled() override;
    void EveryFrame() override;
    /// Places the canvas in front of the main camera (also called by the engine before rendering
    /// and before UI hit tests); lays its rectangles out again when its width changed.
    void FollowCamera();

private:
    float laidOutWidth_ = -1.0f;
};

class UiRect final : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};

    Vec2 AnchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(Vec2 p);
    /// Size relative to the anchors; with point anchors it is the size itself.
    Vec2 Size() const { return sizeDelta_; }
    void SetSize(Vec2 s);
    /// The rectangle in the object's own canvas units, relative to its pivot.
    Rect LocalRect() const;
    float Width() const { return LocalRect().width; }
    float Height() const { return LocalRect().height; }
    /// The rectangle in world units (for hit tests and drawing).
    Rect WorldRect() const;

    void OnCreate() override;
    /// Recomputes the placement's local position from the anchors (after a parent's size changes).
    void Apply();

private:
    Vec2 anchoredPosition_{};
    Vec2 sizeDelta_{100.0f, 100.0f};
};

/// A UI picture: an atlas frame (or a plain colour) stretched over its UiRect.
class UiImage final : public Renderer {
public:
    std::string atlas;
    std::string frame;  ///< empty: a plain rectangle of `color`
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1.0f;
    bool hitTarget = true;  ///< counts for PointerOverUi
    void Submit(DrawList& list) const override;
};

/// A clickable UI element over its UiRect.
class Button final : public Component {
public:
    bool interactable = true;
    /// Published during the input phase at the start of the frame, before any EveryFrame.
    Event<Button> clicked;
    /// Publishes `clicked` (the UI input does this for a press on the button).
    void Click() { clicked.Publish(); }
};

class UiInput final : public Component {
public:
    /// The shown UiInput, or nullptr.
    static UiInput* Current();
    /// Whether the pointer (mouse or first touch) is over a shown UI element that takes input.
    static bool PointerOverUi();
    /// The button a press at this screen point (pixels from the bottom-left) would click now, or
    /// nullptr: nothing there, a picture on top, or UI input blocked.
    static Button* ButtonUnder(Vec2 screen);
    /// Whether this frame's tap clicked a button, or is the other half (mouse or touch) of a tap
    /// that clicked one in the frame before. Such a tap belongs to the UI even when the click hid
    /// the button, so that PointerOverUi no longer sees it.
    static bool TapTakenByButton();
};

}  // namespace tw
