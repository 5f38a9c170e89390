#include "paths/drawing_space.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orbivane::paths {

namespace {

// Nodes nearer than this, in frame units, are one.
constexpr double kSamePlace = 1e-6;
// A curve is cut into no more lines than this, whatever the flatness.
constexpr int kMostLinesOfCurve = 4096;

struct Box {
    double left = std::numeric_limits<double>::infinity();
    double top = std::numeric_limits<double>::infinity();
    double right = -std::numeric_limits<double>::infinity();
    double bottom = -std::numeric_limits<double>::infinity();

    void Add(Point point)
    {
        left = std::min(left, point.x);
        right = std::max(right, point.x);
        top = std::min(top, point.y);
        bottom = std::max(bottom, point.y);
    }
};

Point CubicAt(Point p0, Point p1, Point p2, Point p3, double t)
{
    const Point a = Between(p0, p1, t);
    const Point b = Between(p1, p2, t);
    const Point c = Between(p2, p3, t);
    return Between(Between(a, b, t), Between(b, c, t), t);
}

// Where in (0, 1) one coordinate of a cubic curve turns: the roots of its derivative,
// a t^2 + b t + c with a = q0 - 2 q1 + q2, b = 2 (q1 - q0), c = q0 for the differences q of
// its control values.
std::vector<double> TurnsOfCubic(double v0, double v1, double v2, double v3)
{
    const double q0 = v1 - v0;
    const double q1 = v2 - v1;
    const double q2 = v3 - v2;
    const double a = q0 - 2 * q1 + q2;
    const double b = 2 * (q1 - q0);
    const double c = q0;
    std::vector<double> roots;
    if (std::abs(a) < 1e-12) {
        if (std::abs(b) > 1e-12)
            roots.push_back(-c / b);
    } else {
        const double discriminant = b * b - 4 * a * c;
        if (discriminant >= 0) {
            const double root = std::sqrt(discriminant);
            roots.push_back((-b + root) / (2 * a));
            roots.push_back((-b - root) / (2 * a));
        }
    }
    std::erase_if(roots, [](double t) { return !(t > 0 && t < 1); });
    return roots;
}

// The box around the path itself, not around its control points.
void AddPathToBox(const Path& path, Box& box)
{
    box.Add(path.start);
    Point from = path.start;
    for (const Segment& segment : path.segments) {
        box.Add(segment.end);
        if (segment.kind == Segment::Kind::Cubic) {
            std::vector<double> turns =
                TurnsOfCubic(from.x, segment.control1.x, segment.control2.x, segment.end.x);
            const std::vector<double> turnsY =
                TurnsOfCubic(from.y, segment.control1.y, segment.control2.y, segment.end.y);
            turns.insert(turns.end(), turnsY.begin(), turnsY.end());
            for (const double t : turns)
                box.Add(CubicAt(from, segment.control1, segment.control2, segment.end, t));
        }
        from = segment.end;
    }
}

// The page's places in frame coordinates.
struct Placing {
    Point centre;
    double scale = 1;

    Point operator()(Point point) const
    {
        return {(point.x - centre.x) * scale, (centre.y - point.y) * scale};
    }
};

bool IsFinite(Point point)
{
    return std::isfinite(point.x) && std::isfinite(point.y);
}

// A path drawn: one with segments, all of whose places are numbers.
bool IsDrawn(const Path& path)
{
    if (path.segments.empty() || !IsFinite(path.start))
        return false;
    return std::all_of(path.segments.begin(), path.segments.end(), [](const Segment& segment) {
        return IsFinite(segment.end) &&
            (segment.kind == Segment::Kind::Line ||
                (IsFinite(segment.control1) && IsFinite(segment.control2)));
    });
}

Placing PlacingOf(std::span<const Path> paths)
{
    Box box;
    for (const Path& path : paths)
        if (IsDrawn(path))
            AddPathToBox(path, box);
    Placing placing;
    placing.centre = {(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    const double longer = std::max(box.right - box.left, box.bottom - box.top);
    if (longer > 0)
        placing.scale = kSpaceWidth * (1 - 2 * kMargin) / longer;
    return placing;
}

void AddNode(std::vector<Point>& nodes, Point node)
{
    if (nodes.empty() || Distance(nodes.back(), node) > kSamePlace)
        nodes.push_back(node);
}

// A cubic curve as lines of equal steps in t, as many as keep it within tolerance of them:
// a curve whose second differences are at most m lies within 3 m / (4 n^2) of its n lines.
void AddCurve(std::vector<Point>& nodes, Point p0, Point p1, Point p2, Point p3, double tolerance)
{
    const double m = std::max(Distance({p0.x - 2 * p1.x + p2.x, p0.y - 2 * p1.y + p2.y}, {}),
        Distance({p1.x - 2 * p2.x + p3.x, p1.y - 2 * p2.y + p3.y}, {}));
    const double lines = std::ceil(std::sqrt(0.75 * m / tolerance));
    const int count =
        lines < kMostLinesOfCurve ? std::max(1, static_cast<int>(lines)) : kMostLinesOfCurve;
    for (int i = 1; i < count; ++i)
        AddNode(nodes, CubicAt(p0, p1, p2, p3, static_cast<double>(i) / count));
    AddNode(nodes, p3);
}

Polyline PolylineOf(const Path& path, const Placing& placing, double tolerance)
{
    Polyline line;
    line.closed = path.closed;
    line.colour = path.colour;
    Point from = placing(path.start);
    line.nodes.push_back(from);
    for (const Segment& segment : path.segments) {
        const Point end = placing(segment.end);
        if (segment.kind == Segment::Kind::Cubic)
            AddCurve(line.nodes, from, placing(segment.control1), placing(segment.control2), end,
                tolerance);
        else
            AddNode(line.nodes, end);
        from = end;
    }
    if (path.closed && line.nodes.size() > 1) {
        if (Distance(line.nodes.back(), line.nodes.front()) <= kSamePlace)
            line.nodes.back() = line.nodes.front();
        else
            line.nodes.push_back(line.nodes.front());
    }
    return line;
}

}  // namespace

std::vector<Polyline> FitIntoDrawingSpace(std::span<const Path> paths, double flatness)
{
    const Placing placing = PlacingOf(paths);
    const double tolerance = UnitsOf(flatness);
    std::vector<Polyline> lines;
    for (const Path& path : paths)
        if (IsDrawn(path))
            lines.push_back(PolylineOf(path, placing, tolerance));
    return lines;
}

}  // namespace orbivane::paths
