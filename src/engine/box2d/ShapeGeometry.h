#pragma once
// Box2D shapes for our shapes, in the frame of the body they go on. A shape on a child of
// the body's object is placed by its placement relative to that object; the object's scale scales
// the shape (its sign mirrors the offset), so a sprite flipped by a negative scale keeps its box.
#include <box2d/box2d.h>

#include "engine/api/Physics.h"

namespace tw::ShapeGeometry {

/// Where the body is, in world units and degrees (the placement of the body's object).
struct Frame {
    Vec2 position;
    float rotation = 0.0f;
};

/// False (with one warning line naming the object) when the size is not positive.
bool MakeBox(const BoxShape& box, const Frame& frame, b2PolygonShape& out);
/// Points in the order given: Box2D chains stop shapes on the right of their direction (y up).
/// False (with a warning) when too few distinct points remain.
bool MakeChain(const ChainShape& chain, const Frame& frame, b2ChainShape& out);

}  // namespace tw::ShapeGeometry
