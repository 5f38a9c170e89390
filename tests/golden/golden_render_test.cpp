// Whole output files of orbivane-render for the committed examples, pinned by size and by an
// FNV-1a 64 checksum recorded once from a trusted build. Any change to the angle steps, the
// cosines, the rounding or the record layout shows up here, even where the finer tests
// compute their expectations the way the program does.
//
// When a change of output is intended, run the row's command by hand, check the new file,
// and record its size and checksum here. The GIF rows depend on the drawing, quantising and
// encoding libraries as well, as Debian 12 ships them.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/child_program.h"

namespace {

struct Checksum {
    uintmax_t size = 0;
    uint64_t fnv = 0;

    bool operator==(const Checksum&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Checksum& sum)
{
    char hex[19];
    std::snprintf(hex, sizeof hex, "0x%016llx", static_cast<unsigned long long>(sum.fnv));
    return out << sum.size << " bytes, FNV-1a 64 " << hex;
}

Checksum ChecksumOf(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes {std::istreambuf_iterator<char>(in), {}};
    uint64_t hash = 0xcbf29ce484222325u;
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3u;
    }
    return {bytes.size(), hash};
}

struct GoldenRender {
    const char* name;
    const char* example;
    std::vector<std::string> options;
    Checksum expected;
    const char* suffix = ".ild";  // of the output, which decides what is written
};

void PrintTo(const GoldenRender& row, std::ostream* out)
{
    *out << row.name;
}

class GoldenRenderTest : public ::testing::TestWithParam<GoldenRender> {
protected:
    void SetUp() override
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "orbivane-golden-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr) << pattern << ": " << std::strerror(errno);
        folder = pattern;
    }

    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    std::filesystem::path folder;
};

TEST_P(GoldenRenderTest, WritesTheRecordedBytes)
{
    const GoldenRender& row = GetParam();
    const std::filesystem::path output = folder / (std::string(row.name) + row.suffix);
    std::vector<std::string> arguments {ORBIVANE_RENDER};
    arguments.insert(arguments.end(), row.options.begin(), row.options.end());
    arguments.push_back(std::string(ORBIVANE_EXAMPLES) + "/" + row.example + ".ild");
    arguments.push_back(output.string());

    const orbivane::testing::ChildResult run = orbivane::testing::RunProgram(arguments);
    ASSERT_EQ(run.exitCode, 0) << run.standardError;
    EXPECT_EQ(ChecksumOf(output), row.expected);
}

// The defaults (right, last frame, 200 frames, one revolution); steps of angle that are not
// whole degrees, in every direction; sequences, whose step comes from the input's length or
// the range's; a chosen frame; turns in the picture's plane and about the picture's centre,
// at 8 bits and at full resolution.
INSTANTIATE_TEST_SUITE_P(Examples, GoldenRenderTest,
    ::testing::Values(GoldenRender {"cube_default", "cube", {}, {94432, 0x2f08c31aad9490f3}},
        GoldenRender {"double_helix_default", "double-helix", {}, {267232, 0x91afcf3c72895633}},
        GoldenRender {"pulsing_star_default", "pulsing-star", {}, {84832, 0x08ab1892b5e53ea9}},
        GoldenRender {"cube_left_70_1", "cube",
            {"--direction", "left", "--frames", "70", "--revolutions", "1"},
            {33072, 0x975dff2f06e63a0c}},
        GoldenRender {"cube_down_30_7", "cube",
            {"--direction", "down", "--frames", "30", "--revolutions", "7"},
            {14192, 0x82bcf0bfc536a1a0}},
        GoldenRender {"cube_up_990_13", "cube",
            {"--direction", "up", "--frames", "990", "--revolutions", "13"},
            {467312, 0x60b9e11ce30531c1}},
        GoldenRender {"double_helix_left_70_1", "double-helix",
            {"--direction", "left", "--frames", "70", "--revolutions", "1"},
            {93552, 0xd927bfde0223cf3e}},
        GoldenRender {"double_helix_up_30_7", "double-helix",
            {"--direction", "up", "--frames", "30", "--revolutions", "7"},
            {40112, 0x9dfe06d2100ff59a}},
        GoldenRender {"pulsing_star_down_990_13", "pulsing-star",
            {"--direction", "down", "--frames", "990", "--revolutions", "13"},
            {419792, 0xf9fde39dc9390b72}},
        GoldenRender {"double_helix_sequence_1", "double-helix",
            {"--source", "sequence", "--revolutions", "1"}, {16064, 0x93d977c11d51017a}},
        GoldenRender {"double_helix_sequence_5", "double-helix",
            {"--source", "sequence", "--direction", "down", "--revolutions", "5"},
            {16064, 0x233bff9b6ef2c9b1}},
        GoldenRender {"pulsing_star_sequence_1", "pulsing-star",
            {"--source", "sequence", "--direction", "left", "--revolutions", "1"},
            {16992, 0xc6fab3d29b183cf3}},
        GoldenRender {"pulsing_star_sequence_5", "pulsing-star",
            {"--source", "sequence", "--direction", "up", "--revolutions", "5"},
            {16992, 0x1b199e783fe1c9bf}},
        GoldenRender {"cube_clockwise_40", "cube", {"--direction", "clockwise", "--frames", "40"},
            {18912, 0xc73e267535bdc357}},
        GoldenRender {"pulsing_star_anticlockwise_picture_30", "pulsing-star",
            {"--direction", "anticlockwise", "--pivot", "picture", "--frames", "30"},
            {12752, 0x200b21359d7eb123}},
        GoldenRender {"pulsing_star_right_picture_50", "pulsing-star",
            {"--pivot", "picture", "--frames", "50"}, {21232, 0x2a5a70edcf964587}},
        GoldenRender {"double_helix_frame_5_up_picture_20", "double-helix",
            {"--frame", "5", "--direction", "up", "--pivot", "picture", "--frames", "20"},
            {26752, 0x4b4984752d9a1345}},
        GoldenRender {"double_helix_sequence_4_to_9_2", "double-helix",
            {"--source", "sequence", "--from", "4", "--to", "9", "--revolutions", "2"},
            {16064, 0x80b978b0afaabcd6}},
        GoldenRender {"pulsing_star_sequence_clockwise_picture", "pulsing-star",
            {"--source", "sequence", "--pivot", "picture", "--direction", "clockwise"},
            {16992, 0xf1527db6a37f9954}},
        GoldenRender {"pulsing_star_full_left_picture_20", "pulsing-star",
            {"--full-resolution", "--pivot", "picture", "--direction", "left", "--frames", "20"},
            {8512, 0x91eeaff70208a733}},
        GoldenRender {"double_helix_sequence_full_anticlockwise_3_to_10_picture", "double-helix",
            {"--source", "sequence", "--full-resolution", "--direction", "anticlockwise", "--from",
                "3", "--to", "10", "--pivot", "picture"},
            {16064, 0x4516d9891fb07af3}},
        // Animated GIFs: the README's picture, and a true-colour turn at full resolution
        // with a stretch of black points, small and slow.
        GoldenRender {"cube_up_gif", "cube",
            {"--direction", "up", "--frames", "60", "--size", "300", "--fps", "20"},
            {213392, 0xebeedf5528405a5e}, ".gif"},
        GoldenRender {"rainbow_knot_left_full_gif", "rainbow-knot",
            {"--direction", "left", "--frames", "40", "--full-resolution", "--size", "128", "--fps",
                "12"},
            {78391, 0x10c876dc655ef4df}, ".gif"}),
    [](const ::testing::TestParamInfo<GoldenRender>& row) { return std::string(row.param.name); });

}  // namespace
