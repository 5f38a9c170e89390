#pragma once

#include <vector>

#include "ilda/window_port.h"

namespace orbivane {

// The lines of a projected view: towards every point whose status byte is 0, from the
// point before it (the first point from itself). Any set bit, the blanking bit, the
// last-point bit or another, means no line.
std::vector<PreviewLine> LinesOfView(const ProjectedView& view);

}  // namespace orbivane
