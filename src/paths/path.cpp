/*
 * Value helpers for points, segments and paths, in which a segment stores its end and takes its
 * start from whatever precedes it.
 */
#include "paths/path.h"

#include <cmath>

namespace orbivane::paths {

double Distance(Point a, Point b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

Point Between(Point a, Point b, double t)
{
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

Segment LineTo(Point end)
{
    return {Segment::Kind::Line, {}, {}, end};
}

Segment CurveTo(Point control1, Point control2, Point end)
{
    return {Segment::Kind::Cubic, control1, control2, end};
}

Path PathThrough(std::span<const Point> points, bool closed, Colour colour)
{
    Path path;
    path.closed = closed;
    path.colour = colour;
    // Without this return, front and subspan(1) would run on an empty span; a single point gives a
    // start without segments.
    if (points.empty())
        return path;
    path.start = points.front();
    for (const Point& point : points.subspan(1))
        path.segments.push_back(LineTo(point));
    return path;
}

}  // namespace orbivane::paths
