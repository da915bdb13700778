#pragma once
// The pixel camera: orthographic, a view 320 world units high centred on the camera's object;
// wider screens see more. Screen points are pixels from the bottom-left; viewport points 0..1.
#include "platform/Core.h"

namespace tw {

struct Ray {
    Vector3 origin;
    Vector3 direction;  ///< (0, 0, 1): into the scene
};

class Camera : public Component {
public:
    static constexpr float VIEW_HEIGHT = 320.0f;

    /// The enabled camera whose object is tagged "MainCamera" (or the first enabled camera).
    static Camera* main();

    Color backgroundColor{0.45f, 0.75f, 0.95f, 1.0f};

    /// Half the view height in world units (160).
    float orthographicSize() const { return VIEW_HEIGHT * 0.5f; }
    /// Screen width / height.
    float aspect() const;
    int pixelWidth() const;
    int pixelHeight() const;

    Ray ScreenPointToRay(Vector3 screen) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    /// Viewport (0,0) is the bottom-left of the view, (1,1) the top-right; z is kept.
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    /// The world rectangle the camera shows.
    Rect ViewRect() const;
};

}  // namespace tw
