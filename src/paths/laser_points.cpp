/*
 * Turns lines in frame coordinates into the sequence of points a laser is to follow, lit along the
 * lines and dark between them. LaserPointsOf fits and orders the paths, then ScanLines feeds the
 * lines in that order to one Scan. The scan remembers where its last point lies, so each line can
 * begin with a dark move from the end of the one before. After the last line it moves dark to the
 * first line's start, so that the points form a loop.
 */
#include "paths/laser_points.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "paths/path_order.h"

namespace orbivane::paths {

namespace {

constexpr double kDegree = std::numbers::pi / 180;
constexpr Colour kDark {0, 0, 0};

// How far, in radians, a line through three places turns at the middle one.
double TurnAt(Point before, Point at, Point after)
{
    const double inX = at.x - before.x;
    const double inY = at.y - before.y;
    const double outX = after.x - at.x;
    const double outY = after.y - at.y;
    // From the sizes of the cross and dot products: 0 is straight on, pi a full reversal,
    // whichever way the line bends.
    return std::atan2(std::abs(inX * outY - inY * outX), inX * outX + inY * outY);
}

int16_t FrameCoordinate(double value)
{
    // Clamped before the cast, which would wrap a value beyond 16 bits: 32768 becomes 32767.
    return static_cast<int16_t>(std::clamp(std::lround(value), -32768L, 32767L));
}

class Scan {
public:
    explicit Scan(const PathOptions& options)
        : options_(options), litStep_(UnitsOf(options.litStep)),
          blankStep_(UnitsOf(options.blankStep)), curveTurn_(options.curveTurn * kDegree),
          cornerAngle_(options.cornerAngle * kDegree)
    {
    }

    void Line(const Polyline& line)
    {
        // Needs at least one node.
        const std::vector<Point>& nodes = line.nodes;
        MoveTo(nodes.front());
        Put(nodes.front(), kDark, options_.switchOnWait, true);
        Put(nodes.front(), line.colour, 1 + options_.startDwell, false);
        size_t runStart = 0;
        for (size_t i = 1; i < nodes.size(); ++i) {
            const bool last = i + 1 == nodes.size();
            const double turn = last ? 0 : TurnAt(nodes[i - 1], nodes[i], nodes[i + 1]);
            // A gentler bend stays inside the run, where Run spends extra steps on it; a corner
            // ends the run and gets a dwell.
            if (!last && turn < cornerAngle_)
                continue;
            Run(nodes, runStart, i, line.colour);
            if (!last)
                Put(nodes[i], line.colour, CornerDwell(turn), false);
            runStart = i;
        }
        // A dot has no run: its lit points come from the start and end dwells alone.
        const bool dot = nodes.size() == 1;
        Put(nodes.back(), line.colour,
            line.closed && !dot ? options_.closeDwell : options_.endDwell, false);
        Put(nodes.back(), kDark, options_.switchOffWait, true);
    }

    // Dark steps from where the points end to target, the last at target.
    void MoveTo(Point target)
    {
        const double distance = Distance(at_, target);
        if (distance == 0)
            return;
        // Copied, as Put moves at_ with every step.
        const Point from = at_;
        // A distance of 100 with a blankStep_ of 30 gives 4 steps of 25.
        const auto steps = static_cast<int>(std::ceil(distance / blankStep_));
        for (int k = 1; k < steps; ++k)
            Put(Between(from, target, static_cast<double>(k) / steps), kDark, 1, true);
        Put(target, kDark, 1, true);
    }

    void StartAt(Point start) { at_ = start; }

    std::vector<LaserPoint> points;

private:
    int CornerDwell(double turn) const
    {
        // cornerDwell holds for 90 degrees: with 4, a turn of 45 gives 2 points and one of 180
        // gives 8.
        return static_cast<int>(std::lround(options_.cornerDwell * turn / (90 * kDegree)));
    }

    void Put(Point place, Colour colour, int times, bool blanked)
    {
        const LaserPoint point {
            FrameCoordinate(place.x), FrameCoordinate(place.y), blanked, blanked ? kDark : colour};
        // A count of zero or less adds no point, but at_ still moves.
        points.insert(points.end(), static_cast<size_t>(std::max(times, 0)), point);
        at_ = place;
    }

    // Lit steps from node first to node last, smooth between them. A step costs one for its
    // length of litStep and one for a turn of curveTurn, each node's turn shared out over the
    // lines on either side of it; the steps share the cost of the run evenly.
    void Run(const std::vector<Point>& nodes, size_t first, size_t last, Colour colour)
    {
        std::vector<double> costs;
        for (size_t j = first; j < last; ++j) {
            double turns = 0;
            if (j > first)
                turns += TurnAt(nodes[j - 1], nodes[j], nodes[j + 1]) / 2;
            if (j + 1 < last)
                turns += TurnAt(nodes[j], nodes[j + 1], nodes[j + 2]) / 2;
            costs.push_back(Distance(nodes[j], nodes[j + 1]) / litStep_ + turns / curveTurn_);
        }
        double total = 0;
        for (const double cost : costs)
            total += cost;
        // The small deduction keeps a rounding error just above a whole number from adding a step.
        const auto steps = std::max(1, static_cast<int>(std::ceil(total - 1e-9)));
        size_t line = 0;
        double before = 0;  // the cost of the lines before line
        for (int k = 1; k < steps; ++k) {
            // Line costs of 1 and 3 make 4 steps: k = 1 lands on the middle node, k = 2 a third
            // along the second line.
            const double reached = total * k / steps;
            while (line + 1 < costs.size() && before + costs[line] < reached) {
                before += costs[line];
                ++line;
            }
            const double within = costs[line] > 0 ? (reached - before) / costs[line] : 0;
            Put(Between(nodes[first + line], nodes[first + line + 1], within), colour, 1, false);
        }
        Put(nodes[last], colour, 1, false);
    }

    // Held by reference, so the options must outlive the scan.
    const PathOptions& options_;
    double litStep_;
    double blankStep_;
    double curveTurn_;
    double cornerAngle_;
    Point at_;
};

}  // namespace

std::vector<LaserPoint> ScanLines(std::span<const Polyline> lines, const PathOptions& options)
{
    if (lines.empty())
        return {};
    Scan scan(options);
    // Starting at the first node makes the first line's MoveTo add nothing.
    scan.StartAt(lines.front().nodes.front());
    for (const Polyline& line : lines)
        scan.Line(line);
    scan.MoveTo(lines.front().nodes.front());
    return std::move(scan.points);
}

std::vector<LaserPoint> LaserPointsOf(std::span<const Path> paths, const PathOptions& options)
{
    const std::vector<Polyline> lines = DrawingOrder(FitIntoDrawingSpace(paths, options.flatness));
    return ScanLines(lines, options);
}

}  // namespace orbivane::paths
