/*
 * Checks how numbers are brought into a range, stepped within it and tested against it, where a
 * range has a least value, a most and a step. A table drives the rounding and clamping cases, one
 * test for each row, while two plain tests cover stepping and the yes-or-no checks of single
 * settings. Nothing is shared between the tests but constants.
 */
#include <gtest/gtest.h>

#include "tool/settings.h"

namespace orbivane {
namespace {

struct RangeRow {
    const char* name;
    NumberRange range;
    int64_t value;
    int inRange;
};

class BringingIntoRange : public ::testing::TestWithParam<RangeRow> { };

TEST_P(BringingIntoRange, GivesTheNearestValueOfTheRange)
{
    const RangeRow& row = GetParam();
    EXPECT_EQ(BroughtIntoRange(row.range, row.value), row.inRange);
    // The row's own answer is checked too, so a row cannot expect a value outside its range.
    EXPECT_TRUE(IsInRange(row.range, row.inRange));
}

// A range whose most lies off its grid: 10, 25, 40 and 50 is not one of its values.
constexpr NumberRange kOffGrid {10, 50, 15};

// In the off-grid range 33 lies 8 above 25 and 7 below 40, so it becomes 40.
INSTANTIATE_TEST_SUITE_P(NumberRange, BringingIntoRange,
    ::testing::Values(RangeRow {"FramesOnTheGrid", kFrameRange, 480, 480},
        RangeRow {"FramesJustBelowHalfway", kFrameRange, 484, 480},
        RangeRow {"FramesHalfwayGoUp", kFrameRange, 485, 490},
        RangeRow {"FramesBelowTheFewest", kFrameRange, 4, 10},
        RangeRow {"FramesZero", kFrameRange, 0, 10},
        RangeRow {"FramesNegative", kFrameRange, -70, 10},
        RangeRow {"FramesAboveTheMost", kFrameRange, 1004, 1000},
        RangeRow {"FramesFarAboveTheMost", kFrameRange, 999999999, 1000},
        RangeRow {"RevolutionsInRange", kRevolutionRange, 37, 37},
        RangeRow {"RevolutionsZero", kRevolutionRange, 0, 1},
        RangeRow {"RevolutionsAboveTheMost", kRevolutionRange, 256, 255},
        RangeRow {"FrameRateAboveTheFastest", kFrameRateRange, 1000, 240},
        RangeRow {"FrameRateZero", kFrameRateRange, 0, 1},
        RangeRow {"OffGridNearTheMost", kOffGrid, 50, 40},
        RangeRow {"OffGridHalfway", kOffGrid, 33, 40}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(NumberRange, StepsAreHeldAtTheEnds)
{
    EXPECT_EQ(Stepped(kFrameRange, 200, 1), 210);
    // The last argument counts steps, not units: ten steps of 10 down from 200 give 100.
    EXPECT_EQ(Stepped(kFrameRange, 200, -10), 100);
    EXPECT_EQ(Stepped(kFrameRange, 950, 10), 1000);
    EXPECT_EQ(Stepped(kFrameRange, 1000, 1), 1000);
    EXPECT_EQ(Stepped(kFrameRange, 60, -10), 10);
    EXPECT_EQ(Stepped(kRevolutionRange, 250, 10), 255);
    EXPECT_EQ(Stepped(kRevolutionRange, 1, -1), 1);
    // One more step would be 55, past the bound of 50, so the value stays at 40.
    EXPECT_EQ(Stepped(kOffGrid, 40, 1), 40);
}

TEST(NumberRange, SettingsAcceptTheirRangesAlone)
{
    EXPECT_TRUE(IsFrameCount(10) && IsFrameCount(1000) && IsFrameCount(480));
    // 15 lies between the bounds but off the step of 10.
    EXPECT_FALSE(IsFrameCount(0) || IsFrameCount(15) || IsFrameCount(1010));
    EXPECT_TRUE(IsRevolutions(1) && IsRevolutions(255));
    EXPECT_FALSE(IsRevolutions(0) || IsRevolutions(256));
    EXPECT_TRUE(IsFrameRate(1) && IsFrameRate(240));
    EXPECT_FALSE(IsFrameRate(0) || IsFrameRate(241));
}

}  // namespace
}  // namespace orbivane
