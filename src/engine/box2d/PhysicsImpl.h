#pragma once
// The physics world's private records behind Rigidbody2D and Collider2D, and the unit conversion.
// Box2D works in metres; everything outside src/engine/box2d/ is in world units (pixels).
#include <box2d/box2d.h>

#include <cstdint>

#include "platform/Physics.h"

namespace tw {

namespace units {
inline constexpr float PPM = Physics2D::PIXELS_PER_METRE;
inline constexpr float DEG_TO_RAD = Mathf::PI / 180.0f;
inline b2Vec2 ToMetres(Vector2 v) { return {v.x / PPM, v.y / PPM}; }
inline Vector2 ToPixels(b2Vec2 v) { return {v.x * PPM, v.y * PPM}; }
}  // namespace units

struct Rigidbody2D::Impl {
    Rigidbody2D* owner = nullptr;
    b2Body* body = nullptr;
    bool wantEnabled = false;  ///< OnEnable ran and OnDisable has not
    bool dirty = false;        ///< enabled state or body type waits for the next sync
    Vector2 lastPosition;      ///< the transform's position as read back after physics wrote it
    float lastRotation = 0.0f;
};

struct Collider2D::Impl {
    Collider2D* owner = nullptr;
    std::uint64_t id = 0;        ///< creation order: keys contact pairs so dispatch order is stable
    bool wantEnabled = false;    ///< OnEnable ran and OnDisable has not
    bool dirty = false;          ///< to be checked at the next sync (enabled state, body)
    bool rebuild = false;        ///< the shape changed and cannot be edited in place
    b2Body* ownBody = nullptr;   ///< the static body of a collider without a Rigidbody2D
    b2Fixture* fixture = nullptr;
    Rigidbody2D* attached = nullptr;  ///< the body the fixture is on (nullptr: ownBody)
    int sourceLayer = 0;         ///< the object's layer field when the filter was computed
    int layer = 0;               ///< sourceLayer, or 0 when that is out of range
    bool sensor = false;
    Vector2 lastPosition;        ///< for ownBody: the transform position it was placed at
    float lastRotation = 0.0f;
    Vector3 builtScale{1.0f, 1.0f, 1.0f};  ///< lossy scale the shape was built with
};

}  // namespace tw
