/*
 * Turns the sizes, offsets and points of shape components into Box2D geometry relative to the body
 * that will carry them. Both builders go from the shape's local space to world space through its
 * placement, then into body space in metres through ToBodySpace. Input that Box2D would reject is
 * clamped, thinned out or refused with a warning, and on refusal the output shape is left
 * untouched.
 */
#include "engine/box2d/ShapeGeometry.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/box2d/PhysicsImpl.h"
#include "engine/api/Log.h"

namespace tw::ShapeGeometry {

namespace {
// Box2D needs a box wider than its slop and chain vertices further apart than it.
constexpr float MIN_HALF_EXTENT_METRES = b2_linearSlop;
// At 24 units to the metre this is about 0.021 metres, above Box2D's slop of 0.005.
constexpr float MIN_VERTEX_GAP_PIXELS = 0.5f;

// Undoes the body's placement: subtract its position, then turn by the opposite angle. For a body
// at (10, 0) turned 90 degrees, world point (10, 24) becomes (24, 0), or (1, 0) in metres.
b2Vec2 ToBodySpace(const Frame& frame, Vec3 world) {
    const float r = -frame.rotation * units::DEG_TO_RAD;
    const float dx = world.x - frame.position.x;
    const float dy = world.y - frame.position.y;
    const Vec2 local{dx * std::cos(r) - dy * std::sin(r), dx * std::sin(r) + dy * std::cos(r)};
    return units::ToMetres(local);
}

std::vector<b2Vec2> DistinctPoints(const ChainShape& chain, const Frame& frame) {
    const Placement& t = chain.Place();
    const float minGap = MIN_VERTEX_GAP_PIXELS / units::PPM;
    std::vector<b2Vec2> out;
    for (Vec2 p : chain.Points()) {
        const b2Vec2 v = ToBodySpace(frame, t.LocalToWorld(p + chain.Offset()));
        if (!v.IsValid()) continue;
        // The gap is measured from the last point kept, so small steps add up: of points at 0, 0.3
        // and 0.6 units, the second is dropped and the third stays.
        if (out.empty() || b2Distance(out.back(), v) > minGap) out.push_back(v);
    }
    // A loop closes itself, so a last point that repeats the first would make an edge of no
    // length.
    if (chain.IsLoop()) {
        while (out.size() > 1 && b2Distance(out.back(), out.front()) <= minGap) out.pop_back();
    }
    return out;
}
}  // namespace

bool MakeBox(const BoxShape& box, const Frame& frame, b2PolygonShape& out) {
    const Placement& t = box.Place();
    const Vec3 scale = t.WorldScale();
    // Absolute scale, as a mirrored box still needs positive extents: 48 units at scale -2 gives
    // 96, a half width of 2 metres.
    const float w = box.Size().x * std::fabs(scale.x);
    const float h = box.Size().y * std::fabs(scale.y);
    if (!(w > 0.0f) || !(h > 0.0f)) {
        LogWarning("BoxShape on \"%s\": size %gx%g (scaled) is not positive; it has no shape",
                   box.Name().c_str(), static_cast<double>(w), static_cast<double>(h));
        return false;
    }
    const float hx = std::max(w * 0.5f / units::PPM, MIN_HALF_EXTENT_METRES);
    const float hy = std::max(h * 0.5f / units::PPM, MIN_HALF_EXTENT_METRES);
    const b2Vec2 centre = ToBodySpace(frame, t.LocalToWorld(box.Offset()));
    // Only the turn relative to the body: a box at 30 degrees on a body at 30 degrees gets 0.
    const float angle = (t.Rotation() - frame.rotation) * units::DEG_TO_RAD;
    out.SetAsBox(hx, hy, centre, angle);
    return true;
}

bool MakeChain(const ChainShape& chain, const Frame& frame, b2ChainShape& out) {
    const std::vector<b2Vec2> v = DistinctPoints(chain, frame);
    const std::size_t needed = chain.IsLoop() ? 3 : 2;
    if (v.size() < needed) {
        LogWarning("ChainShape on \"%s\": %zu distinct points, a %s needs %zu; it has no shape",
                   chain.Name().c_str(), v.size(), chain.IsLoop() ? "loop" : "chain", needed);
        return false;
    }
    const int count = static_cast<int>(v.size());
    if (chain.IsLoop()) {
        out.CreateLoop(v.data(), count);
        return true;
    }
    // Ghost vertices continue the end segments straight on, so the ends do not catch a box.
    const b2Vec2 prev = v[0] + (v[0] - v[1]);
    // Reads the last but one point, which exists because an open chain has at least two here.
    // Ending in (4, 0), (6, 0), it gets (8, 0).
    const b2Vec2 next = v.back() + (v.back() - v[v.size() - 2]);
    out.CreateChain(v.data(), count, prev, next);
    return true;
}

}  // namespace tw::ShapeGeometry
