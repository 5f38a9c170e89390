#pragma once

// Paths turned into the points of one laser frame that a scanner draws cleanly: lit points no
// further apart than the mirrors follow, points held where a path starts, ends and turns a
// corner, and blanked moves between paths with dark points to wait at either end.

#include <cstdint>
#include <span>
#include <vector>

#include "paths/drawing_space.h"
#include "paths/path.h"
#include "paths/path_options.h"

namespace orbivane::paths {

// A point of the frame in frame coordinates (x to the right, y upwards); black where blanked.
struct LaserPoint {
    int16_t x = 0;
    int16_t y = 0;
    bool blanked = true;
    Colour colour {0, 0, 0};

    bool operator==(const LaserPoint&) const = default;
};

// The points that draw lines in their order. For each line: a blanked move from where the
// points before end to its first node, in steps of at most blankStep, then switchOnWait dark
// points there; its first node lit, startDwell more times; lit steps along it to each node
// where it turns by cornerAngle or more, and to its end, each step at most litStep long and,
// on a curve, turning at most curveTurn; at such a corner cornerDwell points more, times its
// angle over 90 degrees, rounded; at its end endDwell points more, or closeDwell for a closed
// line; then switchOffWait dark points at its end. The frame ends with the blanked move back
// to its first point, so that it can be drawn again and again. No points for no lines.
std::vector<LaserPoint> ScanLines(std::span<const Polyline> lines, const PathOptions& options);

// The paths fitted into the drawing space, put in drawing order and scanned.
std::vector<LaserPoint> LaserPointsOf(std::span<const Path> paths, const PathOptions& options);

}  // namespace orbivane::paths
