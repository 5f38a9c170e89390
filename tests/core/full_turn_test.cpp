// The turn at full resolution. Expected values are worked out in 64-bit floating point with
// the tool's degree factor, which is a little under pi / 180: at 180 and 270 degrees that
// moves results by one, and those rows would fail with the exact factor.

#include <gtest/gtest.h>

#include <array>
#include <span>
#include <vector>

#include "rotation/full_turn.h"

namespace orbivane {

// Beside TurnedPoint, where the test framework looks for it.
void PrintTo(const TurnedPoint& p, std::ostream* out)
{
    *out << "{" << p.x << ", " << p.y << ", " << p.z << ", clamped " << int {p.clamped} << "}";
}

namespace {

enum Axis : bool { kHorizontal = false, kVertical = true };

struct TurnRow {
    const char* name;
    Axis axis;  // checked with both directions of the axis
    float angle;
    FullPoint point;
    TurnedPoint turned;
};

void PrintTo(const TurnRow& row, std::ostream* out)
{
    *out << row.name;
}

constexpr std::array kTurnRows {
    TurnRow {"vertical_0_3d", kVertical, 0.0f, {31001, -1234, -29999}, {31001, -1234, -29999, 0}},
    TurnRow {"vertical_90_3d", kVertical, 90.0f, {31001, -1234, -29999}, {29999, -1234, 31001, 0}},
    TurnRow {
        "vertical_180_3d", kVertical, 180.0f, {31001, -1234, -29999}, {-31000, -1234, 30000, 0}},
    TurnRow {
        "vertical_270_3d", kVertical, 270.0f, {31001, -1234, -29999}, {-30000, -1234, -31000, 0}},
    TurnRow {"vertical_0_2d", kVertical, 0.0f, {-30001, 5003, 0}, {-30001, 5003, 0, 0}},
    TurnRow {"vertical_90_2d", kVertical, 90.0f, {-30001, 5003, 0}, {0, 5003, -30001, 0}},
    TurnRow {"vertical_180_2d", kVertical, 180.0f, {-30001, 5003, 0}, {30001, 5003, -1, 0}},
    TurnRow {"vertical_270_2d", kVertical, 270.0f, {-30001, 5003, 0}, {1, 5003, 30001, 0}},
    TurnRow {
        "vertical_minus_30", kVertical, -30.0f, {12000, -1234, -20000}, {392, -1234, -23321, 0}},
    TurnRow {
        "horizontal_0_3d", kHorizontal, 0.0f, {-1234, 31001, -29999}, {-1234, 31001, -29999, 0}},
    TurnRow {
        "horizontal_90_3d", kHorizontal, 90.0f, {-1234, 31001, -29999}, {-1234, 29999, 31001, 0}},
    TurnRow {"horizontal_180_3d", kHorizontal, 180.0f, {-1234, 31001, -29999},
        {-1234, -31000, 30000, 0}},
    TurnRow {"horizontal_270_3d", kHorizontal, 270.0f, {-1234, 31001, -29999},
        {-1234, -30000, -31000, 0}},
    TurnRow {"horizontal_0_2d", kHorizontal, 0.0f, {5003, -30001, 0}, {5003, -30001, 0, 0}},
    TurnRow {"horizontal_90_2d", kHorizontal, 90.0f, {5003, -30001, 0}, {5003, 0, -30001, 0}},
    TurnRow {"horizontal_180_2d", kHorizontal, 180.0f, {5003, -30001, 0}, {5003, 30001, -1, 0}},
    TurnRow {"horizontal_270_2d", kHorizontal, 270.0f, {5003, -30001, 0}, {5003, 1, 30001, 0}},
    TurnRow {"horizontal_minus_30", kHorizontal, -30.0f, {-1234, 12000, -20000},
        {-1234, 392, -23321, 0}},
};

class FullTurnTable : public ::testing::TestWithParam<TurnRow> { };

// Right and Left differ only in the sign of their angle steps, Down and Up likewise.
TEST_P(FullTurnTable, TurnsAboutTheCentreOfIldaSpace)
{
    const TurnRow& row = GetParam();
    const std::array<uint8_t, 2> directions = row.axis == kVertical
        ? std::array<uint8_t, 2> {kRight, kLeft}
        : std::array<uint8_t, 2> {kDown, kUp};
    for (const uint8_t direction : directions)
        EXPECT_EQ(TurnFullPoint(row.point, ViewCosines(row.angle), direction), row.turned)
            << "direction " << int {direction};
}

INSTANTIATE_TEST_SUITE_P(Rows, FullTurnTable, ::testing::ValuesIn(kTurnRows),
    [](const ::testing::TestParamInfo<TurnRow>& row) { return std::string(row.param.name); });

// All at 45 degrees, where a corner of the square turns about 1.41 times as far out.
struct ClampRow {
    const char* name;
    uint8_t direction;
    FullPoint point;
    TurnedPoint turned;
};

void PrintTo(const ClampRow& row, std::ostream* out)
{
    *out << row.name;
}

constexpr float kClampAngle = 45.0f;

constexpr std::array kClampRows {
    ClampRow {"x_above", kRight, {32767, 0, -32768}, {32767, 0, -1, 1}},
    ClampRow {"x_below", kLeft, {-32768, 0, 32767}, {-32768, 0, 0, 1}},
    ClampRow {"y_above", kDown, {0, 32767, -32768}, {0, 32767, -1, 1}},
    ClampRow {"y_below", kUp, {0, -32768, 32767}, {0, -32768, 0, 1}},
    ClampRow {"z_above_unmarked", kRight, {32767, 5, 32767}, {0, 5, 32767, 0}},
    ClampRow {"z_below_unmarked", kRight, {-32768, 5, -32768}, {0, 5, -32768, 0}},
    ClampRow {"z_above_unmarked_horizontal", kDown, {5, 32767, 32767}, {5, 0, 32767, 0}},
    ClampRow {"z_below_unmarked_horizontal", kUp, {5, -32768, -32768}, {5, 0, -32768, 0}},
    // 32767.30 and -32768.01 round inside; 32768.01 and -32768.72 round outside.
    ClampRow {"x_rounds_to_top_end", kRight, {32767, 0, -13573}, {32767, 0, 13572, 0}},
    ClampRow {"x_rounds_past_top_end", kRight, {32767, 0, -13574}, {32767, 0, 13571, 1}},
    ClampRow {"x_rounds_to_bottom_end", kRight, {-32768, 0, 13573}, {-32768, 0, -13573, 0}},
    ClampRow {"x_rounds_past_bottom_end", kRight, {-32768, 0, 13574}, {-32768, 0, -13572, 1}},
    ClampRow {"y_rounds_past_top_end", kDown, {0, 32767, -13574}, {0, 32767, 13571, 1}},
    ClampRow {"y_rounds_past_bottom_end", kDown, {0, -32768, 13574}, {0, -32768, -13572, 1}},
};

class FullTurnClamping : public ::testing::TestWithParam<ClampRow> { };

TEST_P(FullTurnClamping, HoldsAtTheEndsAndMarksOnlyXAndY)
{
    const ClampRow& row = GetParam();
    EXPECT_EQ(TurnFullPoint(row.point, ViewCosines(kClampAngle), row.direction), row.turned);
}

INSTANTIATE_TEST_SUITE_P(Rows, FullTurnClamping, ::testing::ValuesIn(kClampRows),
    [](const ::testing::TestParamInfo<ClampRow>& row) { return std::string(row.param.name); });

// The whole-frame loop gives what the point form gives, point by point, and writes nothing
// past the frame.
TEST(FullTurnFrame, AgreesWithThePointFormAndStaysInsideTheFrame)
{
    std::vector<FullPoint> points;
    for (const TurnRow& row : kTurnRows)
        points.push_back(row.point);
    for (const ClampRow& row : kClampRows)
        points.push_back(row.point);
    const size_t count = points.size();
    std::vector<int16_t> x, y, z;
    for (const FullPoint& p : points) {
        x.push_back(p.x);
        y.push_back(p.y);
        z.push_back(p.z);
    }
    constexpr int16_t kUntouched = 0x5a5a;
    for (const float angle : {45.0f, 180.0f, -30.0f}) {
        for (const uint8_t direction : {kRight, kLeft, kDown, kUp}) {
            std::vector<int16_t> outX(count + 1, kUntouched), outY(count + 1, kUntouched),
                outZ(count + 1, kUntouched);
            std::vector<uint8_t> clamped(count + 1, 9);
            const ViewCosines view(angle);
            TurnFullFrame({x, y, z}, view, direction,
                {std::span(outX).first(count), std::span(outY).first(count),
                    std::span(outZ).first(count), std::span(clamped).first(count)});
            for (size_t j = 0; j < count; ++j)
                EXPECT_EQ((TurnedPoint {outX[j], outY[j], outZ[j], clamped[j]}),
                    TurnFullPoint(points[j], view, direction))
                    << "point " << j << " at " << angle << " direction " << int {direction};
            EXPECT_EQ(outX[count], kUntouched);
            EXPECT_EQ(outY[count], kUntouched);
            EXPECT_EQ(outZ[count], kUntouched);
            EXPECT_EQ(clamped[count], 9);
        }
    }
}

// The frame loop runs several points at once, as wide as the machine allows, and must give
// bit for bit what the point form gives whichever width runs: every mix of the 16-bit ends,
// 0, small and odd values, turned by cosines of real angles and by cosines that put sums
// exactly on halves (where rounding goes to the even neighbour) or past the 16-bit ends,
// about pivots that end in halves. Frames of every short length, from an odd start, cover the
// points done apart at a loop's end.
TEST(FullTurnFrame, EveryWidthGivesWhatThePointFormGives)
{
    constexpr std::array<int16_t, 15> kValues {INT16_MIN, INT16_MIN + 1, -12347, -4, -3, -1, 0, 1,
        2, 3, 4, 12347, INT16_MAX - 3, INT16_MAX - 1, INT16_MAX};
    std::vector<FullPoint> points;
    for (const int16_t x : kValues)
        for (const int16_t y : kValues)
            for (const int16_t z : kValues)
                points.push_back({x, y, z});
    std::vector<int16_t> x, y, z;
    for (const FullPoint& p : points) {
        x.push_back(p.x);
        y.push_back(p.y);
        z.push_back(p.z);
    }
    std::vector<ViewCosines> views;
    for (const float angle : {0.0f, 37.5f, 45.0f, 180.0f, -30.0f})
        views.emplace_back(angle);
    for (const auto& [c0, c90] : std::array<std::array<double, 2>, 5> {
             {{0.5, 0.25}, {-0.5, 0.75}, {1.0, 0.0}, {0.0, -1.0}, {1.5, 0.5}}}) {
        ViewCosines view(0.0f);
        view.c0 = c0;
        view.c90 = c90;
        views.push_back(view);
    }
    constexpr std::array kPivots {kFullCentre, Pivot {0.5, -0.5, 0.5},
        Pivot {-32767.5, 32767.5, -0.5}, Pivot {1234.5, -4321.0, 77.5}};
    constexpr int16_t kUntouched = 0x5a5a;
    const auto check = [&](size_t first, size_t count, const ViewCosines& view, uint8_t direction,
                           const Pivot& pivot) {
        std::vector<int16_t> outX(count + 1, kUntouched), outY(count + 1, kUntouched),
            outZ(count + 1, kUntouched);
        std::vector<uint8_t> clamped(count + 1, 9);
        TurnFullFrame({std::span(x).subspan(first, count), std::span(y).subspan(first, count),
                          std::span(z).subspan(first, count)},
            view, direction,
            {std::span(outX).first(count), std::span(outY).first(count),
                std::span(outZ).first(count), std::span(clamped).first(count)},
            pivot);
        size_t wrong = 0;
        for (size_t j = 0; j < count && wrong < 5; ++j) {
            const TurnedPoint expected = TurnFullPoint(points[first + j], view, direction, pivot);
            const TurnedPoint got {outX[j], outY[j], outZ[j], clamped[j]};
            if (got != expected) {
                ++wrong;
                ADD_FAILURE() << "point " << first + j << ": " << ::testing::PrintToString(got)
                              << ", expected " << ::testing::PrintToString(expected);
            }
        }
        EXPECT_EQ(outX[count], kUntouched);
        EXPECT_EQ(outY[count], kUntouched);
        EXPECT_EQ(outZ[count], kUntouched);
        EXPECT_EQ(clamped[count], 9);
    };
    for (const ViewCosines& view : views)
        for (const Pivot& pivot : kPivots)
            for (const uint8_t direction :
                {kRight, kLeft, kDown, kUp, kClockwise, kAnticlockwise}) {
                SCOPED_TRACE(::testing::Message()
                    << "cosines " << view.c0 << ", " << view.c90 << " pivot " << pivot.x << ", "
                    << pivot.y << ", " << pivot.z << " direction " << int {direction});
                check(0, points.size(), view, direction, pivot);
                for (size_t count = 0; count <= 40; ++count)
                    check(3, count, view, direction, pivot);
            }
}

}  // namespace
}  // namespace orbivane
