#pragma once
// The outline of a Radial360 fill: the part of a rectangle swept clockwise from the top by
// fillAmount of a turn, as a fan around the centre.
#include <vector>

#include "engine/api/Math.h"

namespace tw {

/// Fan points on the border of the unit square [-0.5, 0.5]^2, y up: the first is the top middle,
/// the last the end of the sweep; corners in between are included, so consecutive points lie on
/// one edge. Empty for fillAmount <= 0; a full turn gives 6 points (top middle, 4 corners, top
/// middle again).
void RadialFan(float fillAmount, std::vector<Vec2>& border);

}  // namespace tw
