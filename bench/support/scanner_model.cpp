/*
 * Replays a list of laser points through a lagging beam and measures how far that beam stays from
 * the polylines. ModelBeam goes through the list twice, once to settle the beam and once to
 * measure; DistanceToDrawing gives the error at each lit point, and RightCorners picks the nodes
 * whose closest approach is tracked separately. Distances are computed in drawing units and
 * reported in thousandths, by dividing by UnitsOf(1).
 */
#include "support/scanner_model.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace orbivane::bench {

namespace {

// The share of the way the beam lags behind at each point: b(k) = 0.65 b(k-1) + 0.35 p(k).
constexpr double kKept = 0.65;

using paths::Distance;
using paths::Point;

// Projects p onto the segment from a to b; length holds the squared length. Clamping t makes an
// end the nearest point for a p beyond it: with a (0,0), b (10,0) and p (13,4), t is 1.3, becomes
// 1, and the distance is 5. When a equals b, t is 0 and the distance to a results.
double DistanceToLine(Point p, Point a, Point b)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length = dx * dx + dy * dy;
    double t = length > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length : 0;
    t = std::clamp(t, 0.0, 1.0);
    return Distance(p, {a.x + t * dx, a.y + t * dy});
}

// A line of one node has no segment and is measured as a point. Without any nodes the result is
// infinity.
double DistanceToDrawing(Point p, std::span<const paths::Polyline> lines)
{
    double nearest = std::numeric_limits<double>::infinity();
    for (const paths::Polyline& line : lines) {
        if (line.nodes.size() == 1)
            nearest = std::min(nearest, Distance(p, line.nodes.front()));
        for (size_t i = 0; i + 1 < line.nodes.size(); ++i)
            nearest = std::min(nearest, DistanceToLine(p, line.nodes[i], line.nodes[i + 1]));
    }
    return nearest;
}

// The nodes where a line turns by 80 to 100 degrees.
std::vector<Point> RightCorners(std::span<const paths::Polyline> lines)
{
    std::vector<Point> corners;
    for (const paths::Polyline& line : lines) {
        const auto& nodes = line.nodes;
        const size_t count = nodes.size();
        if (count < 3)
            continue;
        for (size_t i = 0; i < count; ++i) {
            // A closed line repeats its first node at the end, so a square has five nodes. Node 0
            // then takes nodes[count - 2] as its predecessor and the last node is skipped, which
            // gives four corners, not five. The ends of an open line have no turn.
            const bool closing = line.closed && (i == 0 || i + 1 == count);
            if ((i == 0 || i + 1 == count) && !closing)
                continue;
            if (closing && i + 1 == count)
                continue;  // its first node
            const Point before = i == 0 ? nodes[count - 2] : nodes[i - 1];
            const Point after = nodes[i + 1];
            const Point at = nodes[i];
            // The size of the cross product against the dot product gives the turn from 0 to 180
            // degrees without dividing by the lengths. Going (0,0), (1,0), (1,1) gives atan2(1,
            // 0), which is 90 degrees. A repeated node gives atan2(0, 0), which is 0, and is no
            // corner.
            const double turn = std::atan2(std::abs((at.x - before.x) * (after.y - at.y) -
                                               (at.y - before.y) * (after.x - at.x)),
                (at.x - before.x) * (after.x - at.x) + (at.y - before.y) * (after.y - at.y));
            const double degrees = turn * 180 / std::numbers::pi;
            if (degrees >= 80 && degrees <= 100)
                corners.push_back(at);
        }
    }
    return corners;
}

}  // namespace

BeamFigures ModelBeam(
    std::span<const paths::LaserPoint> points, std::span<const paths::Polyline> lines)
{
    BeamFigures figures;
    if (points.empty())
        return figures;
    const double thousandth = paths::UnitsOf(1);
    const std::vector<Point> corners = RightCorners(lines);
    std::vector<double> nearestToCorner(corners.size(), std::numeric_limits<double>::infinity());
    Point beam;
    double sum = 0;
    const size_t count = points.size();
    for (size_t round = 0; round < 2; ++round) {
        for (size_t k = 0; k < count; ++k) {
            const paths::LaserPoint& commanded = points[k];
            // From 0 towards a point held at 100, the beam reaches 35 and then 57.75.
            beam = {kKept * beam.x + (1 - kKept) * commanded.x,
                kKept * beam.y + (1 - kKept) * commanded.y};
            // The colour comes one point late, so the previous point decides whether the beam is
            // lit now; at k = 0 that is the last point of the list, as the frame repeats.
            const paths::LaserPoint& shown = points[(k + count - 1) % count];
            // This test must come after the beam has moved: the first round and the blanked points
            // are not measured, but they still decide where the beam is.
            if (round == 0 || shown.blanked)
                continue;
            const double distance = DistanceToDrawing(beam, lines) / thousandth;
            sum += distance;
            figures.largest = std::max(figures.largest, distance);
            ++figures.litPoints;
            const paths::LaserPoint& before = points[(k + count - 1) % count];
            // Counts light dragged along a blanked move. A blanked point at the same place as the
            // one before it is a dwell and does not count.
            if (commanded.blanked && (commanded.x != before.x || commanded.y != before.y))
                ++figures.litOnBlankedMoves;
            for (size_t c = 0; c < corners.size(); ++c)
                nearestToCorner[c] = std::min(nearestToCorner[c], Distance(beam, corners[c]));
        }
    }
    figures.mean = figures.litPoints > 0 ? sum / figures.litPoints : 0;
    figures.rightCorners = static_cast<int>(corners.size());
    // Each corner counts with its closest lit approach, and the largest of these is kept:
    // approaches of 2 and 5 thousandths give 5.
    for (const double nearest : nearestToCorner)
        figures.worstRightCorner = std::max(figures.worstRightCorner, nearest / thousandth);
    return figures;
}

}  // namespace orbivane::bench
