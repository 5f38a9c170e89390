#pragma once

// The order in which the laser draws the lines of a drawing, so that its blanked moves
// between them are short.

#include <vector>

#include "paths/drawing_space.h"

namespace orbivane::paths {

// The lines to draw, the first of the drawing first, as it is drawn; then, each time, the
// line that can be entered nearest to where the one before ends: an open line at either end,
// drawn from there, a closed one at any of its nodes, drawn round from there. Of lines as
// near, the earlier in the drawing.
std::vector<Polyline> DrawingOrder(std::vector<Polyline> lines);

}  // namespace orbivane::paths
