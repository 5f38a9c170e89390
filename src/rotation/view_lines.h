#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace orbivane {

// A straight line of picPreview, in its pixels; the ends may lie outside the area.
struct PreviewLine {
    int16_t x1, y1, x2, y2;
};

// One view of the frame store as projected: screen points 1 to count (element 0 of each
// span is not used), with a line towards every point whose whole status byte is 0, from the
// point before it, the first point from itself. LinesOfView gives those lines.
struct ProjectedView {
    std::span<const int16_t> screenX;
    std::span<const int16_t> screenY;
    std::span<const uint8_t> status;
};

// The lines of a projected view: towards every point whose status byte is 0, from the
// point before it (the first point from itself). Any set bit, the blanking bit, the
// last-point bit or another, means no line.
std::vector<PreviewLine> LinesOfView(const ProjectedView& view);

}  // namespace orbivane
