/*
 * Checks how stored points are turned by an angle, flattened to screen coordinates and drawn as
 * lines. A table holds ProjectPoint to fixed results, and ProjectView, which does a whole frame,
 * is then compared with ProjectPoint, so the table stands behind both. The drawing tests fill a
 * store, let DrawView project it and draw into a scripted window, and compare the lines that
 * window recorded. Points are counted from index 1 in the store, so the loops over points start
 * there.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "ilda/errors.h"
#include "rotation/projection.h"
#include "support/scripted_window.h"
#include "tool/draw_view.h"
#include "tool/tool_state.h"

namespace orbivane {
namespace {

using testing::Line;

// One point, one turn and the screen position expected. The inputs are offset values with the
// centre at 127, and the angle is in degrees. At angle 0 the vertical-axis rows expect 256 - Y, so
// 127 becomes 129, while the horizontal-axis rows expect 255 - Y, so 254 becomes 1.
struct ProjectionCase {
    const char* name;
    uint8_t direction;
    int16_t x, y;
    uint8_t z;
    float angle;
    int16_t screenX, screenY;
};

// GoogleTest finds this by argument lookup and prints the row's name for a failed case; without it
// the raw bytes of the struct would be printed.
void PrintTo(const ProjectionCase& row, std::ostream* out)
{
    *out << row.name;
}

class ProjectPointTable : public ::testing::TestWithParam<ProjectionCase> { };

TEST_P(ProjectPointTable, TurnsAndFlattens)
{
    const ProjectionCase& c = GetParam();
    // Slot 7 is an arbitrary index away from the start: the results must land in the same slot
    // that the coordinates were read from.
    auto store = std::make_unique<FrameStore>();
    store->PointX[7] = c.x;
    store->PointY[7] = c.y;
    store->PointZ[7] = c.z;
    ProjectPoint(*store, 7, c.angle, c.direction);
    EXPECT_EQ(store->ScreenX[7], c.screenX);
    EXPECT_EQ(store->ScreenY[7], c.screenY);
}

// Row flat_45_leaves_the_area: X lies 127 right of the centre and Z 127 from it, so the sum is 127
// + 127 x 0.7071 + 127 x 0.7071 = 306.6, rounded to 307. Results past the square are expected as
// they are, not clipped.
INSTANTIATE_TEST_SUITE_P(Cases, ProjectPointTable,
    ::testing::Values(ProjectionCase {"vertical_0", kLeft, 254, 127, 127, 0.0f, 254, 129},
        ProjectionCase {"vertical_45", kLeft, 254, 127, 127, 45.0f, 217, 129},
        ProjectionCase {"vertical_90", kRight, 254, 127, 127, 90.0f, 127, 129},
        ProjectionCase {"vertical_180", kRight, 254, 127, 127, 180.0f, 0, 129},
        ProjectionCase {"depth_ignored_at_0", kLeft, 40, 1, 254, 0.0f, 40, 255},
        ProjectionCase {"centre_depth_90", kLeft, 1, 254, 127, 90.0f, 127, 2},
        ProjectionCase {"centre_depth_270", kLeft, 200, 254, 127, 270.0f, 127, 2},
        ProjectionCase {"flat_90", kLeft, 1, 100, 0, 90.0f, 254, 156},
        ProjectionCase {"flat_270", kRight, 254, 100, 0, 270.0f, 0, 156},
        ProjectionCase {"flat_45_leaves_the_area", kLeft, 254, 100, 0, 45.0f, 307, 156},
        ProjectionCase {"negative_angle", kRight, 254, 100, 127, -90.0f, 127, 156},
        ProjectionCase {"horizontal_0", kUp, 30, 254, 127, 0.0f, 30, 1},
        ProjectionCase {"horizontal_180", kDown, 30, 254, 127, 180.0f, 30, 255},
        ProjectionCase {"horizontal_depth_ignored_at_0", kDown, 30, 200, 1, 0.0f, 30, 55},
        // Sums that lie within 10^-6 of a half, where cos(a + 90) and -sin(a) round apart.
        ProjectionCase {"just_above_a_half", kRight, 68, 100, 2, 248.4f, 33, 156},
        ProjectionCase {"just_below_a_half", kLeft, 47, 100, 105, 271.8f, 102, 156},
        ProjectionCase {"horizontal_just_above_a_half", kUp, 30, 68, 2, 248.4f, 30, 222},
        ProjectionCase {"horizontal_just_below_a_half", kDown, 30, 186, 252, 248.4f, 30, 34}),
    [](const ::testing::TestParamInfo<ProjectionCase>& row) {
        return std::string(row.param.name);
    });

// The frame loop runs several points at once, as wide as the machine allows, and must give
// bit for bit what the point form gives whichever width runs: every mix of the square's edges,
// its centre and values past it, at angles that turn points out of the square, about pivots
// that end in halves; frames of every short length cover the points done apart at the loop's
// end.
TEST(ProjectViewFrame, EveryWidthGivesWhatThePointFormGives)
{
    constexpr std::array<int16_t, 11> kValues {-2, 0, 1, 2, 126, 127, 128, 253, 254, 255, 300};
    constexpr std::array<uint8_t, 6> kDepths {0, 1, 127, 128, 254, 255};
    auto store = std::make_unique<FrameStore>();
    auto single = std::make_unique<FrameStore>();
    int16_t total = 0;
    for (const int16_t x : kValues)
        for (const int16_t y : kValues)
            for (const uint8_t z : kDepths) {
                // Raised before the stores below, so the points fill slots 1 to 726 (11 x 11 x 6)
                // and total ends as the point count.
                ++total;
                store->PointX[total] = x;
                store->PointY[total] = y;
                store->PointZ[total] = z;
            }
    *single = *store;
    // The full set first, then the lengths 0 to 40: 42 frame lengths for each mix of angle, pivot
    // and direction.
    std::vector<int16_t> counts {total};
    for (int16_t count = 0; count <= 40; ++count)
        counts.push_back(count);
    constexpr std::array kPivots {
        kOffsetCentre, Pivot {127.5, 126.5, 0.5}, Pivot {1.5, 254.5, 127.0}};
    for (const float angle : {0.0f, 37.5f, 45.0f, 180.0f, -30.0f, 248.4f})
        for (const Pivot& pivot : kPivots)
            for (const uint8_t direction :
                {kRight, kLeft, kDown, kUp, kClockwise, kAnticlockwise}) {
                // The direction is widened to int because a uint8_t would be streamed as a
                // character.
                SCOPED_TRACE(::testing::Message()
                    << "angle " << angle << " pivot " << pivot.x << ", " << pivot.y << ", "
                    << pivot.z << " direction " << int {direction});
                for (const int16_t count : counts) {
                    store->PointCount = count;
                    // Marks slots 0 to total + 1 before each run, so that a slot left unwritten
                    // cannot pass on an earlier run's result, and the slot after the longest frame
                    // is marked too.
                    std::fill_n(store->ScreenX.begin(), total + 2, int16_t {0x5a5a});
                    std::fill_n(store->ScreenY.begin(), total + 2, int16_t {0x5a5a});
                    ProjectView(*store, angle, direction, pivot);
                    for (int16_t j = 1; j <= count; ++j) {
                        ProjectPoint(*single, j, angle, direction, pivot);
                        ASSERT_EQ(store->ScreenX[j], single->ScreenX[j]) << "point " << j;
                        ASSERT_EQ(store->ScreenY[j], single->ScreenY[j]) << "point " << j;
                    }
                    // The slot after the last point must still hold its mark: a wide step that ran
                    // past a frame of, say, 5 points would change slot 6.
                    ASSERT_EQ(store->ScreenX[count + 1], 0x5a5a);
                    ASSERT_EQ(store->ScreenY[count + 1], 0x5a5a);
                }
            }
}

class DrawViewTest : public ::testing::Test {
protected:
    // Puts point j at X = 10 x j, Y = 100 and centre depth, so at angle 0 about the vertical axis
    // it is drawn at (10 x j, 156). Only the status differs between tests.
    void SetPoints(std::initializer_list<uint8_t> statuses)
    {
        int16_t j = 0;
        for (uint8_t status : statuses) {
            ++j;
            store->PointX[j] = static_cast<int16_t>(10 * j);
            store->PointY[j] = 100;
            store->PointZ[j] = 127;
            store->PointStatus[j] = status;
        }
        store->PointCount = j;
    }

    testing::ScriptedWindow window;
    std::unique_ptr<FrameStore> store = std::make_unique<FrameStore>();
};

TEST_F(DrawViewTest, EveryStatusZeroPointGetsALineFromThePointBefore)
{
    SetPoints({0, 0, 0});
    // A leftover line that must be gone afterwards, which shows that the area is cleared before
    // drawing.
    window.picture = {{9, 9, 9, 9}};
    DrawView(*store, window, 0.0f, kLeft);
    EXPECT_EQ(window.clears, 1);
    EXPECT_EQ(window.picture,
        (std::vector<Line> {{10, 156, 10, 156}, {10, 156, 20, 156}, {20, 156, 30, 156}}));
}

// The laser is dark only where the blanking bit is set: the last-point bit and the bits a
// writer may set for its own use draw as any other point.
TEST_F(DrawViewTest, OnlyTheBlankingBitMeansNoLineButThePenMoves)
{
    // Points 2 (64) and 6 (192 = 128 + 64) carry the blanking bit. The line into point 3 still
    // starts at point 2's place, x = 20, and the line into point 7 at x = 60.
    SetPoints({1, 64, 0, 128, 2, 192, 32});
    DrawView(*store, window, 0.0f, kLeft);
    EXPECT_EQ(window.picture,
        (std::vector<Line> {{10, 156, 10, 156}, {20, 156, 30, 156}, {30, 156, 40, 156},
            {40, 156, 50, 156}, {60, 156, 70, 156}}));
    // These five values all contain bit 64, the last two among other bits, so nothing is drawn.
    SetPoints({64, 192, 65, 127, 255});
    DrawView(*store, window, 0.0f, kLeft);
    EXPECT_TRUE(window.picture.empty());
}

// Stored offset values never come near it, but 16-bit arithmetic stays checked.
TEST_F(DrawViewTest, AResultOutside16BitsIsAnOverflow)
{
    SetPoints({0, 0, 0});
    // The flattened Y becomes 256 + 32768 = 33024 for kLeft and 255 + 32768 = 33023 for kDown,
    // both above 32767.
    store->PointY[2] = -32768;
    EXPECT_THROW(DrawView(*store, window, 0.0f, kLeft), Overflow);
    EXPECT_THROW(DrawView(*store, window, 0.0f, kDown), Overflow);
    // Point 1, ahead of the overflowing one, has its result in the store although the call threw.
    EXPECT_EQ(store->ScreenX[1], 10);
}

TEST_F(DrawViewTest, AnEmptyStoreGivesACleanArea)
{
    window.picture = {{9, 9, 9, 9}};
    DrawView(*store, window, 30.0f, kUp);
    EXPECT_EQ(window.clears, 1);
    EXPECT_TRUE(window.picture.empty());
}

}  // namespace
}  // namespace orbivane
