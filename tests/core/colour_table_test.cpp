#include <gtest/gtest.h>

#include "commands/fix_command.h"
#include "commands/preview_command.h"
#include "commands/save_command.h"
#include "ilda/conformance.h"
#include "ilda/finding_groups.h"
#include "support/output_sections.h"
#include "support/tool_fixture.h"

namespace orbivane {
namespace {

using testing::IldaBytes;
using testing::Sections;
using testing::Shown;

// The points of the frame with a colour table, each its own colour and blanking.
struct TablePoint {
    uint8_t x, y, z, status;
    IldaBytes::Colour colour;
};

const TablePoint kPoints[] = {
    {0x10, 0x20, 0x30, 0, {200, 10, 20}},
    {0x90, 0xA0, 0x40, 64, {0, 255, 0}},
    {0x7F, 0x01, 0xF0, 128, {1, 2, 3}},
};

struct TableCase {
    const char* name;
    uint8_t indexedCode;  // 0 or 1
    bool first;  // whether the colour table is the file's first section
};

void PrintTo(const TableCase& row, std::ostream* out)
{
    *out << row.name;
}

// An indexed frame and a palette before the frame of the colour table, unless it comes first;
// its frame's colour indices lie past the palette, as the table's colours take their place.
IldaBytes WithColourTable(const TableCase& row)
{
    IldaBytes bytes;
    const uint16_t total = row.first ? 1 : 2;
    if (!row.first)
        bytes.Palette(2).Header(0, 1, 0, 2).Point3D(5, 6, 7, 128, 1);
    std::vector<IldaBytes::Colour> colours;
    for (const TablePoint& point : kPoints)
        colours.push_back(point.colour);
    bytes.ColourTable(colours).Header(row.indexedCode, 3, total - 1, total);
    for (const TablePoint& point : kPoints) {
        if (row.indexedCode == 0)
            bytes.Point3D(point.x, point.y, point.z, point.status, 200);
        else
            bytes.Point2D(point.x, point.y, point.status, 200);
    }
    return bytes.EndSection();
}

// The same file with the frame as one section of true colour (format 4 or 5).
IldaBytes AsTrueColour(const TableCase& row)
{
    IldaBytes bytes;
    const uint16_t total = row.first ? 1 : 2;
    if (!row.first)
        bytes.Palette(2).Header(0, 1, 0, 2).Point3D(5, 6, 7, 128, 1);
    bytes.Header(static_cast<uint8_t>(row.indexedCode + 4), 3, total - 1, total);
    for (const TablePoint& point : kPoints) {
        const auto& [red, green, blue] = point.colour;
        if (row.indexedCode == 0)
            bytes.Point3DTrueColour(point.x, point.y, point.z, point.status, blue, green, red);
        else
            bytes.Point2DTrueColour(point.x, point.y, point.status, blue, green, red);
    }
    return bytes.EndSection();
}

class ColourTable : public testing::ToolFixture, public ::testing::WithParamInterface<TableCase> {
protected:
    // The file at path loaded by a tool just started; what it then shows.
    FrameStore Loaded(const std::string& path)
    {
        state = std::make_unique<ToolState>(window);
        EXPECT_TRUE(Open(path));
        EXPECT_TRUE(window.messages.empty());
        return state->store;
    }

    // The bytes of a save of the loaded file.
    std::vector<uint8_t> Saved(uint8_t source, const std::string& name)
    {
        state->settings.SourceMode = source;
        state->settings.FrameCount = 10;
        window.saveAnswers.push_back(PathOf(name));
        EXPECT_EQ(SaveCommand(*state), SaveResult::Written);
        return testing::ReadAll(PathOf(name));
    }

    // The lines of the sequence preview's last view, in the laser's colours.
    std::vector<PreviewLine> PreviewedSequence()
    {
        state->settings.SourceMode = kSequence;
        window.Click(Control::cmdPreview, [this] { ClickPreview(*state); });
        return window.laserPicture;
    }

    static std::vector<std::string> CheckLines(const std::string& path)
    {
        FindingGroups groups;
        InputFile input(path);
        CheckConformance(input, [&](const Finding& finding) { groups.Add(finding); });
        return groups.Lines();
    }

    FixOutcome Fixed(const std::string& path, const std::string& name)
    {
        state->settings.InputPath = path;
        window.saveAnswers.push_back(PathOf(name));
        return FixCommand(*state);
    }
};

void ExpectSameFrame(const FrameStore& read, const FrameStore& expected)
{
    EXPECT_EQ(read.PointCount, expected.PointCount);
    EXPECT_EQ(read.TrueColour, expected.TrueColour);
    EXPECT_EQ(read.FramePalette, expected.FramePalette);
    EXPECT_EQ(read.PointX, expected.PointX);
    EXPECT_EQ(read.PointY, expected.PointY);
    EXPECT_EQ(read.PointZ, expected.PointZ);
    EXPECT_EQ(read.FullX, expected.FullX);
    EXPECT_EQ(read.FullY, expected.FullY);
    EXPECT_EQ(read.FullZ, expected.FullZ);
    EXPECT_EQ(read.PointStatus, expected.PointStatus);
    EXPECT_EQ(read.PointColor, expected.PointColor);
    EXPECT_EQ(read.PointRed, expected.PointRed);
    EXPECT_EQ(read.PointGreen, expected.PointGreen);
    EXPECT_EQ(read.PointBlue, expected.PointBlue);
}

// The colour table and its frame are one frame of true colour: read, shown, turned and
// written as the same frame of format 4 or 5 is, in ILDA and in a GIF.
TEST_P(ColourTable, AndItsFrameAreReadShownAndExportedAsOneTrueColourFrame)
{
    const TableCase& row = GetParam();
    const std::string table = Write("table.ild", WithColourTable(row));
    const std::string same = Write("true-colour.ild", AsTrueColour(row));

    const FrameStore read = Loaded(table);
    EXPECT_EQ(state->loadedFrames, row.first ? 1 : 2);
    EXPECT_TRUE(read.TrueColour);
    EXPECT_EQ((Rgb {read.PointRed[3], read.PointGreen[3], read.PointBlue[3]}), (Rgb {1, 2, 3}));
    const auto shown = window.laserPicture;
    const auto lastFrame = Saved(kLastFrame, "last.ild");
    const auto sequence = Saved(kSequence, "sequence.ild");
    const auto gif = Saved(kSequence, "sequence.gif");
    const auto previewed = PreviewedSequence();

    ExpectSameFrame(read, Loaded(same));
    EXPECT_EQ(window.laserPicture, shown);
    EXPECT_FALSE(shown.empty());
    EXPECT_EQ(Saved(kLastFrame, "last-same.ild"), lastFrame);
    EXPECT_EQ(Sections(lastFrame).at(0).formatCode, 4);
    EXPECT_EQ(Saved(kSequence, "sequence-same.ild"), sequence);
    EXPECT_EQ(Saved(kSequence, "sequence-same.gif"), gif);
    EXPECT_EQ(PreviewedSequence(), previewed);
}

// The check warns of the table; the repair writes the frame as that section of true colour,
// which conforms.
TEST_P(ColourTable, IsAWarningAndTheRepairWritesItsFrameInTrueColour)
{
    const TableCase& row = GetParam();
    const std::string table = Write("table.ild", WithColourTable(row));
    EXPECT_EQ(CheckLines(table),
        std::vector<std::string> {"frame " + std::string(row.first ? "1" : "2") +
            ": its colours come from a colour table (format 3) before it, a section outside the "
            "format's codes 0, 1, 2, 4 and 5, which most players refuse (warning)"});
    const FixOutcome fix = Fixed(table, "fixed.ild");
    ASSERT_EQ(fix.result, SaveResult::Written);
    EXPECT_EQ(testing::ReadAll(PathOf("fixed.ild")), AsTrueColour(row).Data());
    EXPECT_EQ(fix.mends.Lines(),
        std::vector<std::string> {"wrote 1 frame and the colour table (format 3) before it as one "
                                  "true-colour frame (format 4 or 5)"});
    EXPECT_EQ(CheckLines(PathOf("fixed.ild")), std::vector<std::string> {});
}

INSTANTIATE_TEST_SUITE_P(Frames, ColourTable,
    ::testing::Values(TableCase {"3D", 0, false}, TableCase {"2D", 1, false},
        TableCase {"first_section", 1, true}),
    [](const ::testing::TestParamInfo<TableCase>& row) { return std::string(row.param.name); });

// The number and total of the last section built, one of `colours` colours, where the
// builder writes 0.
IldaBytes& Numbered(IldaBytes& bytes, size_t colours, uint8_t number, uint8_t total)
{
    const size_t header = bytes.Data().size() - 3 * colours - 32;
    return bytes.Set(header + 27, number).Set(header + 29, total);
}

// Laid out as a public file of another program: a format 1 frame of 511 points, a palette of
// 256 colours, a format 0 frame of 702 points, another palette, a colour table of 3120
// colours and a format 1 frame of 3120 points, the end section; each header numbers its
// section among all six, of a total of 6.
IldaBytes PublicFileLayout()
{
    IldaBytes bytes;
    bytes.Header(1, 511, 0, 6);
    for (int j = 1; j <= 511; ++j)
        bytes.Point2D(static_cast<uint8_t>(j), static_cast<uint8_t>(j * 3), j == 511 ? 128 : 0,
            static_cast<uint8_t>(j % 64));
    Numbered(bytes.Palette(256), 256, 1, 6).Header(0, 702, 2, 6);
    for (int j = 1; j <= 702; ++j)
        bytes.Point3D(static_cast<uint8_t>(j), static_cast<uint8_t>(j * 5),
            static_cast<uint8_t>(j * 7), j == 702 ? 128 : (j % 9 == 0 ? 64 : 0),
            static_cast<uint8_t>(j));
    Numbered(bytes.Palette(256), 256, 3, 6);
    std::vector<IldaBytes::Colour> colours;
    for (int j = 1; j <= 3120; ++j)
        colours.push_back(
            {static_cast<uint8_t>(j), static_cast<uint8_t>(j >> 4), static_cast<uint8_t>(255 - j)});
    Numbered(bytes.ColourTable(colours), colours.size(), 4, 6).Header(1, 3120, 5, 6);
    for (int j = 1; j <= 3120; ++j)
        bytes.Point2D(static_cast<uint8_t>(j * 11), static_cast<uint8_t>(j * 13),
            j == 3120 ? 128 : (j % 5 == 0 ? 64 : 0), 0);
    return bytes.EndSection();
}

TEST_F(ColourTable, AFileLaidOutAsAPublicOneOpensExportsChecksAndIsRepaired)
{
    const std::string path = Write("public-layout.ild", PublicFileLayout());
    ASSERT_TRUE(Open(path));
    EXPECT_EQ(window.captions[Shown::Label9], (std::vector<std::string> {"1", "2", "3"}));
    EXPECT_EQ(state->store.PointCount, 3120);
    EXPECT_TRUE(state->store.TrueColour);
    EXPECT_EQ((Rgb {state->store.PointRed[3120], state->store.PointGreen[3120],
                  state->store.PointBlue[3120]}),
        (Rgb {3120 % 256, 3120 >> 4 & 255, (255 - 3120) & 255}));

    std::vector<int> codes;
    for (const testing::Section& section : Sections(Saved(kSequence, "sequence.ild")))
        codes.push_back(section.formatCode);
    EXPECT_EQ(codes, (std::vector<int> {0, 2, 0, 2, 4, 0}));

    EXPECT_EQ(CheckLines(path),
        (std::vector<std::string> {
            "palettes 1 to 2: their frame-total bytes are not 0 (they give 6) (warning)",
            "frames 2 to 3: their frame numbers do not count 0, 1, 2, ... (frame 2 has 2, not 1) "
            "(warning)",
            "frame 3: its colours come from a colour table (format 3) before it, a section "
            "outside the format's codes 0, 1, 2, 4 and 5, which most players refuse (warning)",
            "frames 1 to 3: the headers give a frame total of 6, but the file holds 3 frames "
            "(warning)"}));

    const FixOutcome fix = Fixed(path, "public-layout-fixed.ild");
    ASSERT_EQ(fix.result, SaveResult::Written);
    EXPECT_EQ(fix.mends.Lines(),
        (std::vector<std::string> {"wrote 1 frame and the colour table (format 3) before it as "
                                   "one true-colour frame (format 4 or 5)",
            "renumbered 2 frames, so that the frames count 0, 1, 2, ...",
            "wrote the number of frames as the total of 3 headers",
            "zeroed the frame-total bytes of 2 palettes"}));
    EXPECT_EQ(CheckLines(PathOf("public-layout-fixed.ild")), std::vector<std::string> {});
    const FrameStore table = state->store;
    ASSERT_TRUE(Open(PathOf("public-layout-fixed.ild")));
    EXPECT_EQ(state->loadedFrames, 3);
    ExpectSameFrame(state->store, table);
}

}  // namespace
}  // namespace orbivane
