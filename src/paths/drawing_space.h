#pragma once

// The drawing fitted into the drawing space of a laser frame, its curves cut into lines.

#include <span>
#include <vector>

#include "paths/path.h"

namespace orbivane::paths {

// The drawing space in frame coordinates: x to the right, y upwards, each from -32768 to
// 32767.
inline constexpr double kSpaceWidth = 65536;
// What the drawing leaves free beyond its longer side, on either side, as a share of the
// width.
inline constexpr double kMargin = 0.05;

// Frame units of a length in thousandths of the width.
constexpr double UnitsOf(double thousandths)
{
    return thousandths * kSpaceWidth / 1000;
}

// A path as straight lines in frame coordinates: its nodes in drawing order, a closed one's
// first node again at its end; nodes that follow each other lie apart. One node alone is a
// dot.
struct Polyline {
    std::vector<Point> nodes;
    bool closed = false;
    Colour colour;
};

// The paths moved, and scaled by one factor on both axes (y turned upwards), so that the box
// around them lies in the middle of the drawing space with kMargin of the width free beyond
// its longer side; their curves cut into lines that lie at most flatness (thousandths of the
// width) from them. A path without segments, or with a place that is no number (infinite),
// is left out; a drawing of one place lies in the middle.
std::vector<Polyline> FitIntoDrawingSpace(std::span<const Path> paths, double flatness);

}  // namespace orbivane::paths
