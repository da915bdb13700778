#pragma once
// The physics world's private records behind Body and Shape, and the unit conversion.
// Box2D works in metres; everything outside src/engine/box2d/ is in world units (pixels).
#include <box2d/box2d.h>

#include <cstdint>

#include "engine/api/Physics.h"

namespace tw {

namespace units {
inline constexpr float PPM = physics::PIXELS_PER_METRE;
inline constexpr float DEG_TO_RAD = math::PI / 180.0f;
inline b2Vec2 ToMetres(Vec2 v) { return {v.x / PPM, v.y / PPM}; }
inline Vec2 ToPixels(b2Vec2 v) { return {v.x * PPM, v.y * PPM}; }
}  // namespace units

struct Body::Impl {
    Body* owner = nullptr;
    b2Body* body = nullptr;
    bool wantEnabled = false;  ///< OnEnabled ran and OnDisabled has not
    bool dirty = false;        ///< enabled state or body type waits for the next sync
    Vec2 lastPosition;      ///< the placement's position as read back after physics wrote it
    float lastRotation = 0.0f;
};

struct Shape::Impl {
    Shape* owner = nullptr;
    std::uint64_t id = 0;        ///< creation order: keys contact pairs so dispatch order is stable
    bool wantEnabled = false;    ///< OnEnabled ran and OnDisabled has not
    bool dirty = false;          ///< to be checked at the next sync (enabled state, body)
    bool rebuild = false;        ///< the shape changed and cannot be edited in place
    b2Body* ownBody = nullptr;   ///< the static body of a shape without a Body
    b2Fixture* fixture = nullptr;
    Body* attached = nullptr;  ///< the body the fixture is on (nullptr: ownBody)
    int sourceLayer = 0;         ///< the object's layer field when the filter was computed
    int layer = 0;               ///< sourceLayer, or 0 when that is out of range
    bool sensor = false;
    Vec2 lastPosition;        ///< for ownBody: the placement position it was placed at
    float lastRotation = 0.0f;
    Vec3 builtScale{1.0f, 1.0f, 1.0f};  ///< lossy scale the shape was built with
};

}  // namespace tw
