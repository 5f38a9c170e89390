#pragma once

// A drawing as the laser is to draw it: paths, each of straight lines and curves in one
// colour, whatever they were read from.

#include <cstdint>
#include <span>
#include <vector>

namespace orbivane::paths {

// A place on the page of the drawing: x to the right, y downwards, in any one unit.
struct Point {
    double x = 0;
    double y = 0;

    bool operator==(const Point&) const = default;
};

double Distance(Point a, Point b);
// The place a share t of the way from a to b.
Point Between(Point a, Point b, double t);

struct Colour {
    uint8_t red = 255;
    uint8_t green = 255;
    uint8_t blue = 255;

    bool operator==(const Colour&) const = default;
};

// One piece of a path, from where the piece before it ends (the path's start for the first):
// a straight line to end, or a cubic Bezier curve to end through two control points.
struct Segment {
    enum class Kind : uint8_t { Line, Cubic };
    Kind kind = Kind::Line;
    Point control1;
    Point control2;
    Point end;

    bool operator==(const Segment&) const = default;
};

Segment LineTo(Point end);
Segment CurveTo(Point control1, Point control2, Point end);

// What the laser draws lit in one go. A closed path ends where it starts: a line back to its
// start closes it where its last segment ends elsewhere.
struct Path {
    Point start;
    std::vector<Segment> segments;
    bool closed = false;
    Colour colour;

    bool operator==(const Path&) const = default;
};

// The path of straight lines through points that are already lines, such as a stroke of a
// glyph; no segment where there are fewer than two points.
Path PathThrough(std::span<const Point> points, bool closed, Colour colour);

}  // namespace orbivane::paths
