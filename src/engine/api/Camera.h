#pragma once
// The pixel camera: orthographic, a view 320 world units high centred on the camera's object;
// wider screens see more. Screen points are pixels from the bottom-left; viewport points 0..1.
#include "engine/api/Core.h"

namespace tw {

struct Ray {
    Vec3 origin;
    Vec3 direction;  ///< (0, 0, 1): into the scene
};

/// The view's shape stays between these (width / height): the HUD and the panels are laid out for
/// them. A window of another shape shows the view letterboxed, centred, with bars on two sides.
inline constexpr float MIN_VIEW_ASPECT = 4.0f / 3.0f;
inline constexpr float MAX_VIEW_ASPECT = 2.4f;

/// A rectangle of whole pixels, from the bottom-left.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    constexpr bool operator==(const PixelRect&) const = default;
};

/// The part of a window of `width` x `height` pixels that shows the view: all of it when its shape
/// lies within the view's range, else the largest centred rectangle of the nearest allowed shape.
PixelRect FitScreen(int width, int height);

class Camera : public Component {
public:
    static constexpr float VIEW_HEIGHT = 320.0f;

    /// The enabled camera marked primary (or the first enabled camera).
    static Camera* Main();

    /// The camera the game's view follows; content marks one.
    bool primary = false;

    Color clearColor{0.45f, 0.75f, 0.95f, 1.0f};

    /// Half the view height in world units (160).
    float HalfViewHeight() const { return VIEW_HEIGHT * 0.5f; }
    /// Screen width / height.
    float Aspect() const;
    int PixelWidth() const;
    int PixelHeight() const;

    Ray RayThroughScreen(Vec3 screen) const;
    Vec3 ScreenToWorld(Vec3 screen) const;
    Vec3 WorldToScreen(Vec3 world) const;
    /// Viewport (0,0) is the bottom-left of the view, (1,1) the top-right; z is kept.
    Vec3 ViewToWorld(Vec3 viewport) const;
    Vec3 WorldToView(Vec3 world) const;
    /// The world rectangle the camera shows.
    Rect ViewRect() const;
};

}  // namespace tw
