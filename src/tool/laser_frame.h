#pragma once

#include <vector>

#include "idn/packets.h"
#include "rotation/view_lines.h"

namespace orbivane {

// A view as the laser is given it, point by point in order: the X and Y that Save writes
// for it (an 8-bit turn's clamped into the square, its low bytes 0), the point's colour at
// full intensity, and all four dark where the written point is blanked (an 8-bit point
// that clamping moved is).
void LaserFrameOf(const ProjectedView& view, std::vector<idn::LaserSample>& samples);

}  // namespace orbivane
