#pragma once
// Shared by the renderers: turning an object's placement and a local rectangle into a DrawQuad.
#include "engine/api/Render.h"

namespace tw {

/// The placement of one renderer, read once per Submit.
class QuadBuilder {
public:
    explicit QuadBuilder(const Renderer& renderer);

    /// A quad with the renderer's colour, order and UI placement, centred at `localCenter` of the
    /// object with local size `localSize`; negative scale flips, rotation follows the object.
    DrawQuad Make(Vec2 localCenter, Vec2 localSize) const;
    /// World size of a local size (absolute scale).
    Vec2 WorldSize(Vec2 localSize) const;

private:
    const Placement& placement_;
    DrawQuad base_;
    Vec3 scale_;
};

}  // namespace tw
