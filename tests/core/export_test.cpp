/*
 * Checks what saving a turned picture writes: FrameCount turned copies of the loaded frame in the
 * last-frame mode, or one turned copy of each input frame, up to the first section without points,
 * in the sequence mode. A test builds ILDA bytes, loads them, changes the settings, runs
 * SaveCommand with a queued dialog answer and splits the written file into sections. Records are
 * compared with those RecordsAt builds through ProjectPoint or, at full resolution, with fixed
 * byte lists. The scripted window and the folder keep their state through a test, so captions,
 * messages and files from an earlier step count in later checks. Stopped, cancelled, refused and
 * failing saves are checked for what they leave behind in the folder, the controls and the open
 * files.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <set>

#include "commands/preview_command.h"
#include "commands/save_command.h"
#include "ilda/codec.h"
#include "rotation/projection.h"
#include "support/file_size_limit.h"
#include "support/output_sections.h"
#include "support/tool_fixture.h"

namespace orbivane {
namespace {

using testing::IldaBytes;
using testing::Section;
using testing::Sections;
using testing::Shown;
using Bytes = std::vector<uint8_t>;

// The record bytes of the frame in the store turned by angle, as the writer must give them.
Bytes RecordsAt(const FrameStore& loaded, float angle, uint8_t direction)
{
    // ProjectPoint leaves its results in the store it is given, so the work is done on a copy and
    // the caller's store can serve for the next angle.
    auto store = std::make_unique<FrameStore>(loaded);
    Bytes records;
    for (int j = 1; j <= store->PointCount; ++j) {
        ProjectPoint(*store, j, angle, direction);
        int16_t x = store->ScreenX[j];
        int16_t y = store->ScreenY[j];
        // The test for inside must come before the clamping, which would make it true for each
        // point. A point outside is moved to the border and loses its own status for 64, the
        // blanking bit, so that no lit line is drawn along the edge.
        const bool inside = x >= 1 && x <= 254 && y >= 1 && y <= 254;
        x = std::clamp<int16_t>(x, 1, 254);
        y = std::clamp<int16_t>(y, 1, 254);
        const auto kept = static_cast<uint8_t>(inside ? store->PointStatus[j] & 127 : 64);
        // The input's last-point bit was masked off above and is set again by position alone: a
        // last point read with status 5 gives 133, and an earlier one read with 133 gives 5.
        const auto status = static_cast<uint8_t>(j == store->PointCount ? kept | 128 : kept);
        // The 8-bit result is the high byte of each 16-bit coordinate, with a low byte of 0, and
        // depth is written as 0. Screen y grows downwards and ILDA y upwards, hence 255 - y:
        // screen row 1 becomes 254.
        records.insert(records.end(),
            {ConvertValueSave(x), 0, ConvertValueSave(static_cast<int16_t>(255 - y)), 0, 0, 0,
                status});
        // A true-colour record ends in three bytes, blue first, and is 10 bytes long; an indexed
        // one ends in one colour index and is 8 bytes long. The tests' record offsets rest on
        // these sizes.
        if (store->TrueColour)
            records.insert(
                records.end(), {store->PointBlue[j], store->PointGreen[j], store->PointRed[j]});
        else
            records.push_back(store->PointColor[j]);
    }
    return records;
}

// A whole 32-byte header with format code 0 and a point count of 0. The text "End Of File" runs
// across the two 8-byte name fields and is filled up with spaces.
const Bytes kEndSection = {0x49, 0x4C, 0x44, 0x41, 0, 0, 0, 0, 'E', 'n', 'd', ' ', 'O', 'f', ' ',
    'F', 'i', 'l', 'e', ' ', ' ', ' ', ' ', ' ', 0, 0, 0, 0, 0, 0, 0, 0};

// Appends one format-0 frame whose points follow from the seed, so that the same points and seed
// give the same picture again. The casts wrap at 256 on purpose, which keeps 300 points possible.
// The status runs through 0, 64, 128 and 192, so the last-point bit also turns up early, first at
// j = 2. The reference returned is the argument itself, for chaining.
IldaBytes& FrameOf(IldaBytes& bytes, uint16_t points, uint16_t number, uint16_t total, uint8_t seed)
{
    bytes.Header(0, points, number, total);
    for (uint16_t j = 0; j < points; ++j)
        bytes.Point3D(static_cast<uint8_t>(seed + 37 * j), static_cast<uint8_t>(seed * 3 + 11 * j),
            static_cast<uint8_t>(seed + 101 * j),
            static_cast<uint8_t>(j % 3 == 0 ? 0 : 64 * (j % 4)), static_cast<uint8_t>(j));
    return bytes;
}

class Export : public testing::ToolFixture {
protected:
    // Writes and loads input.ild, in which frame i has the seed i * 7 + 1. InputFrames repeats
    // this formula to find the expected frames, so the two must change together.
    void LoadFrames(uint16_t frames, uint16_t points)
    {
        IldaBytes bytes;
        for (uint16_t i = 0; i < frames; ++i)
            FrameOf(bytes, points, i, frames, static_cast<uint8_t>(i * 7 + 1));
        inputPath = Write("input.ild", bytes.EndSection());
        ASSERT_TRUE(Open(inputPath));
        window.captions[Shown::Label10].clear();  // the load's clearing; the rest is the save's
    }

    // Queues the answer the save dialog will give and runs the command. An empty optional stands
    // for a cancelled dialog. If the save ends before its dialog, the answer stays in the queue.
    SaveResult Save(const std::optional<std::string>& answer)
    {
        window.saveAnswers.push_back(answer);
        return SaveCommand(*state);
    }

    // For saves that must succeed: it expects no message at all since the last clearing, so a test
    // that provoked one has to clear the messages first.
    std::vector<Section> Saved(const std::string& name = "out.ild")
    {
        EXPECT_EQ(Save(PathOf(name)), SaveResult::Written);
        EXPECT_TRUE(window.messages.empty());
        return Sections(testing::ReadAll(PathOf(name)));
    }

    void ExpectFailedWith(const std::string& reason, const std::vector<std::string>& leftInFolder)
    {
        // Exactly one message may be there, so a test that fails several saves clears the messages
        // between them. ASSERT also guards the index below.
        ASSERT_EQ(window.messages.size(), 1u);
        EXPECT_NE(window.messages[0].prompt.find(reason), std::string::npos)
            << window.messages[0].prompt;
        // The whole folder is compared, not just the output's name, so a partial or temporary file
        // left under another name shows up too.
        EXPECT_EQ(FolderEntries(), leftInFolder);
        // After a failure the user must be able to try again, and neither file number may stay
        // open, or the next save would start with a file still in use.
        EXPECT_TRUE(window.Takes(Control::cmdSave));
        EXPECT_FALSE(state->files.IsOpen(1) || state->files.IsOpen(2));
    }

    std::string inputPath;
};

TEST_F(Export, LeftTwoHundredFramesOfThreeHundredPoints)
{
    // Neither the frame count nor the revolutions are set here, so the starting settings give the
    // 200 frames.
    LoadFrames(1, 300);
    state->settings.Direction = kLeft;
    // The comma operator runs the save first, drops its sections and then hands the path to
    // ReadAll, as the raw bytes are wanted here.
    const auto file = testing::ReadAll((Saved(), PathOf("out.ild")));
    // Each frame takes a 32-byte header and 300 records of 8 bytes, 2432 bytes in all. 200 of them
    // make 486400, and the end section adds 32.
    EXPECT_EQ(file.size(), 486432u);
    const auto sections = Sections(file);
    ASSERT_EQ(sections.size(), 201u);
    for (int k = 0; k < 200; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(sections[k].frameNumber, k);
        EXPECT_EQ(sections[k].frameTotal, 200);
        EXPECT_EQ(sections[k].pointCount, 300);
    }
    EXPECT_EQ(sections[200].header, kEndSection);
    EXPECT_EQ(window.Caption(Shown::Label10), "200");
}

TEST_F(Export, RightTenFramesTurnByExactlyMinus36PerFrame)
{
    LoadFrames(1, 40);
    state->settings.FrameCount = 10;
    const auto sections = Saved();
    ASSERT_EQ(sections.size(), 11u);
    for (int k = 1; k <= 10; ++k) {
        SCOPED_TRACE(k);
        // The first frame is already turned by one step and the tenth closes the circle at -360.
        // Multiples of 36 are exact in a float, so the product here equals an angle summed step by
        // step.
        EXPECT_EQ(sections[k - 1].records,
            RecordsAt(state->store, -36.0f * static_cast<float>(k), kRight));
    }
    // The whole list of captions is compared. That works because LoadFrames cleared what the load
    // had put into this label.
    EXPECT_EQ(window.captions[Shown::Label10],
        (std::vector<std::string> {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
}

TEST_F(Export, ManyRevolutionsMakeFullTurns)
{
    LoadFrames(1, 20);
    state->settings.FrameCount = 10;
    // 91 revolutions are 32760 degrees, which a signed 16-bit integer still holds, while 92 are
    // 33120, which it does not. 255 is the largest value of the 8-bit setting.
    for (uint8_t revolutions : {92, 255}) {
        SCOPED_TRACE(int {revolutions});
        state->settings.Revolutions = revolutions;
        state->settings.Direction = kUp;
        const auto sections = Saved();
        ASSERT_EQ(sections.size(), 11u);
        // The step is revolutions * 360 / 10 frames, so 3312 degrees for 92 and 9180 for 255. The
        // tenth frame then stands at 33120 or 91800.
        const float step = static_cast<float>(revolutions) * 36.0f;
        EXPECT_EQ(sections[0].records, RecordsAt(state->store, step, kUp));
        EXPECT_EQ(sections[9].records, RecordsAt(state->store, 10 * step, kUp));
    }
}

// The whole window but its Stop button is held while a save runs.
void ExpectHeldForSave(const testing::ScriptedWindow& window)
{
    EXPECT_FALSE(window.Takes(Control::Settings));
    EXPECT_FALSE(window.Takes(Control::cmdOpen));
    EXPECT_FALSE(window.Takes(Control::cmdSave));
    // The Preview button doubles as Stop during a save, so it alone among these controls must
    // still take clicks.
    EXPECT_TRUE(window.Takes(Control::cmdPreview));
    EXPECT_EQ(window.Caption(Shown::cmdPreview), "Stop");
}

void ExpectIdle(const testing::ScriptedWindow& window)
{
    for (Control control :
        {Control::Settings, Control::cmdOpen, Control::cmdPreview, Control::cmdSave})
        EXPECT_TRUE(window.Takes(control)) << static_cast<int>(control);
    EXPECT_NE(window.Caption(Shown::cmdPreview), "Stop");
}

TEST_F(Export, OnlyStopTakesClicksWhileItRunsAndASecondExportStartsAgainAtZero)
{
    LoadFrames(1, 30);
    state->settings.FrameCount = 20;
    // The check runs inside each event pump, the only moments at which a user's click could reach
    // the tool while it writes.
    window.OnEveryPump([this] { ExpectHeldForSave(window); });
    const auto first = testing::ReadAll((Saved("first.ild"), PathOf("first.ild")));
    const auto second = testing::ReadAll((Saved("second.ild"), PathOf("second.ild")));
    // Equal bytes show that the second save carries over neither the angle nor the frame number of
    // the first.
    EXPECT_EQ(first, second);
    // The hook expects a running save, so it is taken out before the window is checked at rest.
    window.OnEveryPump({});
    ExpectIdle(window);
}

TEST_F(Export, AFileOfNoFrameIsRefusedAndLeavesSaveAsItWas)
{
    IldaBytes bytes;
    // The section without points comes first and ends the file there and then. The one-point frame
    // behind it does not count, so the load is refused although the bytes hold a point.
    EXPECT_FALSE(Load("empty.ild", bytes.Header(0, 0, 0, 1).Header(0, 1, 0, 1).Point3D(1, 1, 1)));
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_NE(window.messages[0].prompt.find("it holds no frame"), std::string::npos);
    EXPECT_FALSE(window.IsEnabled(Control::cmdSave));
    EXPECT_EQ(state->loadedFrames, 0);
}

TEST_F(Export, ACancelTouchesNoFile)
{
    LoadFrames(1, 5);
    // A marker text, so that a save clearing or rewriting the label before the dialog is answered
    // would be noticed.
    window.captions[Shown::Label10] = {"before"};
    const auto picture = window.picture;
    EXPECT_EQ(Save(std::nullopt), SaveResult::Cancelled);
    EXPECT_EQ(FolderEntries(), (std::vector<std::string> {"input.ild"}));
    EXPECT_EQ(window.Caption(Shown::Label10), "before");
    EXPECT_EQ(window.picture, picture);
    ExpectIdle(window);
    EXPECT_TRUE(window.messages.empty());
}

TEST_F(Export, ALongerExistingFileIsReplacedWhole)
{
    LoadFrames(1, 5);
    state->settings.FrameCount = 10;
    // Far longer than the new file, so that writing over the old bytes without cutting the file
    // would leave a tail of 0xAB and a wrong size.
    const Bytes old(100000, 0xAB);
    IldaBytes filler;
    for (uint8_t b : old)
        filler.Bytes({b});
    Write("out.ild", filler);
    const auto sections = Saved();
    // Ten frames of 32 + 40 bytes and the end section make 752 bytes.
    EXPECT_EQ(testing::ReadAll(PathOf("out.ild")).size(), 10u * (32 + 8 * 5) + 32);
    EXPECT_EQ(sections.back().header, kEndSection);
    EXPECT_EQ(FolderEntries(), (std::vector<std::string> {"input.ild", "out.ild"}));
}

TEST_F(Export, AFailingWriteLeavesNoFileAndTellsTheUser)
{
    LoadFrames(1, 300);
    {
        // The export needs 486432 bytes, so it gets well into its frames before a write fails. The
        // limit object lives in a block of its own, to be gone before the checks run.
        testing::FileSizeLimit limit(100000);
        EXPECT_EQ(Save(PathOf("out.ild")), SaveResult::Failed);
    }
    ExpectFailedWith("Cannot save \"" + PathOf("out.ild") + "\": write error", {"input.ild"});
}

TEST_F(Export, AFailingWriteLeavesAnExistingFileAsItWas)
{
    LoadFrames(1, 300);
    IldaBytes old;
    Write("out.ild", old.Text("old bytes"));
    {
        // The failure again comes in the middle of the frames, when a save writing straight into
        // out.ild would already have destroyed the old bytes.
        testing::FileSizeLimit limit(100000);
        EXPECT_EQ(Save(PathOf("out.ild")), SaveResult::Failed);
    }
    ExpectFailedWith("write error", {"input.ild", "out.ild"});
    EXPECT_EQ(
        testing::ReadAll(PathOf("out.ild")), (Bytes {'o', 'l', 'd', ' ', 'b', 'y', 't', 'e', 's'}));
}

TEST_F(Export, AFolderThatDoesNotExistCannotBeWritten)
{
    LoadFrames(1, 3);
    EXPECT_EQ(Save(PathOf("nowhere/out.ild")), SaveResult::Failed);
    ExpectFailedWith("cannot be written", {"input.ild"});
}

// Full resolution. The expected records were worked out apart from the tool: the angles summed
// in 32-bit floats as the 8-bit export sums them, the turn in 64-bit floating point with
// K = 0.0174532, rounded half to even, then held at the 16-bit ends.
struct FullCase {
    const char* name;
    IldaBytes input;
    uint8_t source;
    uint8_t direction;
    int16_t frames;
    uint8_t revolutions;
    size_t section;  // the output section to compare, palettes counted
    Bytes records;
};

// GoogleTest finds this overload by argument type and prints the row's name in failure reports
// instead of a dump of its bytes.
void PrintTo(const FullCase& row, std::ostream* out)
{
    *out << row.name;
}

class FullResolutionExport : public Export, public ::testing::WithParamInterface<FullCase> { };

// Saves the same input twice, first at 8 bits and then at full resolution. Only the coordinates
// and the blanking that follows from clamping may differ between the two: headers, record lengths
// and palettes must agree. One section is then compared with the row's own records.
TEST_P(FullResolutionExport, WritesThe16BitTurnInTheSectionsOfThe8BitOutput)
{
    const FullCase& row = GetParam();
    ASSERT_TRUE(Load("input.ild", row.input));
    state->settings.SourceMode = row.source;
    state->settings.Direction = row.direction;
    state->settings.FrameCount = row.frames;
    state->settings.Revolutions = row.revolutions;
    const auto flat = Saved("flat.ild");
    state->settings.FullResolution = true;
    const auto full = Saved("full.ild");
    // The loop indexes both lists with one counter, so a difference in length has to end the test
    // here.
    ASSERT_EQ(full.size(), flat.size());
    for (size_t i = 0; i < full.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(full[i].header, flat[i].header);
        // The sizes agree because the 8-bit output already has 16-bit fields, with low bytes of
        // zero.
        EXPECT_EQ(full[i].records.size(), flat[i].records.size());
        if (full[i].formatCode == 2) {
            EXPECT_EQ(full[i].records, flat[i].records);
        }
    }
    ASSERT_LT(row.section, full.size());
    EXPECT_EQ(full[row.section].records, row.records);
}

// The values behind each input are source, direction, frame count, revolutions and the section
// compared. In the first row the palette is section 0, so section 1 is the first frame, at -36
// degrees. Its first point has x = 4186 and z = 12339: x becomes 4186 * 0.809 + 12339 * 0.588,
// about 10639 or 0x298F, z becomes about 7522 or 0x1D62, and y stays 8357 or 0x20A5. The sequence
// row's 200 frames play no part, as its three input frames set the step of 120 degrees.
INSTANTIATE_TEST_SUITE_P(Frames, FullResolutionExport,
    ::testing::Values(
        // At -36 degrees: x held at both ends and blanked, z held at both ends alone.
        FullCase {"indexed_3d_right_with_palette",
            IldaBytes()
                .Palette({{1, 2, 3}})
                .Header(0, 5, 0, 1)
                .Full3D(4186, 8357, 12339, 0, {5})
                .Full3D(32602, 16549, 32563, 8, {6})
                .Full3D(-32678, -16219, 32563, 128, {7})
                .Full3D(-32678, 90, -32717, 0, {9})
                .Full3D(32602, -300, -32717, 0, {10}),
            kLastFrame, kRight, 10, 1, 1,
            {0x29, 0x8F, 0x20, 0xA5, 0x1D, 0x62, 0x00, 0x05, 0x7F, 0xFF, 0x40, 0xA5, 0x1C, 0x0D,
                0x40, 0x06, 0xE3, 0x7F, 0xC0, 0xA5, 0x7F, 0xFF, 0x00, 0x07, 0x80, 0x00, 0x00, 0x5A,
                0xE3, 0xA3, 0x40, 0x09, 0x1B, 0xE9, 0xFE, 0xD4, 0x80, 0x00, 0x80, 0x0A}},
        // The first of three frames, at -120 degrees: y held at both ends and blanked, z
        // held alone; the colours blue, green, red as read.
        FullCase {"true_colour_3d_sequence_down",
            IldaBytes()
                .Header(4, 4, 0, 3)
                .Full3D(1000, -2000, 3000, 0, {1, 2, 3})
                .Full3D(7, -32768, 32767, 0, {4, 5, 6})
                .Full3D(-7, 32767, -32768, 0, {7, 8, 9})
                .Full3D(300, -32768, -32768, 128, {10, 11, 12})
                .Header(4, 1, 1, 3)
                .Full3D(1, 2, 3, 0, {0, 0, 0})
                .Header(4, 1, 2, 3)
                .Full3D(4, 5, 6, 0, {0, 0, 0}),
            kSequence, kDown, 200, 1, 0,
            {0x03, 0xE8, 0x0E, 0x0E, 0x00, 0xE8, 0x00, 0x01, 0x02, 0x03, 0x00, 0x07, 0x7F, 0xFF,
                0x2E, 0xDB, 0x40, 0x04, 0x05, 0x06, 0xFF, 0xF9, 0x80, 0x00, 0xD1, 0x27, 0x40, 0x07,
                0x08, 0x09, 0x01, 0x2C, 0xD1, 0x26, 0x7F, 0xFF, 0x80, 0x0A, 0x0B, 0x0C}},
        // Frame 3, at 108 degrees: a 2D picture turns about its centre and gains depth.
        FullCase {"indexed_2d_left",
            IldaBytes().Header(1, 2, 0, 1).Full2D(20000, -5, 0, {3}).Full2D(-32768, 32767, 64, {4}),
            kLastFrame, kLeft, 10, 1, 2,
            {0xE7, 0xDC, 0xFF, 0xFB, 0x4A, 0x4D, 0x00, 0x03, 0x27, 0x8E, 0x7F, 0xFF, 0x86, 0x44,
                0xC0, 0x04}},
        FullCase {"true_colour_2d_up",
            IldaBytes()
                .Header(5, 2, 0, 1)
                .Full2D(-1, 32767, 0, {21, 22, 23})
                .Full2D(12345, -32768, 0, {24, 25, 26}),
            kLastFrame, kUp, 10, 1, 0,
            {0xFF, 0xFF, 0x67, 0x8D, 0x4B, 0x3C, 0x00, 0x15, 0x16, 0x17, 0x30, 0x39, 0x98, 0x72,
                0xB4, 0xC4, 0x80, 0x18, 0x19, 0x1A}},
        // Frame 200 of 370 over three turns: the summed angle -583.784 (not -583.78378...)
        // shows in the low bytes of x.
        FullCase {"summed_angle",
            IldaBytes()
                .Header(0, 2, 0, 1)
                .Full3D(30000, 0, -30000, 0, {5})
                .Full3D(-31000, 5, 29000, 0, {6}),
            kLastFrame, kRight, 370, 3, 199,
            {0xFC, 0x7A, 0x00, 0x00, 0x7F, 0xFF, 0x00, 0x05, 0x09, 0x0C, 0x00, 0x05, 0x80, 0x00,
                0x80, 0x06}}),
    [](const ::testing::TestParamInfo<FullCase>& row) { return std::string(row.param.name); });

// The sequence export walks the input file again.

// Both exports at both resolutions: whatever the input's last-point bits, each frame written
// has the bit on its last record and on no other, with the blanking of a clamped point kept.
struct LastPointCase {
    const char* name;
    uint8_t source;
    bool fullResolution;
};

void PrintTo(const LastPointCase& row, std::ostream* out)
{
    *out << row.name;
}

class LastPointBit : public Export, public ::testing::WithParamInterface<LastPointCase> { };

TEST_P(LastPointBit, IsOnTheLastRecordOfEveryFrameAndNoOther)
{
    // Frames of three points: the bit early and missing at the end, or early and at the end
    // too. The last point, at a corner of ILDA space, leaves the square (and, at full
    // resolution, the 16-bit range) at some angles and not at others.
    IldaBytes input;
    // The first two points carry the last-point bit in 0x81 and 0xC0, where it must vanish. The
    // third has it only in the odd frames, where i % 2 is 1, so copying the input's bit would fail
    // either way.
    for (uint16_t i = 0; i < 8; ++i)
        input.Header(0, 3, i, 8)
            .Full3D(1000, 2000, 3000, 0x81, {1})
            .Full3D(-1000, 500, 0, 0xC0, {2})
            .Full3D(32767, 100, 32767, i % 2 == 0 ? 0x05 : 0x85, {3});
    ASSERT_TRUE(Load("input.ild", input.EndSection()));
    state->settings.SourceMode = GetParam().source;
    state->settings.FrameCount = 40;
    state->settings.FullResolution = GetParam().fullResolution;
    std::set<int> lastStatuses;
    int frames = 0;
    for (const Section& section : Saved()) {
        // Only the end section has no points here, since the input holds no palette.
        if (section.pointCount == 0)
            continue;
        ++frames;
        SCOPED_TRACE(frames);
        // Three indexed records of 8 bytes. The status is byte 6 of a record, so the three stand
        // at 6, 14 and 22.
        ASSERT_EQ(section.records.size(), 24u);
        EXPECT_EQ(section.records[6], 0x01);
        EXPECT_EQ(section.records[8 + 6], 0x40);
        // Whether the corner point is clamped depends on the angle, so its statuses are collected
        // over all the frames and judged together after the loop.
        lastStatuses.insert(section.records[16 + 6]);
    }
    // The sequence mode writes the 8 input frames and ignores the frame count, while the
    // last-frame mode writes as many as the setting says.
    EXPECT_EQ(frames, GetParam().source == kSequence ? 8 : 40);
    // Unclamped, the last point keeps its 0x05 and gains 0x80, giving 0x85. Clamped, it has 0x40
    // and 0x80, giving 0xC0. Both must occur, or the test would have missed one of the two paths.
    EXPECT_EQ(lastStatuses, (std::set<int> {0x85, 0xC0})) << "a clamped and an unclamped end";
}

INSTANTIATE_TEST_SUITE_P(Exports, LastPointBit,
    ::testing::Values(LastPointCase {"last_frame", kLastFrame, false},
        LastPointCase {"last_frame_full_resolution", kLastFrame, true},
        LastPointCase {"sequence", kSequence, false},
        LastPointCase {"sequence_full_resolution", kSequence, true}),
    [](const ::testing::TestParamInfo<LastPointCase>& row) { return std::string(row.param.name); });

class SequenceExport : public Export {
protected:
    void SetUp() override
    {
        Export::SetUp();
        state->settings.SourceMode = kSequence;
    }

    // The store after loading bytes on their own.
    std::unique_ptr<FrameStore> Loaded(const IldaBytes& bytes)
    {
        // The bytes are loaded through a window and a state of their own, so that the store,
        // captions and input under test stay as they are.
        testing::ScriptedWindow other;
        ToolState single(other);
        other.openAnswers.push_back(Write("single.ild", bytes));
        EXPECT_TRUE(OpenCommand(single));
        // Removed at once, since the tests compare the full list of files in the folder.
        std::filesystem::remove(PathOf("single.ild"));
        // The store is copied out because the state holding it ends with this function.
        return std::make_unique<FrameStore>(single.store);
    }

    // A frame of FrameOf as the store holds it after a load.
    std::unique_ptr<FrameStore> StoreOf(uint16_t points, uint8_t seed)
    {
        // The frame is written as number 0 of 1, whatever its place in the tested file, as number
        // and total have no part in the records.
        IldaBytes bytes;
        return Loaded(FrameOf(bytes, points, 0, 1, seed));
    }

    // The frames that LoadFrames wrote, as the store holds each of them.
    std::vector<std::unique_ptr<FrameStore>> InputFrames(uint16_t frames, uint16_t points)
    {
        std::vector<std::unique_ptr<FrameStore>> stores;
        // Frame and point counts must be those given to LoadFrames, or the stores would not match
        // the file under test.
        for (uint16_t i = 0; i < frames; ++i)
            stores.push_back(StoreOf(points, static_cast<uint8_t>(i * 7 + 1)));
        return stores;
    }
};

TEST_F(SequenceExport, RightOneRevolutionOfFourFrames)
{
    LoadFrames(4, 25);
    state->settings.FrameCount = 500;  // never read here
    // The load has already put its frame numbers into this label. The save adds its own behind
    // them, and only those from this position on are checked below.
    const size_t counted = window.captions[Shown::Label9].size();
    const auto sections = Saved();
    ASSERT_EQ(sections.size(), 5u);
    const auto inputs = InputFrames(4, 25);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(sections[i].frameNumber, i);
        EXPECT_EQ(sections[i].frameTotal, 4);
        // One revolution over the four input frames gives steps of 90 degrees, and input frame i
        // is turned by i + 1 of them.
        EXPECT_EQ(
            sections[i].records, RecordsAt(*inputs[i], -90.0f * static_cast<float>(i + 1), kRight));
    }
    EXPECT_EQ(sections[4].header, kEndSection);
    EXPECT_EQ(std::vector<std::string>(
                  window.captions[Shown::Label9].begin() + static_cast<long>(counted),
                  window.captions[Shown::Label9].end()),
        (std::vector<std::string> {"1", "2", "3", "4"}));
    EXPECT_EQ(window.captions[Shown::Label10],
        (std::vector<std::string> {" 1/ 4", " 2/ 4", " 3/ 4", " 4/ 4"}));
}

TEST_F(SequenceExport, AFrameTotalOfZeroGivesOneSection)
{
    IldaBytes bytes;
    // The header claims a total of 0 and no end section follows: the frame ends with the file. The
    // total written is the number of frames found, here 1.
    ASSERT_TRUE(Load("zero.ild", FrameOf(bytes, 3, 0, 0, 5)));
    const auto sections = Saved();
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections[0].frameNumber, 0);
    EXPECT_EQ(sections[0].frameTotal, 1);
    EXPECT_EQ(window.Caption(Shown::Label10), " 1/ 1");
}

// A section without points is the end section: what follows it is not written.
TEST_F(SequenceExport, ASectionWithoutPointsEndsTheFramesItWrites)
{
    IldaBytes bytes;
    // The headers claim three frames, but the middle section is empty. Only the first frame
    // counts, so the step is the full 360 degrees rather than 120.
    FrameOf(bytes, 6, 0, 3, 9).Header(0, 0, 1, 3);
    FrameOf(bytes, 2, 2, 3, 40);
    ASSERT_TRUE(Load("gap.ild", bytes.EndSection()));
    state->settings.Direction = kLeft;
    const auto sections = Saved();
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections[0].pointCount, 6);
    EXPECT_EQ(sections[0].frameTotal, 1);
    EXPECT_EQ(sections[0].records, RecordsAt(*StoreOf(6, 9), 360.0f, kLeft));
    EXPECT_EQ(sections[1].pointCount, 0);
}

TEST_F(SequenceExport, NinetyTwoRevolutionsWork)
{
    LoadFrames(4, 8);
    state->settings.Revolutions = 92;
    const auto sections = Saved();
    const auto inputs = InputFrames(4, 8);
    ASSERT_EQ(sections.size(), 5u);
    // 92 revolutions over 4 frames are 8280 degrees a step, so the fourth frame stands at 33120,
    // past the signed 16-bit range.
    EXPECT_EQ(sections[3].records, RecordsAt(*inputs[3], -33120.0f, kRight));
}

TEST_F(SequenceExport, ExportingOntoTheInputFileGivesTheRightFile)
{
    LoadFrames(5, 30);
    // The comparison copy has to be made first, because the next save replaces the very input it
    // reads.
    const auto elsewhere = testing::ReadAll((Saved("copy.ild"), PathOf("copy.ild")));
    EXPECT_EQ(Save(inputPath), SaveResult::Written);
    // The sequence export reads its frames from the input while it saves. Output written straight
    // over that file would destroy frames still to be read.
    EXPECT_EQ(testing::ReadAll(inputPath), elsewhere);
    EXPECT_EQ(FolderEntries(), (std::vector<std::string> {"copy.ild", "input.ild"}));
}

TEST_F(SequenceExport, ARefusedInputShowsItsMessageAndNoDialog)
{
    LoadFrames(2, 3);
    // The loaded file is replaced by one whose first section is a palette or has an unknown
    // format. The save meets this when it reads the input again and gives up with Refused, before
    // its dialog.
    for (const auto& [code, text] : {std::pair {2, "Das scheint eine ILDA Farbtabelle zu sein!"},
             std::pair {6, "only ILDA formats 0, 1, 2, 4 and 5"}}) {
        SCOPED_TRACE(code);
        window.messages.clear();
        IldaBytes bytes;
        Write("input.ild", bytes.Header(static_cast<uint8_t>(code), 1, 0, 1).Bytes({1, 2, 3, 4}));
        EXPECT_EQ(Save(PathOf("out.ild")), SaveResult::Refused);
        // No dialog took the queued answer, so it is dropped here and cannot pile up for the next
        // round.
        window.saveAnswers.clear();
        ExpectFailedWith(text, {"input.ild"});
        EXPECT_TRUE(window.filters.size() == 1);  // the open dialog of the load alone
    }
}

TEST_F(SequenceExport, ACancelCreatesNoFile)
{
    LoadFrames(2, 3);
    EXPECT_EQ(Save(std::nullopt), SaveResult::Cancelled);
    EXPECT_EQ(FolderEntries(), (std::vector<std::string> {"input.ild"}));
    // The input is already read before the dialog opens, so a cancel has to close it again.
    EXPECT_FALSE(state->files.IsOpen(FileTable::kInput));
    ExpectIdle(window);
}

// A Stop, by the Preview button or Escape, comes in an event pump of the export.
struct StopRow {
    const char* name;
    uint8_t source;
    int stopInPump;  // counted from the first pump of the save
};

class StoppedSave : public Export, public ::testing::WithParamInterface<StopRow> { };

// Clicks Stop in a chosen event pump and checks that the save ends without pumping again, that the
// old output is untouched and that a new save then runs to its end.
TEST_P(StoppedSave, WritesNothingAndKeepsTheFileThatWasThere)
{
    const StopRow& row = GetParam();
    LoadFrames(5, 12);
    state->settings.SourceMode = row.source;
    state->settings.FrameCount = 50;
    // Write returns the path, so this holds where the old file lies and not its bytes.
    const std::string old = Write("out.ild", IldaBytes().Text("old bytes"));
    // The pump counter runs on from the load, so the row's number is counted from here.
    const int before = window.pumps;
    int pumpsAfterStop = 0;
    window.OnEveryPump([&] {
        // The first click turns the caption back at once but leaves the button disabled, because
        // the save is still on the stack and must unwind before a click may count again.
        if (window.pumps == before + row.stopInPump) {
            ClickPreview(*state);
            EXPECT_EQ(window.Caption(Shown::cmdPreview), "Preview");
            EXPECT_FALSE(window.Takes(Control::cmdPreview));
            ClickPreview(*state);  // a second Stop, or a start, is not taken now
        } else if (window.pumps > before + row.stopInPump) {
            ++pumpsAfterStop;
        }
    });
    EXPECT_EQ(Save(old), SaveResult::Stopped);
    // The hook refers to local variables of this test and must not run in the later save.
    window.OnEveryPump({});
    EXPECT_EQ(pumpsAfterStop, 0);
    EXPECT_EQ(testing::ReadAll(old), IldaBytes().Text("old bytes").Data());
    EXPECT_EQ(FolderEntries(), (std::vector<std::string> {"input.ild", "out.ild"}));
    EXPECT_FALSE(state->files.IsOpen(FileTable::kInput) || state->files.IsOpen(2));
    EXPECT_TRUE(window.messages.empty());
    // Had the second click been taken as a start, a preview would be under way now.
    EXPECT_EQ(state->previewPhase, PreviewPhase::Idle);
    ExpectIdle(window);
    EXPECT_EQ(Save(old), SaveResult::Written);  // and the next save runs whole
}

// The last-frame mode pumps once for each of its 50 frames, so pump 25 is halfway and 50 the last.
// The sequence mode has one pump before its frames, so its five frames fall on pumps 2 to 6.
INSTANTIATE_TEST_SUITE_P(Export, StoppedSave,
    ::testing::Values(StopRow {"LastFrameAtTheFirstFrame", kLastFrame, 1},
        StopRow {"LastFrameHalfway", kLastFrame, 25},
        StopRow {"LastFrameAtTheLastFrame", kLastFrame, 50},
        StopRow {"SequenceAtTheFirstFrame", kSequence, 2},
        StopRow {"SequenceAtTheLastFrame", kSequence, 6}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(Export, AStopOutsideASaveChangesNothing)
{
    LoadFrames(1, 3);
    // The phase must stay idle: a stop remembered here would end the next save before it began.
    StopSave(*state);
    EXPECT_EQ(state->savePhase, SavePhase::Idle);
    ExpectIdle(window);
}

// An input that changed since it was loaded, and what the sequence export must say of it.
struct ChangedInput {
    const char* name;
    // A function rather than the bytes themselves, so that the large inputs are built only when
    // their row runs.
    IldaBytes (*bytes)();  // nothing: the file is gone
    const char* reason;
};

void PrintTo(const ChangedInput& row, std::ostream* out)
{
    *out << row.name;
}

class SequenceExportFailure : public SequenceExport,
                              public ::testing::WithParamInterface<ChangedInput> { };

TEST_P(SequenceExportFailure, ShowsAMessageAndLeavesNoOutput)
{
    const ChangedInput& row = GetParam();
    LoadFrames(2, 3);
    // The change comes after a good load, so the tool still has its frames in the store and only
    // the second reading can find the fault in the file.
    std::filesystem::remove(inputPath);
    if (row.bytes != nullptr)
        Write("input.ild", row.bytes());
    EXPECT_EQ(Save(PathOf("out.ild")), SaveResult::Failed);
    ExpectFailedWith(row.reason,
        row.bytes == nullptr ? std::vector<std::string> {}
                             : std::vector<std::string> {"input.ild"});
    // A changed file's frames are counted again before the dialog, which is then not shown.
    EXPECT_EQ(window.filters.size(), 1u);
}

// The first built input has 32768 frames under headers that claim 2, so the real number must be
// counted to reject it. The overfull section has 32001 points, one beyond the limit, and its
// number 1 appears as frame 2 because messages count from 1. The last row promises three points in
// its second frame and gives one.
INSTANTIATE_TEST_SUITE_P(Inputs, SequenceExportFailure,
    ::testing::Values(ChangedInput {"gone", nullptr, "cannot be opened"},
        ChangedInput {"more_than_32767_frames",
            [] {
                IldaBytes bytes;
                for (uint16_t i = 0; i <= 32767; ++i)
                    FrameOf(bytes, 1, i, 2, 1);
                return bytes;
            },
            "frame total is 32768 or more"},
        ChangedInput {"too_many_points",
            [] {
                IldaBytes bytes;
                return FrameOf(bytes, 3, 0, 2, 1).OverfullSection(32001, 1, 2);
            },
            "frame 2 has more than 32000 points"},
        ChangedInput {"cut_short",
            [] {
                IldaBytes bytes;
                return FrameOf(bytes, 3, 0, 3, 1).Header(0, 3, 1, 3).Point3D(1, 1, 1);
            },
            "ends in frame 2, before the 3 frames"}),
    [](const ::testing::TestParamInfo<ChangedInput>& row) { return std::string(row.param.name); });

// Sections of every kind, and palettes, through both exports.
class KindsExport : public SequenceExport {
protected:
    // The source mode stays set after the call, so each save of these tests names its own.
    std::vector<Section> SavedAs(uint8_t source)
    {
        state->settings.SourceMode = source;
        return Saved();
    }
};

Bytes Ascii(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// A palette section as the tool writes it, followed by its colours.
Bytes PaletteSection(const Bytes& colours)
{
    // Three bytes make one colour. The header below has room for the low byte of the count only,
    // which is enough for up to 255 colours.
    const auto count = static_cast<uint8_t>(colours.size() / 3);
    Bytes bytes = Ascii("ILDA");
    bytes.insert(bytes.end(), {0, 0, 0, 2});
    // Both texts are exactly 8 characters long, as the copy of 8 bytes needs. They fill the name
    // and company fields, and the header comes to 32 bytes.
    for (const char* text : {"        ", "Orbivane"})
        bytes.insert(bytes.end(), text, text + 8);
    bytes.insert(bytes.end(), {0, count, 0, 0, 0, 0, 0, 0});
    bytes.insert(bytes.end(), colours.begin(), colours.end());
    return bytes;
}

// Joins what Sections took apart, so that a palette can be compared byte for byte with its header.
Bytes Whole(const Section& section)
{
    Bytes bytes = section.header;
    bytes.insert(bytes.end(), section.records.begin(), section.records.end());
    return bytes;
}

// Builds five points in format 4, or in the 2D layout for the other code used here, 5. The third
// point is blanked. Blue, green and red start far apart, at 1, 101 and 201 or at 11, 111 and 211,
// so swapped colours cannot pass.
IldaBytes TrueColourFrame(uint8_t formatCode, uint16_t number, uint16_t total, uint8_t seed)
{
    IldaBytes bytes;
    bytes.Header(formatCode, 5, number, total);
    for (uint8_t j = 0; j < 5; ++j) {
        const auto x = static_cast<uint8_t>(seed + 47 * j);
        const auto y = static_cast<uint8_t>(seed * 5 + 29 * j);
        const auto status = static_cast<uint8_t>(j == 2 ? 64 : 0);
        if (formatCode == 4)
            bytes.Point3DTrueColour(x, y, static_cast<uint8_t>(seed + 90 * j), status,
                static_cast<uint8_t>(j + 1), static_cast<uint8_t>(j + 101),
                static_cast<uint8_t>(j + 201));
        else
            bytes.Point2DTrueColour(x, y, status, static_cast<uint8_t>(j + 11),
                static_cast<uint8_t>(j + 111), static_cast<uint8_t>(j + 211));
    }
    return bytes;
}

TEST_F(KindsExport, EachFrameIsWrittenInTheKindItWasReadIn)
{
    IldaBytes bytes = TrueColourFrame(4, 0, 4, 3);
    FrameOf(bytes, 4, 1, 4, 20);
    bytes.Append(TrueColourFrame(5, 2, 4, 40));
    bytes.Header(1, 2, 3, 4).Point2D(0x30, 0x40, 0, 9).Point2D(0xD0, 0xE0, 0, 8);
    ASSERT_TRUE(Load("mixed.ild", bytes.EndSection()));
    const auto sections = SavedAs(kSequence);
    ASSERT_EQ(sections.size(), 5u);
    // Each input frame is loaded from a file of its own, because the store keeps only the frame
    // read last. The vector is filled in a lambda since unique pointers cannot be copied out of an
    // initializer list.
    const std::vector<std::unique_ptr<FrameStore>> inputs = [&] {
        std::vector<std::unique_ptr<FrameStore>> stores;
        stores.push_back(Loaded(TrueColourFrame(4, 0, 1, 3)));
        IldaBytes second;
        stores.push_back(Loaded(FrameOf(second, 4, 0, 1, 20)));
        stores.push_back(Loaded(TrueColourFrame(5, 0, 1, 40)));
        stores.push_back(Loaded(
            IldaBytes().Header(1, 2, 0, 1).Point2D(0x30, 0x40, 0, 9).Point2D(0xD0, 0xE0, 0, 8)));
        return stores;
    }();
    // Formats 4, 0, 5 and 1 go in. The 2D kinds come out as their 3D counterparts, because a
    // turned picture has depth: 5 becomes 4 and 1 becomes 0.
    const std::vector<int> codes {4, 0, 4, 0};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(sections[i].formatCode, codes[i]);
        EXPECT_EQ(sections[i].frameNumber, i);
        EXPECT_EQ(sections[i].frameTotal, 4);
        EXPECT_EQ(
            sections[i].records, RecordsAt(*inputs[i], -90.0f * static_cast<float>(i + 1), kRight));
    }
    // The colours as read: blue, green, red of the format-5 frame's third point.
    EXPECT_EQ(Bytes(sections[2].records.begin() + 27, sections[2].records.begin() + 30),
        (Bytes {13, 113, 213}));
    EXPECT_EQ(sections[4].header, kEndSection);

    const auto last = SavedAs(kLastFrame);
    // 200 frames and the end section. The frame stored last is the indexed one, and without a
    // palette in the input no palette section is added.
    ASSERT_EQ(last.size(), 201u);
    EXPECT_EQ(last[0].formatCode, 0);
}

// A section without points of another kind ends the frames as any end section does: the
// palette before it colours no frame and is not written.
TEST_F(KindsExport, AnEmptySectionOfAnotherKindEndsTheFrames)
{
    IldaBytes bytes = TrueColourFrame(4, 0, 3, 3);
    bytes.Palette({{10, 11, 12}}).Header(0, 0, 1, 3);
    bytes.Append(TrueColourFrame(5, 2, 3, 40));
    ASSERT_TRUE(Load("gap.ild", bytes.EndSection()));
    const auto sections = SavedAs(kSequence);
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections[0].formatCode, 4);
    EXPECT_EQ(sections[0].frameTotal, 1);
    // A single frame counts, so it makes the whole revolution of -360 degrees in one step.
    EXPECT_EQ(
        sections[0].records, RecordsAt(*Loaded(TrueColourFrame(4, 0, 1, 3)), -360.0f, kRight));
    EXPECT_EQ(sections[1].pointCount, 0);
}

// A palette after the last frame colours none and is not written.
TEST_F(KindsExport, PalettesGoWhereTheyStoodBetweenTheFrames)
{
    IldaBytes bytes;
    FrameOf(bytes, 3, 0, 4, 1).Palette({{10, 11, 12}, {13, 14, 15}});
    FrameOf(bytes, 2, 1, 4, 2);
    bytes.Header(1, 2, 2, 4).Point2D(0x30, 0x40, 0, 1).Point2D(0x50, 0x60, 64, 5);
    bytes.Palette({{99, 98, 97}});
    ASSERT_TRUE(Load("palettes.ild", bytes.EndSection()));
    // Palettes do not count as frames: five sections with content give the numbers 1 to 3.
    EXPECT_EQ(window.captions[Shown::Label9], (std::vector<std::string> {"1", "2", "3"}));
    EXPECT_EQ(state->store.PointCount, 2);
    // The palette in force is the one before the last frame, with two colours, and not the
    // single-colour one that follows it.
    EXPECT_EQ(state->store.FramePalette.count, 2);
    // Points count from 1 and colour indexes from 0, so the first point, with index 1, takes the
    // second colour, 13, 14, 15.
    EXPECT_EQ(state->store.PointRed[1], 13);
    EXPECT_EQ(state->store.PointBlue[2], 255);  // beyond the palette's colours: white

    const Bytes first = PaletteSection({10, 11, 12, 13, 14, 15});
    const auto sequence = SavedAs(kSequence);
    // Frame, palette, two frames and the end section. The trailing palette would have made it six.
    ASSERT_EQ(sequence.size(), 5u);
    EXPECT_EQ(Whole(sequence[1]), first);
    // Each pair is a section index and the frame number expected there. The palette at index 1
    // takes up a section but no frame number, so the two drift apart by one.
    for (const auto& [at, number] : {std::pair {0, 0}, {2, 1}, {3, 2}}) {
        EXPECT_EQ(sequence[at].formatCode, 0) << at;
        EXPECT_EQ(sequence[at].frameNumber, number) << at;
        EXPECT_EQ(sequence[at].frameTotal, 3) << at;
    }
    EXPECT_EQ(sequence[3].pointCount, 2);
    EXPECT_EQ(sequence[4].pointCount, 0);

    state->settings.FrameCount = 10;
    const auto last = SavedAs(kLastFrame);
    // The palette in force, ten frames and the end section.
    ASSERT_EQ(last.size(), 12u);
    EXPECT_EQ(Whole(last[0]), first);
    EXPECT_EQ(last[1].frameNumber, 0);
    EXPECT_EQ(last[10].frameNumber, 9);
    EXPECT_EQ(last[10].frameTotal, 10);
}

TEST_F(KindsExport, LeadingPalettesAreWrittenFirstAndTheTotalIsTheFirstFrames)
{
    IldaBytes bytes;
    // The first palette's header claims a total of 9, which must show up neither in the frames nor
    // in the palette section written.
    bytes.Header(2, 1, 0, 9).Bytes({1, 2, 3}).Palette({{4, 5, 6}, {7, 8, 9}});
    FrameOf(bytes, 2, 0, 2, 5);
    FrameOf(bytes, 3, 1, 2, 6);
    ASSERT_TRUE(Load("leading.ild", bytes.EndSection()));
    EXPECT_EQ(window.captions[Shown::Label9], (std::vector<std::string> {"1", "2"}));
    EXPECT_EQ(state->store.FramePalette.colours[1], (Rgb {7, 8, 9}));

    const auto sequence = SavedAs(kSequence);
    ASSERT_EQ(sequence.size(), 5u);
    // The sequence mode writes both palettes in their order, although the second has replaced the
    // first before a frame uses it. The last-frame mode below writes only the one in force.
    EXPECT_EQ(Whole(sequence[0]), PaletteSection({1, 2, 3}));
    EXPECT_EQ(Whole(sequence[1]), PaletteSection({4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(sequence[2].frameNumber, 0);
    EXPECT_EQ(sequence[3].frameTotal, 2);

    const auto last = SavedAs(kLastFrame);
    EXPECT_EQ(Whole(last[0]), PaletteSection({4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(last[1].formatCode, 0);
}

TEST_F(KindsExport, AFormatFiveTotalThatCountsTheEndSectionWritesEachFrameOnce)
{
    IldaBytes bytes = TrueColourFrame(5, 0, 3, 7);
    bytes.Append(TrueColourFrame(5, 1, 3, 70));
    // The empty third section brings the headers' total of 3 about, yet only two frames have
    // points. Trusting the headers would turn by 120 degrees a frame instead of 180.
    ASSERT_TRUE(Load("five.ild", bytes.Header(5, 0, 2, 3)));
    EXPECT_EQ(window.captions[Shown::Label9], (std::vector<std::string> {"1", "2"}));
    EXPECT_TRUE(state->store.TrueColour);
    const auto secondFrame = Loaded(TrueColourFrame(5, 0, 1, 70));
    EXPECT_EQ(state->store.PointX, secondFrame->PointX);

    const auto sequence = SavedAs(kSequence);
    ASSERT_EQ(sequence.size(), 3u);
    EXPECT_EQ(sequence[1].formatCode, 4);
    EXPECT_EQ(sequence[1].frameTotal, 2);
    // The second of two frames, at two steps of -180 degrees.
    EXPECT_EQ(sequence[1].records, RecordsAt(*secondFrame, -360.0f, kRight));

    state->settings.FrameCount = 10;
    const auto last = SavedAs(kLastFrame);
    ASSERT_EQ(last.size(), 11u);  // no palette for a true-colour frame
    EXPECT_EQ(last[0].formatCode, 4);
    EXPECT_EQ(last[0].records, RecordsAt(*secondFrame, -36.0f, kRight));
}

TEST_F(KindsExport, AnUnknownSectionOrAMissingSignatureFailsWithAMessageAndLeavesNoFile)
{
    LoadFrames(2, 3);
    IldaBytes later;
    // The unknown format comes after a good frame and a palette, so the save fails partway through
    // the input. The message says frame 1, as the palette is not counted.
    FrameOf(later, 3, 0, 2, 1).Palette(2).Header(6, 1, 0, 0).Bytes({0, 1, 2, 3});
    IldaBytes unsigned_;
    // Apart from the fourth letter of the signature this is a regular 32-byte header, so the
    // signature alone must give it away.
    unsigned_.Text("ILDX").Bytes({0, 0, 0, 0}).Text("name    company ");
    unsigned_.Bytes({0, 2, 0, 0, 0, 2, 0, 0}).Point3D(1, 1, 1);
    for (const auto& [bytes, reason] :
        {std::pair {later, "the section after frame 1 has format code 6"},
            std::pair {unsigned_,
                "The file does not look like an ILDA file: it does not begin with \"ILDA\". "
                "Cannot save"}}) {
        SCOPED_TRACE(reason);
        // ExpectFailedWith allows a single message, so that of the round before has to go.
        window.messages.clear();
        Write("input.ild", bytes);
        EXPECT_EQ(Save(PathOf("out.ild")), SaveResult::Failed);
        ExpectFailedWith(reason, {"input.ild"});
    }
}

}  // namespace
}  // namespace orbivane
