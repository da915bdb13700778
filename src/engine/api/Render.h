#pragma once
// What drawable components hand to the renderer. Each frame, after the loop's end-of-frame work,
// the engine asks every shown, enabled Renderer inside the camera's view to add its quads to a
// DrawList; the backend (SDL or null) sorts and draws them.
//
// Sorting: world quads before UI quads; UI quads by canvasOrder; then sortingOrder; then submission
// order.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/api/Core.h"

namespace tw {

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

struct DrawQuad {
    int texture = -1;        ///< atlas id (SpriteAtlas::id), -1 for a plain coloured quad
    Rect source;             ///< pixels in the atlas image of the current asset set
    Vec2 center;          ///< world position of the quad's centre
    Vec2 size;            ///< world size
    float rotation = 0.0f;   ///< degrees about z, counter-clockwise
    bool flipX = false;
    bool flipY = false;
    Color color;
    int sortingOrder = 0;
    bool ui = false;         ///< drawn after every world quad
    int canvasOrder = 0;     ///< the UI quad's UiCanvas::sortingOrder, sorted before sortingOrder
    FillMethod fill = FillMethod::None;
    float fillAmount = 1.0f; ///< 0..1; Horizontal from the left, Vertical from the bottom,
                             ///< Radial360 clockwise from the top
};

struct DrawList {
    std::vector<DrawQuad> quads;
    Rect view;  ///< the camera's world rectangle, for culling
    void Clear() { quads.clear(); }
};

/// Base of everything drawn. The component's enabled flag is the renderer's enabled flag.
class Renderer : public Component {
public:
    int sortingOrder = 0;
    Color color;
    /// Adds this renderer's quads; called once per rendered frame while enabled and shown.
    virtual void Submit(DrawList& list) const = 0;
    Renderer* AsRenderer() override { return this; }
    /// Whether this renderer belongs to a UI canvas (set by the engine).
    bool IsUi() const;
};

}  // namespace tw
