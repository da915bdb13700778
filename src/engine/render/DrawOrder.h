#pragma once
// The order a backend draws a DrawList in, and what it may skip.
#include <cstdint>
#include <vector>

#include "engine/api/Render.h"

namespace tw {

/// Indices of `list.quads` in drawing order: world before UI, UI by canvas order, then
/// sortingOrder, then submission order. Reuses `order`'s storage.
void SortDrawList(const DrawList& list, std::vector<std::uint32_t>& order);

/// Whether any part of the quad can be inside `view` (rotation taken into account).
bool QuadTouchesView(const DrawQuad& quad, const Rect& view);

}  // namespace tw
