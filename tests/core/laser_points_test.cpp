// Paths turned into laser points: the fit into the drawing space, the order of the paths,
// the points held at corners and ends, lit steps on a curve, and the blanked moves.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "paths/laser_points.h"
#include "paths/path_order.h"

namespace orbivane::paths {
namespace {

constexpr Colour kRed {255, 0, 0};

Path Open(std::vector<Point> points)
{
    return PathThrough(points, false, kRed);
}

// A circle of four cubic curves, as drawings give it.
Path Circle(double radius)
{
    const double k = 0.5522847498 * radius;
    Path circle {{radius, 0}, {}, true, kRed};
    circle.segments = {CurveTo({radius, k}, {k, radius}, {0, radius}),
        CurveTo({-k, radius}, {-radius, k}, {-radius, 0}),
        CurveTo({-radius, -k}, {-k, -radius}, {0, -radius}),
        CurveTo({k, -radius}, {radius, -k}, {radius, 0})};
    return circle;
}

double Distance(const LaserPoint& a, const LaserPoint& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// How many points in a row, from `from`, stand where point `from` does, lit.
int HeldAt(const std::vector<LaserPoint>& points, size_t from)
{
    int held = 0;
    while (from + held < points.size() && points[from + held] == points[from])
        ++held;
    return held;
}

TEST(DrawingSpace, FitsTheLongerSideWithinTheMarginKeepingTheAspectAndCentres)
{
    const std::vector<Path> paths {Open({{10, 10}, {210, 10}, {210, 110}})};
    const std::vector<Polyline> lines = FitIntoDrawingSpace(paths, 0.1);
    ASSERT_EQ(lines.size(), 1u);
    const double half = kSpaceWidth / 2 * (1 - 2 * kMargin);
    const std::vector<Point> expected {{-half, half / 2}, {half, half / 2}, {half, -half / 2}};
    ASSERT_EQ(lines[0].nodes.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(lines[0].nodes[i].x, expected[i].x, 1e-6) << i;
        EXPECT_NEAR(lines[0].nodes[i].y, expected[i].y, 1e-6) << i;  // y turned upwards
    }
}

TEST(DrawingSpace, TheBoxIsThatOfTheCurveNotOfItsControlPoints)
{
    // A curve whose control points reach far above and below what it draws.
    Path bulge {{0, 0}, {CurveTo({0, -100}, {100, 100}, {100, 0})}, false, kRed};
    const std::vector<Polyline> lines = FitIntoDrawingSpace(std::vector {bulge}, 0.01);
    double lowest = 0;
    double highest = 0;
    for (const Point& node : lines[0].nodes) {
        lowest = std::min(lowest, node.y);
        highest = std::max(highest, node.y);
    }
    // Its own box is 100 wide and 100 / sqrt(3) high: the width spans the space within the
    // margin.
    EXPECT_NEAR(lines[0].nodes.front().x, -kSpaceWidth / 2 * (1 - 2 * kMargin), 1e-6);
    EXPECT_NEAR(highest, -lowest, UnitsOf(0.01) * 2);
    EXPECT_NEAR(highest - lowest, kSpaceWidth * (1 - 2 * kMargin) / std::sqrt(3), UnitsOf(0.02));
}

TEST(PathOrder, TakesTheNearestEntryNextAtEitherEndOrAnyNodeOfAClosedLine)
{
    const auto line = [](std::vector<Point> nodes, bool closed) {
        return Polyline {std::move(nodes), closed, kRed};
    };
    const std::vector<Polyline> ordered = DrawingOrder({
        line({{0, 0}, {10, 0}}, false),
        line({{100, 0}, {90, 0}}, false),  // its end lies nearer: drawn backwards, third
        line({{50, 50}, {11, 1}}, false),  // nearest to the first's end: drawn from its end
        line({{200, 0}, {200, 10}, {100, 10}, {200, 0}}, true),  // entered at (100, 10)
    });
    ASSERT_EQ(ordered.size(), 4u);
    EXPECT_EQ(ordered[0].nodes, (std::vector<Point> {{0, 0}, {10, 0}}));
    EXPECT_EQ(ordered[1].nodes, (std::vector<Point> {{11, 1}, {50, 50}}));
    EXPECT_EQ(ordered[2].nodes, (std::vector<Point> {{90, 0}, {100, 0}}));
    EXPECT_EQ(ordered[3].nodes, (std::vector<Point> {{100, 10}, {200, 0}, {200, 10}, {100, 10}}));
}

struct CornerCase {
    const char* name;
    double degrees;  // how far the path turns at its middle node
    int held;  // the points held there beyond the one that reaches it
};

class CornerDwell : public ::testing::TestWithParam<CornerCase> { };

TEST_P(CornerDwell, HoldsMorePointsForASharperCornerAndNoneBelowTheCornerAngle)
{
    const CornerCase& row = GetParam();
    const double turn = row.degrees * std::numbers::pi / 180;
    const PathOptions options;  // 5 points at a right angle, none below 30 degrees
    const std::vector<LaserPoint> points = LaserPointsOf(
        std::vector {Open({{0, 0}, {100, 0}, {100 + 100 * std::cos(turn), -100 * std::sin(turn)}})},
        options);
    std::vector<LaserPoint> lit;
    std::copy_if(points.begin(), points.end(), std::back_inserter(lit),
        [](const LaserPoint& p) { return !p.blanked; });
    // Between the points held at the start and those at the end.
    int held = 0;
    for (size_t i = 2 + options.startDwell; i + 1 + options.endDwell < lit.size(); ++i)
        held += lit[i] == lit[i - 1] ? 1 : 0;
    EXPECT_EQ(held, row.held);
}

INSTANTIATE_TEST_SUITE_P(Angles, CornerDwell,
    ::testing::Values(CornerCase {"smooth_below_the_corner_angle", 20, 0},
        CornerCase {"just_past_the_corner_angle", 32, 2}, CornerCase {"blunt", 50, 3},
        CornerCase {"right_angle", 90, 5}, CornerCase {"sharp", 150, 8},
        CornerCase {"turning_back", 180, 10}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(LaserPoints, AnOpenPathWaitsDarkDwellsAtItsEndsAndMovesBackBlanked)
{
    const PathOptions options;
    const std::vector<LaserPoint> points =
        LaserPointsOf(std::vector {Open({{0, 0}, {100, 0}})}, options);
    const double half = kSpaceWidth / 2 * (1 - 2 * kMargin);
    const LaserPoint start {static_cast<int16_t>(std::lround(-half)), 0, false, kRed};
    const LaserPoint end {static_cast<int16_t>(std::lround(half)), 0, false, kRed};
    const LaserPoint darkStart {start.x, 0, true, {0, 0, 0}};
    const LaserPoint darkEnd {end.x, 0, true, {0, 0, 0}};
    size_t at = 0;
    EXPECT_EQ(HeldAt(points, at), options.switchOnWait);
    EXPECT_EQ(points[at], darkStart);
    at += options.switchOnWait;
    EXPECT_EQ(HeldAt(points, at), 1 + options.startDwell);
    EXPECT_EQ(points[at], start);
    at += 1 + options.startDwell;
    // Lit steps of at most the lit step, evenly along the line, up to its end.
    const double length = 2 * half;
    const auto steps = static_cast<size_t>(std::ceil(length / UnitsOf(options.litStep)));
    for (size_t i = 0; i < steps; ++i) {
        EXPECT_FALSE(points[at + i].blanked);
        EXPECT_LE(Distance(points[at + i], points[at + i - 1]), UnitsOf(options.litStep) + 1);
    }
    at += steps - 1;
    EXPECT_EQ(points[at], end);
    EXPECT_EQ(HeldAt(points, at), 1 + options.endDwell);
    at += 1 + options.endDwell;
    EXPECT_EQ(points[at], darkEnd);
    EXPECT_EQ(HeldAt(points, at), options.switchOffWait);
    at += options.switchOffWait;
    // Back to the start, blanked, in steps of at most the blanked step, the last at the start.
    const auto moves = static_cast<size_t>(std::ceil(length / UnitsOf(options.blankStep)));
    ASSERT_EQ(points.size(), at + moves);
    for (size_t i = at; i < points.size(); ++i) {
        EXPECT_TRUE(points[i].blanked);
        EXPECT_LE(Distance(points[i], points[i - 1]), UnitsOf(options.blankStep) + 1);
    }
    EXPECT_EQ(points.back(), darkStart);
}

TEST(LaserPoints, ASmoothCurveIsSteppedWithoutDwellTurningLittleInEachStep)
{
    PathOptions options;
    options.closeDwell = 4;
    const std::vector<LaserPoint> points = LaserPointsOf(std::vector {Circle(100)}, options);
    const double radius = kSpaceWidth / 2 * (1 - 2 * kMargin);
    std::vector<LaserPoint> lit;
    std::copy_if(points.begin(), points.end(), std::back_inserter(lit),
        [](const LaserPoint& p) { return !p.blanked; });
    // Held only at the start and where it closes there.
    ASSERT_GE(lit.size(), 2u + options.startDwell + options.closeDwell);
    EXPECT_EQ(HeldAt(lit, 0), 1 + options.startDwell);
    EXPECT_EQ(HeldAt(lit, lit.size() - 1 - options.closeDwell), 1 + options.closeDwell);
    EXPECT_EQ(lit.front(), lit.back());
    const size_t first = options.startDwell;
    const size_t last = lit.size() - 1 - options.closeDwell;
    for (size_t i = first + 1; i <= last; ++i) {
        EXPECT_GT(Distance(lit[i], lit[i - 1]), 0) << i;
        EXPECT_LE(Distance(lit[i], lit[i - 1]), UnitsOf(options.litStep) + 1) << i;
        EXPECT_NEAR(std::hypot(lit[i].x, lit[i].y), radius, UnitsOf(options.flatness) + 1) << i;
        // The chord of a step turns the path by as much as the angle it spans.
        const double spans = 2 * std::asin(Distance(lit[i], lit[i - 1]) / (2 * radius));
        EXPECT_LE(spans, 1.1 * options.curveTurn * std::numbers::pi / 180) << i;
    }
    // A closed path ends where it starts: no blanked move back.
    EXPECT_TRUE(std::all_of(
        points.begin() + static_cast<std::ptrdiff_t>(points.size()) - options.switchOffWait,
        points.end(), [&](const LaserPoint& p) {
            return p.blanked && p.x == lit.back().x && p.y == lit.back().y;
        }));
}

TEST(LaserPoints, NoPathsNoPoints)
{
    EXPECT_TRUE(LaserPointsOf({}, PathOptions {}).empty());
    // A path without segments draws nothing; one of a single place is a dot.
    const std::vector<Path> dot {Path {{5, 5}, {}, false, kRed}, Open({{5, 5}, {5, 5}})};
    const PathOptions options;
    const std::vector<LaserPoint> points = LaserPointsOf(dot, options);
    EXPECT_EQ(std::count_if(points.begin(), points.end(),
                  [](const LaserPoint& p) { return !p.blanked && p.x == 0 && p.y == 0; }),
        1 + options.startDwell + options.endDwell);
}

}  // namespace
}  // namespace orbivane::paths
