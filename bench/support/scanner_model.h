#pragma once

// A frame drawn by a model scanner, and how far its beam strays from the drawing: the beam
// moves a share of the way to each point commanded, each axis on its own, and a point's colour
// shows one point later.

#include <span>
#include <vector>

#include "paths/drawing_space.h"
#include "paths/laser_points.h"

namespace orbivane::bench {

struct BeamFigures {
    // The distances of the beam at lit points from the nearest line of the drawing, in
    // thousandths of the width of the drawing space.
    double mean = 0;
    double largest = 0;
    int litPoints = 0;
    // Lit points at which the beam is sent along a blanked move.
    int litOnBlankedMoves = 0;
    // Of the corners of about 90 degrees, the farthest the beam stays from one.
    double worstRightCorner = 0;
    int rightCorners = 0;
};

// The figures of points drawn over and over (the second time round is measured, once the beam
// has left the origin), against lines, the drawing as the points were made from.
BeamFigures ModelBeam(
    std::span<const paths::LaserPoint> points, std::span<const paths::Polyline> lines);

}  // namespace orbivane::bench
