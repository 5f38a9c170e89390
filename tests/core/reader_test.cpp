/*
 * Builds ILDA files byte by byte and runs them through the tool's load path, then checks the frame
 * store, captions, drawn lines, control states and messages. Most tests call Load or Open and look
 * at what the window shows; a few open the input file themselves and step a SectionWalk through
 * it, frame by frame, to see the store between frames. FailedLoad first loads a good file and then
 * demands that a refused one changes nothing. The parameterised suites pair a named file with the
 * result it must give. Points in the store count from 1.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <tuple>

#include "commands/load.h"
#include "support/tool_fixture.h"
#include "tool/input_walk.h"

namespace orbivane {
namespace {

using testing::IldaBytes;
using testing::Line;
using testing::Shown;
using testing::ToolFixture;

// The high byte that reads as the given offset value.
uint8_t HighByteFor(int offset)
{
    // The result turns back into the same offset for 1 to 254: 200 gives byte 73 and 10 gives byte
    // 137. Offsets 0 and 255 do not survive, since they give 127 and 128, which read as 254 and 1.
    return static_cast<uint8_t>(offset >= 127 ? offset - 127 : offset + 127);
}

// Takes the offsets expected in the store, not raw bytes, so a test can write and compare the same
// numbers. Z is fixed at 200 and the colour index at 7. It returns the builder so that calls can
// be chained.
IldaBytes& AddPoint(IldaBytes& bytes, int x, int y, uint8_t status = 0)
{
    return bytes.Point3D(HighByteFor(x), HighByteFor(y), HighByteFor(200), status, 7);
}

// Starts with no file loaded, which the test of a failed first load depends on.
class Reader : public ToolFixture { };

// The store and picture must come from frame 2 alone, while the counter shows that frame 1 was
// passed on the way.
TEST_F(Reader, WalksEveryFrameAndDrawsTheLastFromItsOwnFirstPoint)
{
    IldaBytes bytes;
    bytes.Header(0, 2, 0, 2);
    AddPoint(bytes, 10, 20);
    AddPoint(bytes, 30, 40);
    bytes.Header(0, 3, 1, 2);
    AddPoint(bytes, 100, 110);
    // Blanking still moves the pen: the next line starts here, at screen (122, 127), and not at
    // the frame's first point.
    AddPoint(bytes, 120, 130, 64);  // blanked: no line into it
    AddPoint(bytes, 140, 150, 128);  // last point bit alone still draws
    bytes.EndSection();

    ASSERT_TRUE(Load("two.ild", bytes));

    // The fixture keeps each caption that was set, so this checks the counter's whole run and not
    // just its final value.
    EXPECT_EQ(window.captions[Shown::Label9], (std::vector<std::string> {"1", "2"}));
    EXPECT_EQ(state->store.PointCount, 3);
    EXPECT_EQ(state->store.PointX[1], 100);
    EXPECT_EQ(state->store.PointY[3], 150);
    EXPECT_EQ(state->store.PointZ[2], 200);
    EXPECT_EQ(state->store.PointStatus[3], 128);
    EXPECT_EQ(state->store.PointColor[1], 7);
    // Screen point (X + 2, 257 - Y); the pen starts at the frame's first point.
    EXPECT_EQ(window.picture, (std::vector<Line> {{102, 147, 102, 147}, {122, 127, 142, 107}}));
    EXPECT_TRUE(window.IsEnabled(Control::cmdPreview));
    EXPECT_TRUE(window.IsEnabled(Control::cmdSave));
    EXPECT_EQ(window.Caption(Shown::Label1), PathOf("two.ild"));
    EXPECT_FALSE(state->files.IsOpen(FileTable::kInput));
}

// No line comes from the corner of the area, from the file loaded before, or from a frame
// before the last, however many palettes stand between.
TEST_F(Reader, ThePenStartsAtTheLastFramesFirstPoint)
{
    // Leaves the pen at (30, 40), screen (32, 217). If that position outlived the load, the next
    // picture would hold a line from there.
    IldaBytes earlier;
    earlier.Header(0, 1, 0, 1);
    ASSERT_TRUE(Load("earlier.ild", AddPoint(earlier, 30, 40)));
    IldaBytes bytes;
    bytes.Palette(2).Header(0, 1, 0, 1);
    ASSERT_TRUE(Load("palette-first.ild", AddPoint(bytes, 1, 1)));
    // A frame of one point is drawn as a line of no length: (1, 1) becomes (3, 256) at both ends.
    EXPECT_EQ(window.picture, (std::vector<Line> {{3, 256, 3, 256}}));

    IldaBytes gap;
    gap.Header(0, 1, 0, 2);
    // Two palettes in a row stand between the frames, so the pen has to be reset at the last frame
    // and not merely after the first palette.
    AddPoint(gap, 10, 20).Palette(3).Palette(1).Header(0, 1, 1, 2);
    ASSERT_TRUE(Load("gap.ild", AddPoint(gap, 1, 1)));
    EXPECT_EQ(window.picture, (std::vector<Line> {{3, 256, 3, 256}}));
}

// Files of three frames, frame k a point whose X high byte is k, told apart by how their
// sections end and what their headers say.
struct FramesCase {
    const char* name;
    // Built when the suite is instantiated and copied into the row, so a case does not depend on
    // any fixture state.
    IldaBytes bytes;
};

// GoogleTest finds this by argument lookup and prints the name; without it a failure would dump
// the raw bytes of the row.
void PrintTo(const FramesCase& row, std::ostream* out)
{
    *out << row.name;
}

// Frame k of three, under the given header total and signature.
IldaBytes& FrameOfThree(IldaBytes& bytes, int k, uint16_t total, const char* signature = "ILDA")
{
    // The header is written by hand so that the signature can vary: 4 bytes of signature, 4 ending
    // in format 0, and 16 for the two names.
    bytes.Text(signature).Bytes({0, 0, 0, 0}).Text("frame   fixture ");
    bytes.Bytes({0, 1, 0, static_cast<uint8_t>(k - 1)});
    // The total is big-endian, so 9 is written as 0, 9. With the two bytes after it the header
    // reaches its 32 bytes.
    bytes.Bytes({static_cast<uint8_t>(total >> 8), static_cast<uint8_t>(total & 0xFF), 0, 0});
    // The frame number is the X high byte, which lets a test tell from PointX[1] which frame is in
    // the store. Only frame 3 carries the last point bit.
    return bytes.Point3D(static_cast<uint8_t>(k), 0x40, 0x40, k == 3 ? 128 : 0, 7);
}

// The total goes into each of the three headers and may disagree with the count of frames. Without
// the end section the file stops right after the third record.
IldaBytes ThreeFrames(uint16_t total, bool endSection = true)
{
    IldaBytes bytes;
    for (int k = 1; k <= 3; ++k)
        FrameOfThree(bytes, k, total);
    return endSection ? bytes.EndSection() : bytes;
}

// Joins the tool fixture to a parameter, so each row runs against a newly set up tool.
class FramesAsTheyAre : public Reader, public ::testing::WithParamInterface<FramesCase> { };

// The frames are the sections, whatever the totals say: the counter, the last frame and every
// frame chosen follow them.
TEST_P(FramesAsTheyAre, AreCountedFromTheSections)
{
    ASSERT_TRUE(Load(std::string(GetParam().name) + ".ild", GetParam().bytes));
    EXPECT_TRUE(window.messages.empty());
    EXPECT_EQ(window.captions[Shown::Label9], (std::vector<std::string> {"1", "2", "3"}));
    EXPECT_EQ(state->loadedFrames, 3);
    EXPECT_EQ(state->settings.Frame, 3);
    // The last frame is the one left in the store: byte 3 reads as 130.
    EXPECT_EQ(state->store.PointX[1], ConvertValue(3));
    EXPECT_FALSE(window.picture.empty());
    // Choosing goes back to frame 1 after the load ended on frame 3, so frames must be reachable
    // in either direction.
    for (int32_t k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        ASSERT_TRUE(ChooseFrameCommand(*state, k));
        EXPECT_EQ(state->store.PointX[1], ConvertValue(static_cast<uint8_t>(k)));
    }
    // A number past the last section is refused, even where the header total was 4 or 9, and the
    // counter stays at the frame chosen before it.
    EXPECT_FALSE(ChooseFrameCommand(*state, 4));
    EXPECT_EQ(window.Caption(Shown::Label9), "3");
}

INSTANTIATE_TEST_SUITE_P(Totals, FramesAsTheyAre,
    ::testing::Values(FramesCase {"right", ThreeFrames(3)},
        FramesCase {"one_too_high", ThreeFrames(4)}, FramesCase {"one_too_low", ThreeFrames(2)},
        FramesCase {"zero", ThreeFrames(0)},
        FramesCase {"larger_without_end_section", ThreeFrames(9, false)},
        FramesCase {"palettes_between_and_bytes_after_the_end",
            [] {
                IldaBytes bytes;
                bytes.Palette(2);
                FrameOfThree(bytes, 1, 3).Palette(3);
                FrameOfThree(bytes, 2, 3);
                FrameOfThree(bytes, 3, 3).EndSection();
                // The end section closes the file: this complete fourth frame and the loose bytes
                // behind it must not be counted.
                return FrameOfThree(bytes, 4, 3).Bytes({1, 2, 3});
            }()},
        FramesCase {"a_header_without_the_signature_after_them",
            [] {
                IldaBytes bytes = ThreeFrames(3, false);
                // The first header has the signature, so a later header without it ends the frames
                // instead of adding a fourth.
                return FrameOfThree(bytes, 4, 3, "ilda");
            }()},
        FramesCase {"bytes_after_them_without_an_end_section",
            ThreeFrames(1, false).Bytes({0, 0, 0})},
        FramesCase {"without_the_signature_or_an_end_section",
            [] {
                IldaBytes bytes;
                // When the first header already lacks the signature, later headers without it are
                // accepted as frames too.
                for (int k = 1; k <= 3; ++k)
                    FrameOfThree(bytes, k, 3, "ilda");
                return bytes;
            }()},
        FramesCase {"without_the_signature_to_its_end_section",
            [] {
                IldaBytes bytes;
                for (int k = 1; k <= 3; ++k)
                    FrameOfThree(bytes, k, 1, "ilda");
                // The end section still ends a file of this kind, and the frame behind it is left
                // out of the count.
                return bytes.EndSection().Header(0, 1, 3, 3).Point3D(9, 9, 9);
            }()}),
    [](const ::testing::TestParamInfo<FramesCase>& row) { return std::string(row.param.name); });

// Reads the frames one at a time, because the store is reused and not cleared between them. Code
// that reads the store has to stop at PointCount.
TEST_F(Reader, AShorterFrameLeavesTheLongerFramesTailInTheStore)
{
    IldaBytes bytes;
    bytes.Header(0, 9, 0, 2);
    for (int i = 1; i <= 9; ++i)
        AddPoint(bytes, i, i);
    bytes.Header(0, 5, 1, 2);
    for (int i = 1; i <= 5; ++i)
        AddPoint(bytes, 100 + i, 100 + i);
    // OpenInputFile is handed the state and no path, so the path must be in the settings before
    // the call.
    state->settings.InputPath = Write("tail.ild", bytes);
    const auto header = OpenInputFile(*state);
    ASSERT_TRUE(header);
    // The same walk is passed to both reads; it carries the place reached in the file from frame 1
    // to frame 2.
    SectionWalk walk;
    ReadFrameOfWalk(
        *state, 1, FrameTable {}, walk, [] {}, [](int32_t) {});
    // Positions count from 1: a 32-byte header and nine 8-byte records put the next section at
    // 105.
    EXPECT_EQ(walk.position, 1 + 32 + 9 * 8);
    ReadFrameOfWalk(
        *state, 2, FrameTable {}, walk, [] {}, [](int32_t) {});
    EXPECT_EQ(state->store.PointCount, 5);
    EXPECT_EQ(state->store.PointX[5], 105);
    // Slots 6 to 9 still hold frame 1's values, as frame 2 wrote just slots 1 to 5.
    EXPECT_EQ(state->store.PointX[6], 6);
    EXPECT_EQ(state->store.PointX[9], 9);
    // The test opened the file itself and bypassed the load command, so it also has to close it.
    state->files.CloseInput(FileTable::kInput);
}

// The header's count of 32767 is acceptable as a number; it is the arrays that end at 32000, so
// the failure comes while points are being stored.
TEST_F(Reader, StopsAtPoint32001AfterStoring32000)
{
    state->settings.InputPath = Write("huge.ild", IldaBytes().OverfullSection(0x7FFF, 0, 1));
    const auto header = OpenInputFile(*state);
    ASSERT_TRUE(header);
    SectionWalk walk;
    EXPECT_THROW(ReadFrameOfWalk(
                     *state, 1, FrameTable {}, walk, [] {}, [](int32_t) {}),
        IndexOutOfRange);
    // The count covers the points stored before the throw, not the number the header promised.
    EXPECT_EQ(state->store.PointCount, 32000);
    // The section's X high bytes follow the point number modulo 256: 31999 leaves 255, read as
    // 128, and 32000 leaves 0, read as 127.
    EXPECT_EQ(state->store.PointX[31999], ConvertValue(31999 % 256));
    EXPECT_EQ(state->store.PointX[32000], ConvertValue(32000 % 256));
    state->files.CloseInput(FileTable::kInput);
}

TEST_F(Reader, FramesOfExactly32000PointsLoadBeforeAndAsTheLast)
{
    IldaBytes bytes;
    for (uint16_t frame = 0; frame < 2; ++frame) {
        bytes.Header(0, 32000, frame, 2);
        // Adding the frame number shifts the second frame by one, so the two can be told apart:
        // PointX[1] is 2 in the first and 3 in the second. The modulus keeps offsets within 1 to
        // 254.
        for (int j = 1; j <= 32000; ++j)
            AddPoint(bytes, 1 + (j + frame) % 254, 10);
    }
    ASSERT_TRUE(Load("full.ild", bytes));
    EXPECT_TRUE(window.messages.empty());
    EXPECT_EQ(state->store.PointCount, 32000);
    EXPECT_EQ(state->store.PointX[1], 1 + 2 % 254);
    // 32001 % 254 is 251, so the last slot must hold 252.
    EXPECT_EQ(state->store.PointX[32000], 1 + 32001 % 254);
}

// A good load followed by one that fails must leave the window exactly as the good one did.
class FailedLoad : public Reader {
protected:
    // The good load must raise no message, because the tests count messages from here on. A failed
    // ASSERT in SetUp makes GoogleTest skip the test body.
    void SetUp() override
    {
        Reader::SetUp();
        IldaBytes good;
        good.Header(0, 2, 0, 1);
        AddPoint(good, 10, 20);
        AddPoint(good, 30, 40);
        goodPath = Write("good.ild", good);
        ASSERT_TRUE(Open(goodPath));
        picture = window.picture;
        // A full copy taken before the bad file is tried; comparing with the live store would
        // prove nothing.
        store = std::make_unique<FrameStore>(state->store);
    }

    // Can be called repeatedly within a test, as it changes nothing itself.
    void ExpectUnchanged()
    {
        EXPECT_EQ(state->settings.InputPath, goodPath);
        EXPECT_EQ(window.Caption(Shown::Label1), goodPath);
        EXPECT_EQ(window.Caption(Shown::Label9), "1");
        EXPECT_EQ(window.picture, picture);
        EXPECT_EQ(state->store.PointCount, 2);
        // The whole arrays are compared, so a value left in a slot beyond the two loaded points is
        // noticed too.
        EXPECT_EQ(state->store.PointX, store->PointX);
        EXPECT_EQ(state->store.PointStatus, store->PointStatus);
        EXPECT_TRUE(window.IsEnabled(Control::cmdOpen));
        EXPECT_TRUE(window.IsEnabled(Control::cmdPreview));
        EXPECT_TRUE(window.IsEnabled(Control::cmdSave));
        // A refused file must not stay open, or its file number would still be taken at the next
        // load.
        EXPECT_FALSE(state->files.IsOpen(FileTable::kInput));
    }

    std::string goodPath;
    std::vector<Line> picture;
    std::unique_ptr<FrameStore> store;
};

// One file that must be refused. The reason is matched as part of the message, which also has to
// name the path.
struct BadFile {
    const char* name;
    IldaBytes bytes;
    const char* reason;  // what the message must say
};

void PrintTo(const BadFile& row, std::ostream* out)
{
    *out << row.name;
}

IldaBytes PointCountTooLarge()
{
    IldaBytes bytes;
    bytes.Header(0, 1, 0, 2).Point3D(1, 1, 1);
    // 0x8000 is 32768, the first count that does not fit a signed 16-bit number. No records
    // follow, since the header alone is enough to refuse it.
    return bytes.Header(0, 0x8000, 1, 2);
}

IldaBytes TooManyFrames()
{
    IldaBytes bytes;
    // The loop writes frames 0 to 32767, which makes 32768 of them, while the headers say 32767.
    // The refusal therefore has to come from counting sections.
    for (int frame = 0; frame <= 32767; ++frame)
        bytes.Header(0, 1, static_cast<uint16_t>(frame), 32767).Point3D(1, 1, 1);
    return bytes;
}

IldaBytes TooManyPoints()
{
    // 0x7FFF is the largest count below the 32768 refusal, so this reaches the separate limit of
    // 32000 points.
    return IldaBytes().OverfullSection(0x7FFF, 0, 1);
}

IldaBytes TooManyPointsEarlier()
{
    // One point over the limit in a frame that is not the last: earlier frames are held to the
    // same limit although they are not shown.
    return IldaBytes().OverfullSection(32001, 0, 2).Header(0, 1, 1, 2).Point3D(1, 1, 1);
}

IldaBytes EndsEarly()
{
    IldaBytes bytes;
    bytes.Header(0, 2, 0, 3).Point3D(1, 1, 1).Point3D(2, 2, 2);
    // Frame 2 promises three records and has one. Frame 1 is complete, so the message has to name
    // frame 2.
    return bytes.Header(0, 3, 1, 3).Point3D(3, 3, 3);
}

IldaBytes HeaderCutEarlier()
{
    IldaBytes bytes;
    bytes.Header(0, 1, 0, 3).Point3D(1, 1, 1);
    // Eight bytes of a 32-byte header. They begin with the signature, so they count as a broken
    // frame and not as leftovers.
    return bytes.Text("ILDA").Bytes({0, 0, 0, 0});
}

IldaBytes TooShortForAHeader()
{
    return IldaBytes().Text("ILD");
}

IldaBytes FormatSix()
{
    return IldaBytes().Header(6, 1, 0, 1).Point3D(1, 1, 1);
}

IldaBytes PaletteOf257Colours()
{
    IldaBytes bytes;
    bytes.Header(0, 1, 0, 2).Point3D(1, 1, 1).Palette(257);
    return bytes.Header(0, 1, 1, 2).Point3D(2, 2, 2);
}

IldaBytes TableOfAnotherCount()
{
    IldaBytes bytes;
    bytes.Header(0, 1, 0, 3).Point3D(1, 1, 1).Header(1, 1, 1, 3).Point2D(2, 2);
    // A colour table gives one colour to each point of the frame after it; three colours meet a
    // frame of two points here.
    bytes.ColourTable({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    return bytes.Header(0, 2, 2, 3).Point3D(3, 3, 3).Point3D(4, 4, 4, 128).EndSection();
}

IldaBytes TableBeforeATrueColourFrame()
{
    IldaBytes bytes;
    // One colour for one point: the counts agree, so the refusal can only be about the true-colour
    // frame that follows.
    bytes.Header(0, 1, 0, 2).Point3D(1, 1, 1).ColourTable({{1, 2, 3}});
    return bytes.Header(4, 1, 1, 2).Point3DTrueColour(2, 2, 2, 128, 7, 8, 9).EndSection();
}

IldaBytes CodeSixLater()
{
    IldaBytes bytes;
    // The palette in between does not count as a frame, so the message still places the bad
    // section after frame 1.
    bytes.Header(5, 1, 0, 2).Point2DTrueColour(1, 1, 0, 7, 8, 9).Palette(2);
    return bytes.Header(6, 1, 1, 2).Point3D(2, 2, 2);
}

IldaBytes FirstPaletteOf257Colours()
{
    return IldaBytes().Palette(257).Header(0, 1, 0, 1).Point3D(1, 1, 1);
}

IldaBytes FirstPaletteCutShort()
{
    // The first palette is complete; the second needs 5 * 3 = 15 bytes and has 3. With no frame
    // read yet, the cut is reported in frame 1.
    return IldaBytes().Palette(2).Header(2, 5, 0, 0).Bytes({1, 2, 3});
}

IldaBytes PaletteCutShort()
{
    IldaBytes bytes;
    // Four colours need 12 bytes and 6 follow. The palette belongs to the frame after it, so the
    // cut is reported in frame 2.
    bytes.Header(0, 1, 0, 2).Point3D(1, 1, 1).Header(2, 4, 0, 0);
    return bytes.Bytes({1, 2, 3, 4, 5, 6});
}

class FailedLoadTable : public FailedLoad, public ::testing::WithParamInterface<BadFile> { };

TEST_P(FailedLoadTable, TellsWhatIsWrongAndLeavesTheWindowAsItWas)
{
    const BadFile& bad = GetParam();
    const std::string path = Write(std::string(bad.name) + ".ild", bad.bytes);
    EXPECT_FALSE(Open(path));
    // Exactly one message: the failure must be neither silent nor reported twice.
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_NE(window.messages[0].prompt.find(path), std::string::npos) << window.messages[0].prompt;
    EXPECT_NE(window.messages[0].prompt.find(bad.reason), std::string::npos)
        << window.messages[0].prompt;
    EXPECT_EQ(window.messages[0].title, "Orbivane tool");
    ExpectUnchanged();
}

// Each row names the frame or palette at fault, so the checks also pin how frames are numbered
// around palettes and cuts. Where the header total is too low, the message speaks of a section cut
// in the middle and not of missing frames.
INSTANTIATE_TEST_SUITE_P(Damaged, FailedLoadTable,
    ::testing::Values(
        BadFile {"count", PointCountTooLarge(), "frame 2 has a point count of 32768 or more"},
        BadFile {"frames", TooManyFrames(), "frame total is 32768 or more"},
        BadFile {"points", TooManyPoints(), "frame 1 has more than 32000 points"},
        BadFile {"points_earlier", TooManyPointsEarlier(), "frame 1 has more than 32000 points"},
        BadFile {"short", EndsEarly(), "ends in frame 2, before the 3 frames"},
        BadFile {"header_cut", HeaderCutEarlier(), "ends in frame 2, before the 3 frames"},
        BadFile {"tiny", TooShortForAHeader(), "too short"},
        BadFile {"six", FormatSix(), "only ILDA formats 0, 1, 2, 4 and 5"},
        BadFile {"palette_257", PaletteOf257Colours(),
            "the palette after frame 1 has 257 colours, more than the 256"},
        BadFile {"table_of_another_count", TableOfAnotherCount(),
            "the colour table (format 3) after frame 2 has 3 colours, but the frame after it "
            "has 2 points"},
        BadFile {"table_before_no_indexed_frame", TableBeforeATrueColourFrame(),
            "the colour table (format 3) after frame 1 is followed by no indexed frame (format 0 "
            "or 1) to take its colours"},
        BadFile {"code_6_later", CodeSixLater(), "the section after frame 1 has format code 6"},
        BadFile {"palette_cut", PaletteCutShort(), "ends in frame 2, before the 2 frames"},
        BadFile {"first_palette_257", FirstPaletteOf257Colours(),
            "the palette before frame 1 has 257 colours, more than the 256"},
        BadFile {"first_palette_cut", FirstPaletteCutShort(), "ends in frame 1"},
        BadFile {"short_of_a_total_too_low",
            IldaBytes().Header(0, 1, 0, 1).Point3D(1, 1, 1).Header(0, 3, 1, 1).Point3D(2, 2, 2),
            "ends in frame 2, in the middle of a section"},
        BadFile {"no_frame", IldaBytes().EndSection().Header(0, 1, 0, 1).Point3D(1, 1, 1),
            "it holds no frame"}),
    [](const ::testing::TestParamInfo<BadFile>& row) { return std::string(row.param.name); });

// Beside the refusal of 257: a palette of as many colours as an index can name is a palette.
TEST_F(Reader, APaletteOfExactly256ColoursIsReadAndKept)
{
    IldaBytes bytes;
    // The palette stands after frame 1 and colours frame 2. A count of 256 does not fit in a byte,
    // so it has to be held in something wider.
    bytes.Header(0, 1, 0, 2).Point3D(1, 1, 1).Palette(256);
    ASSERT_TRUE(Load(
        "palette.ild", bytes.Header(0, 2, 1, 2).Point3D(2, 2, 2, 0, 255).Point3D(3, 3, 3, 128, 0)));
    const FrameStore& store = state->store;
    EXPECT_TRUE(window.messages.empty());
    ASSERT_EQ(store.FramePalette.count, 256);
    EXPECT_EQ(store.FramePalette.colours[255], (Rgb {255, 253, 0}));
    // Indexes count from 0 although points count from 1: point 1 has index 255, the last colour,
    // and point 2 has index 0, the first.
    EXPECT_EQ(
        (Rgb {store.PointRed[1], store.PointGreen[1], store.PointBlue[1]}), (Rgb {255, 253, 0}));
    EXPECT_EQ(
        (Rgb {store.PointRed[2], store.PointGreen[2], store.PointBlue[2]}), (Rgb {0, 0, 255}));
}

TEST_F(FailedLoad, APathThatNamesNoFileCannotBeOpenedAndIsNotCreated)
{
    const std::string path = PathOf("missing.ild");
    EXPECT_FALSE(Open(path));
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_NE(window.messages[0].prompt.find("cannot be opened"), std::string::npos);
    // Opening for reading must not leave an empty file behind at a mistyped path.
    EXPECT_FALSE(std::filesystem::exists(path));
    ExpectUnchanged();
}

TEST_F(FailedLoad, AFolderCannotBeOpened)
{
    EXPECT_FALSE(Open(folder.string()));
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_NE(window.messages[0].prompt.find("cannot be opened"), std::string::npos);
    ExpectUnchanged();
}

TEST_F(FailedLoad, ACancelledDialogChangesNothing)
{
    // An empty answer stands for a cancelled dialog, which is no error: the command returns false
    // without a message.
    window.openAnswers.push_back(std::nullopt);
    EXPECT_FALSE(OpenCommand(*state));
    EXPECT_TRUE(window.messages.empty());
    ExpectUnchanged();
}

// A palette is refused only when no frame follows it; other tests here load files that begin with
// one. The section that comes first decides which of the two messages appears.
TEST_F(FailedLoad, ColourTablesAreRefusedWithTheirMessagesAndTheFileIsClosed)
{
    const char* palettes = "Das scheint eine ILDA Farbtabelle zu sein!";
    IldaBytes two;
    two.Palette(3).Palette(2);
    IldaBytes beforeEnd;
    beforeEnd.Palette(3).EndSection();
    IldaBytes trailing;
    trailing.Palette(2).Palette(5);
    trailing.Bytes({1, 2, 3});
    IldaBytes beforeCodeThree;
    // Starts with a palette, so the palette message is expected even though a code 3 section
    // follows.
    beforeCodeThree.Palette(1).Header(3, 1, 0, 1).Bytes({0, 1, 2, 3});
    IldaBytes truecolourTable;
    truecolourTable.Header(3, 1, 0, 1).Bytes({0, 1, 2, 3});
    const std::vector<std::tuple<const char*, IldaBytes, const char*>> rows {
        {"one palette", IldaBytes().Palette(1), palettes}, {"palettes alone", two, palettes},
        {"palette and end section", beforeEnd, palettes},
        {"palettes and bytes after them", trailing, palettes},
        {"palette before code 3", beforeCodeThree, palettes},
        {"code 3", truecolourTable, "Das scheint eine ILDA Truecolor-Farbtabelle zu sein!"}};
    for (const auto& [name, bytes, prompt] : rows) {
        SCOPED_TRACE(name);
        window.messages.clear();
        EXPECT_FALSE(Load("colours.ild", bytes));
        ASSERT_EQ(window.messages.size(), 1u);
        EXPECT_EQ(window.messages[0].prompt, prompt);
        EXPECT_EQ(window.messages[0].title, "Uuuuups!");
        ExpectUnchanged();
    }
    // After six refusals a normal load has to work again.
    EXPECT_TRUE(Open(goodPath));
}

TEST_F(FailedLoad, AFileWithoutTheSignatureIsToldFirstThatItDoesNotLookLikeIlda)
{
    const std::string note = "The file does not look like an ILDA file: it does not begin with "
                             "\"ILDA\". ";
    IldaBytes text;
    // The format code is the header's eighth byte, here the first letter of \"this\", which is 116
    // in ASCII.
    text.Text("Hello, this is a plain text file that someone named .ild\n");
    IldaBytes cut;
    // The header asks for five points and one follows, so the note comes before the ordinary
    // message for a cut file.
    cut.Text("ilda").Bytes({0, 0, 0, 0}).Text("name    company ").Bytes({0, 5, 0, 0, 0, 1, 0, 0});
    cut.Point3D(1, 1, 1);
    IldaBytes palette;
    palette.Text("XXXX")
        .Bytes({0, 0, 0, 2})
        .Text("name    company ")
        .Bytes({0, 0, 0, 0, 0, 0, 0, 0});
    const std::vector<std::tuple<const char*, IldaBytes, const char*>> rows {
        {"text", text, "its first section has format code 116"}, {"cut short", cut, "Cannot load"},
        {"palette", palette, "Das scheint eine ILDA Farbtabelle zu sein!"},
        {"too short", IldaBytes().Text("IL"), "too short for an ILDA header"}};
    for (const auto& [name, bytes, reason] : rows) {
        SCOPED_TRACE(name);
        window.messages.clear();
        EXPECT_FALSE(Load("not-ilda.ild", bytes));
        ASSERT_EQ(window.messages.size(), 1u);
        // rfind with position 0 matches at the very start only, so the note must open the message
        // and the reason come after it.
        EXPECT_EQ(window.messages[0].prompt.rfind(note, 0), 0u) << window.messages[0].prompt;
        EXPECT_NE(window.messages[0].prompt.find(reason), std::string::npos)
            << window.messages[0].prompt;
        ExpectUnchanged();
    }
}

// Cut anywhere but right after a section, the file fails; cut there, it holds the frames
// before the cut.
TEST_F(FailedLoad, ACutFileFailsCleanlyAtEveryLength)
{
    IldaBytes bytes;
    bytes.Header(0, 2, 0, 2).Point3D(1, 2, 3).Point3D(4, 5, 6);
    // The first section ends at 32 + 2 * 8 = 48 bytes. The whole file has 88, so the loop tries
    // lengths 0 to 87.
    const size_t firstEnd = bytes.Data().size();
    bytes.Header(0, 1, 1, 2).Point3D(7, 8, 9, 64);
    const auto& whole = bytes.Data();
    // The first bytes of a header after a frame, even fewer than the signature's, are a
    // header cut short.
    const auto endsAfterFirst = [&](size_t length) { return length == firstEnd; };
    for (size_t length = 0; length < whole.size(); ++length) {
        SCOPED_TRACE(length);
        window.messages.clear();
        IldaBytes cut;
        for (size_t i = 0; i < length; ++i)
            cut.Bytes({whole[i]});
        if (endsAfterFirst(length)) {
            EXPECT_TRUE(Load("cut.ild", cut));
            EXPECT_EQ(state->loadedFrames, 1);
            // The cut that succeeded replaced the good file; it must be loaded again or the next
            // ExpectUnchanged would compare against the wrong picture.
            ASSERT_TRUE(Open(goodPath));
            continue;
        }
        EXPECT_FALSE(Load("cut.ild", cut));
        EXPECT_EQ(window.messages.size(), 1u);
        ExpectUnchanged();
    }
    EXPECT_TRUE(Load("cut.ild", bytes));
    EXPECT_EQ(state->loadedFrames, 2);
}

// Frames of 64 KiB and more are skimmed a record and a header at a time, smaller ones
// through the buffer: a cut anywhere near their ends fails as a read of every byte would.
TEST_F(FailedLoad, ACutFileOfLargeAndSmallFramesFailsInTheFrameItCuts)
{
    // 8192 records of 8 bytes are exactly 65536, the smallest frame that is skimmed; frame 3 has
    // one record more, and frames 2 and 4 go through the buffer.
    constexpr int kLarge = 8192;  // 64 KiB of records
    IldaBytes bytes;
    const auto frame = [&](int points, int index) {
        bytes.Header(0, points, index, 4);
        for (int j = 1; j <= points; ++j)
            bytes.Point3D(1, 2, static_cast<uint8_t>(index), 0, 1);
    };
    frame(kLarge, 0);
    const size_t firstEnd = bytes.Data().size();
    frame(3, 1);
    frame(kLarge + 1, 2);
    const size_t thirdEnd = bytes.Data().size();
    frame(2, 3);
    const std::vector<uint8_t> whole = bytes.Data();
    const struct {
        size_t length;
        const char* reason;
    } cuts[] = {
        {firstEnd - 1, "ends in frame 1"},
        {firstEnd + 4, "ends in frame 2"},
        {firstEnd + 31, "ends in frame 2"},
        {thirdEnd - 8, "ends in frame 3"},
        {thirdEnd + 4, "ends in frame 4"},
        {whole.size() - 1, "ends in frame 4"},
    };
    for (const auto& cut : cuts) {
        SCOPED_TRACE(cut.length);
        window.messages.clear();
        IldaBytes part;
        for (size_t i = 0; i < cut.length; ++i)
            part.Bytes({whole[i]});
        EXPECT_FALSE(Load("cut.ild", part));
        ASSERT_EQ(window.messages.size(), 1u);
        EXPECT_NE(window.messages[0].prompt.find(cut.reason), std::string::npos)
            << window.messages[0].prompt;
    }
    ASSERT_TRUE(Load("whole.ild", bytes));
    EXPECT_EQ(state->store.PointCount, 2);
    // The frame index is written as the Z high byte, so index 3, read as 130, shows that the
    // fourth frame was loaded.
    EXPECT_EQ(state->store.PointZ[2], ConvertValue(3));
}

TEST_F(Reader, WhileALoadRunsOpenPreviewAndSaveTakeNoClicks)
{
    IldaBytes bytes;
    bytes.Header(0, 1, 0, 2).Point3D(1, 1, 1).Header(0, 1, 1, 2).Point3D(2, 2, 2);
    const std::string path = Write("two.ild", bytes);
    bool settingsLive = false;
    // Runs whenever the load lets the window handle events, the moments at which a click could
    // start a second load.
    window.OnEveryPump([&] {
        EXPECT_FALSE(window.Takes(Control::cmdOpen));
        EXPECT_FALSE(window.Takes(Control::cmdPreview));
        EXPECT_FALSE(window.Takes(Control::cmdSave));
        settingsLive = true;
    });
    ASSERT_TRUE(Open(path));
    // Proves that the callback ran at least once; otherwise its checks would pass without having
    // been tried.
    EXPECT_TRUE(settingsLive);
    EXPECT_TRUE(window.Takes(Control::cmdOpen));
    EXPECT_TRUE(window.Takes(Control::cmdPreview));
    EXPECT_TRUE(window.Takes(Control::cmdSave));
}

TEST_F(Reader, AFailedFirstLoadLeavesFileNotSelectedAndPreviewAndSaveDisabled)
{
    EXPECT_FALSE(Open(PathOf("missing.ild")));
    EXPECT_EQ(window.Caption(Shown::Label1), "File not selected");
    EXPECT_EQ(state->settings.InputPath, "");
    EXPECT_FALSE(window.IsEnabled(Control::cmdPreview));
    EXPECT_FALSE(window.IsEnabled(Control::cmdSave));
    EXPECT_TRUE(window.IsEnabled(Control::cmdOpen));
}

// The point that each section kind stores, read from records whose every byte differs.
struct StoredPoint {
    int16_t x, y;
    uint8_t z, status, color, red, green, blue;
    int16_t fullX, fullY, fullZ;  // the builders' low bytes are 0x5A, 0xA5 and 0x33
};

struct LayoutCase {
    const char* name;
    IldaBytes bytes;
    bool trueColour;
    StoredPoint point;  // point 2 of the frame
    int16_t paletteCount;
};

void PrintTo(const LayoutCase& row, std::ostream* out)
{
    *out << row.name;
}

// Each file: one frame of two points; point 1 fills its record with other values, so that a
// wrong record size shows in point 2.
IldaBytes OneFrame(uint8_t formatCode)
{
    return IldaBytes().Header(formatCode, 2, 0, 1);
}

class SectionLayouts : public Reader, public ::testing::WithParamInterface<LayoutCase> { };

// Point 1 has bytes unlike those of point 2, so a record size that is off by even one byte puts
// wrong values into slot 2.
TEST_P(SectionLayouts, EveryByteOfARecordIsStoredFromItsPlace)
{
    const LayoutCase& row = GetParam();
    ASSERT_TRUE(Load("layout.ild", row.bytes));
    const FrameStore& store = state->store;
    EXPECT_EQ(store.PointCount, 2);
    EXPECT_EQ(store.TrueColour, row.trueColour);
    EXPECT_EQ(store.PointX[2], row.point.x);
    EXPECT_EQ(store.PointY[2], row.point.y);
    EXPECT_EQ(store.PointZ[2], row.point.z);
    EXPECT_EQ(store.PointStatus[2], row.point.status);
    EXPECT_EQ(store.PointColor[2], row.point.color);
    EXPECT_EQ(store.PointRed[2], row.point.red);
    EXPECT_EQ(store.PointGreen[2], row.point.green);
    EXPECT_EQ(store.PointBlue[2], row.point.blue);
    // The full values join the high byte to the builder's low byte as a signed number: 0x10 gives
    // 0x105A, while 0x90 gives 0x905A, which is -0x6FA6. The coarse values use the high byte
    // alone, 143 and 17.
    EXPECT_EQ(store.FullX[2], row.point.fullX);
    EXPECT_EQ(store.FullY[2], row.point.fullY);
    EXPECT_EQ(store.FullZ[2], row.point.fullZ);
    EXPECT_EQ(store.FramePalette.count, row.paletteCount);
}

// The true-colour builders take the bytes in file order, blue first, so 0x0B, 0x0C, 0x0D must end
// up as red 0x0D and blue 0x0B. Their colour index is stored as 0, as is Z for the 2D formats.
INSTANTIATE_TEST_SUITE_P(Kinds, SectionLayouts,
    ::testing::Values(
        LayoutCase {"format_0",
            OneFrame(0).Point3D(0x7F, 0x7F, 0x7F, 0xFF, 0xEE).Point3D(0x10, 0x20, 0x30, 0x81, 0x42),
            false, {143, 159, 175, 0x81, 0x42, 255, 255, 255, 0x105A, 0x20A5, 0x3033}, 0},
        // Without a palette, an index shows the default palette's colour.
        LayoutCase {"format_1",
            OneFrame(1).Point2D(0x7F, 0x7F, 0xFF, 0xEE).Point2D(0x90, 0xA0, 0x81, 0x02), false,
            {17, 33, 0, 0x81, 0x02, 255, 32, 0, -0x6FA6, -0x5F5B, 0}, 0},
        LayoutCase {"format_4",
            OneFrame(4)
                .Point3DTrueColour(0x7F, 0x7F, 0x7F, 0xFF, 0xEE, 0xEE, 0xEE)
                .Point3DTrueColour(0x10, 0x20, 0x30, 0x81, 0x0B, 0x0C, 0x0D),
            true, {143, 159, 175, 0x81, 0, 0x0D, 0x0C, 0x0B, 0x105A, 0x20A5, 0x3033}, 0},
        LayoutCase {"format_5",
            OneFrame(5)
                .Point2DTrueColour(0x7F, 0x7F, 0xFF, 0xEE, 0xEE, 0xEE)
                .Point2DTrueColour(0x90, 0xA0, 0x81, 0x0B, 0x0C, 0x0D),
            true, {17, 33, 0, 0x81, 0, 0x0D, 0x0C, 0x0B, -0x6FA6, -0x5F5B, 0}, 0},
        // A palette colours the indexed frame after it: index 1 is its second colour.
        LayoutCase {"format_2",
            IldaBytes()
                .Palette({{1, 2, 3}, {0x0D, 0x0C, 0x0B}, {4, 5, 6}})
                .Header(0, 2, 0, 1)
                .Point3D(0x7F, 0x7F, 0x7F, 0xFF, 2)
                .Point3D(0x10, 0x20, 0x30, 0x81, 1),
            false, {143, 159, 175, 0x81, 1, 0x0D, 0x0C, 0x0B, 0x105A, 0x20A5, 0x3033}, 3}),
    [](const ::testing::TestParamInfo<LayoutCase>& row) { return std::string(row.param.name); });

TEST_F(Reader, A2DFrameStoresZ0AtFullResolutionOverA3DOneAndAnEmptyFrameKeepsBoth)
{
    IldaBytes bytes;
    bytes.Header(0, 2, 0, 3).Point3D(0x81, 0x82, 0x83).Point3D(0x01, 0x02, 0x03);
    // The empty frame has a header with a count of 0. Reading it must leave both PointCount and
    // the points as frame 2 left them.
    bytes.Header(1, 1, 1, 3).Point2D(0x7F, 0x80).Header(0, 0, 2, 3);
    state->settings.InputPath = Write("kinds.ild", bytes.EndSection());
    const auto header = OpenInputFile(*state);
    ASSERT_TRUE(header);
    SectionWalk walk;
    for (int32_t frame = 1; frame <= 3; ++frame)
        ReadFrameOfWalk(
            *state, frame, FrameTable {}, walk, [] {}, [](int32_t) {});
    state->files.CloseInput(FileTable::kInput);
    const FrameStore& store = state->store;
    EXPECT_EQ(store.PointCount, 1);
    EXPECT_EQ(store.FullX[1], 0x7F5A);
    // 0x80 with low byte 0xA5 is 0x80A5, which is -0x7F5B as a signed number.
    EXPECT_EQ(store.FullY[1], -0x7F5B);
    // The 2D frame has to write this zero itself, or frame 1's Z of 0x8333 would remain in the
    // slot.
    EXPECT_EQ(store.FullZ[1], 0);
    // The longer first frame's tail.
    EXPECT_EQ(store.FullX[2], 0x015A);
    EXPECT_EQ(store.FullZ[2], 0x0333);
}

// Records take 6, 8, 8 and 10 bytes in these four formats. A size carried over from the frame
// before would miss the next header, so the counter reaching 4 already shows that each frame used
// its own.
TEST_F(Reader, AFileOfMixedCodesReadsEachFrameByItsOwn)
{
    IldaBytes bytes;
    bytes.Header(1, 1, 0, 4).Point2D(0x11, 0x12, 0, 3);
    bytes.Header(0, 1, 1, 4).Point3D(0x21, 0x22, 0x23, 0, 4);
    bytes.Header(5, 2, 2, 4).Point2DTrueColour(0x31, 0x32, 0, 1, 2, 3);
    bytes.Point2DTrueColour(0x40, 0x50, 0, 4, 5, 6);
    bytes.Header(4, 2, 3, 4).Point3DTrueColour(0xC0, 0xD0, 0x10, 0, 7, 8, 9);
    bytes.Point3DTrueColour(0xE0, 0xF0, 0x20, 128, 10, 11, 12);
    ASSERT_TRUE(Load("mixed.ild", bytes.EndSection()));
    EXPECT_EQ(window.captions[Shown::Label9], (std::vector<std::string> {"1", "2", "3", "4"}));
    EXPECT_TRUE(state->store.TrueColour);
    EXPECT_EQ(state->store.PointZ[2], 0x20 + 127);
    // The last three bytes are blue, green, red, so 12 is red and 10 is blue.
    EXPECT_EQ(state->store.PointRed[2], 12);
    EXPECT_EQ(state->store.PointBlue[2], 10);
    // Frame 4's points (65, 81) and (97, 113).
    EXPECT_EQ(window.picture, (std::vector<Line> {{67, 176, 67, 176}, {67, 176, 99, 144}}));
}

}  // namespace
}  // namespace orbivane
