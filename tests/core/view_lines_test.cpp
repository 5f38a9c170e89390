#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "rotation/view_lines.h"

namespace orbivane {
namespace {

// Two points, the first blanked: the line goes from the first to the second, in the second's
// colour, or the move there is dark.
struct ColourCase {
    const char* name;
    LineColours colours;
    Rgb second;
    uint8_t status;
    std::vector<Rgb> expected;  // the colour of each line drawn after the first point's own
};

void PrintTo(const ColourCase& row, std::ostream* out)
{
    *out << row.name;
}

class LineColour : public ::testing::TestWithParam<ColourCase> { };

TEST_P(LineColour, ComesFromThePointTheLineGoesTo)
{
    const ColourCase& row = GetParam();
    const std::array<int16_t, 3> x {0, 10, 20};
    const std::array<int16_t, 3> y {0, 30, 40};
    const std::array<uint8_t, 3> status {0, 64, row.status};
    const std::array<uint8_t, 3> red {0, 1, row.second.red};
    const std::array<uint8_t, 3> green {0, 2, row.second.green};
    const std::array<uint8_t, 3> blue {0, 3, row.second.blue};
    const auto lines = LinesOfView({x, y, status, red, green, blue}, row.colours);
    std::vector<Rgb> colours;
    for (const PreviewLine& line : lines) {
        EXPECT_EQ(line.x1, 10);
        EXPECT_EQ(line.y2, 40);
        colours.push_back(line.colour);
    }
    EXPECT_EQ(colours, row.expected);

    // Every move the lines leave out is a dark one, the first point's own among them.
    const auto dark = DarkMovesOfView({x, y, status, red, green, blue}, row.colours);
    std::vector<PreviewLine> expectedDark {{10, 30, 10, 30, kDarkMoveGrey}};
    if (row.expected.empty())
        expectedDark.push_back({10, 30, 20, 40, kDarkMoveGrey});
    EXPECT_EQ(dark, expectedDark);
}

INSTANTIATE_TEST_SUITE_P(Rules, LineColour,
    ::testing::Values(
        ColourCase {"laser_colour", LineColours::Laser, {200, 100, 50}, 0, {{200, 100, 50}}},
        ColourCase {"last_point_bit_is_drawn", LineColours::Laser, {9, 8, 7}, 128, {{9, 8, 7}}},
        ColourCase {"black_is_dark", LineColours::Laser, {0, 0, 0}, 0, {}},
        ColourCase {"blanked_is_dark", LineColours::Laser, {200, 100, 50}, 192, {}},
        ColourCase {"green_whatever_the_colour", LineColours::Green, {200, 100, 50}, 0, {kGreen}},
        ColourCase {"green_also_for_black", LineColours::Green, {0, 0, 0}, 32, {kGreen}}),
    [](const ::testing::TestParamInfo<ColourCase>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace orbivane
