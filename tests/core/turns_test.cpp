// The turn of any frame, about any centre and axis, over any range of a sequence. The
// expected points are worked out by hand from the turn's formulas, with c0 = cos(a k) and
// c90 = cos((a + 90) k) for k = 0.0174532: at a quarter turn c0 is about 8.3e-6 and c90
// about -1 (at 90) or 1 (at -90).

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "commands/load.h"
#include "commands/preview_command.h"
#include "commands/save_command.h"
#include "rotation/full_turn.h"
#include "rotation/pivot.h"
#include "rotation/projection.h"
#include "support/output_sections.h"
#include "support/tool_fixture.h"
#include "tool/input_walk.h"
#include "tool/picture_centre.h"

namespace orbivane {
namespace {

using testing::IldaBytes;
using testing::Section;
using testing::Sections;
using Bytes = std::vector<uint8_t>;

struct PlaneCase {
    const char* name;
    uint8_t direction;
    float angle;
    int16_t x, y;
    int16_t screenX, screenY;
};

void PrintTo(const PlaneCase& row, std::ostream* out)
{
    *out << row.name;
}

class PictureAxisTurn : public ::testing::TestWithParam<PlaneCase> { };

// Clockwise as seen in the preview, where ScreenY runs downwards: the point right of the
// centre goes down, the one above it goes right. Depth plays no part.
TEST_P(PictureAxisTurn, TurnsXAndYAboutTheCentreOfSpace)
{
    const PlaneCase& c = GetParam();
    auto store = std::make_unique<FrameStore>();
    for (const uint8_t z : {uint8_t {0}, uint8_t {9}, uint8_t {254}}) {
        store->PointX[3] = c.x;
        store->PointY[3] = c.y;
        store->PointZ[3] = z;
        ProjectPoint(*store, 3, c.angle, c.direction);
        EXPECT_EQ(store->ScreenX[3], c.screenX) << "z " << int {z};
        EXPECT_EQ(store->ScreenY[3], c.screenY) << "z " << int {z};
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PictureAxisTurn,
    ::testing::Values(PlaneCase {"clockwise_at_0", kClockwise, 0.0f, 200, 90, 200, 165},
        PlaneCase {"clockwise_right_goes_down", kClockwise, 90.0f, 200, 127, 127, 201},
        PlaneCase {"clockwise_top_goes_right", kClockwise, 90.0f, 127, 200, 200, 128},
        PlaneCase {"clockwise_half_turn", kClockwise, 180.0f, 200, 150, 54, 151},
        PlaneCase {"anticlockwise_right_goes_up", kAnticlockwise, -90.0f, 200, 127, 127, 55},
        PlaneCase {"anticlockwise_top_goes_left", kAnticlockwise, -90.0f, 127, 200, 54, 128}),
    [](const ::testing::TestParamInfo<PlaneCase>& row) { return std::string(row.param.name); });

TEST(PictureAxisDirections, ClockwiseRisesLikeLeftAndAnticlockwiseFallsLikeRight)
{
    EXPECT_FALSE(TurnsDownwards(kClockwise));
    EXPECT_TRUE(TurnsDownwards(kAnticlockwise));
    EXPECT_TRUE(PictureAxis(kClockwise) && PictureAxis(kAnticlockwise));
    EXPECT_FALSE(PictureAxis(kUp) || VerticalAxis(kClockwise));
    EXPECT_STREQ(kDirectionNames[kClockwise], "clockwise");
    EXPECT_STREQ(kDirectionNames[kAnticlockwise], "anticlockwise");
}

struct FullCase {
    const char* name;
    uint8_t direction;
    float angle;
    FullPoint point;
    Pivot pivot;
    TurnedPoint turned;
};

void PrintTo(const FullCase& row, std::ostream* out)
{
    *out << row.name;
}

class FullPictureTurn : public ::testing::TestWithParam<FullCase> { };

// One point alone and the same point in a frame of others, through the loop of the export.
TEST_P(FullPictureTurn, TurnsAboutThePivot)
{
    const FullCase& c = GetParam();
    const ViewCosines view(c.angle);
    EXPECT_EQ(TurnFullPoint(c.point, view, c.direction, c.pivot), c.turned);
    std::vector<int16_t> x {1, c.point.x, -5}, y {2, c.point.y, 6}, z {3, c.point.z, 7};
    std::vector<int16_t> tx(3), ty(3), tz(3);
    std::vector<uint8_t> clamped(3);
    TurnFullFrame({x, y, z}, view, c.direction, {tx, ty, tz, clamped}, c.pivot);
    EXPECT_EQ((TurnedPoint {tx[1], ty[1], tz[1], clamped[1]}), c.turned);
}

INSTANTIATE_TEST_SUITE_P(Cases, FullPictureTurn,
    ::testing::Values(FullCase {"clockwise_quarter", kClockwise, 90.0f, {1000, 0, 5}, kFullCentre,
                          {0, -1000, 5, 0}},
        FullCase {"clockwise_quarter_top", kClockwise, 90.0f, {0, 1000, -3}, kFullCentre,
            {1000, 0, -3, 0}},
        FullCase {"anticlockwise_quarter", kAnticlockwise, -90.0f, {1000, 0, 5}, kFullCentre,
            {0, 1000, 5, 0}},
        // x' is 46339, held at the end and blanked; z is kept.
        FullCase {"clockwise_corner_held", kClockwise, 45.0f, {32767, 32767, 9}, kFullCentre,
            {32767, 0, 9, 1}},
        // y' is about 46340 and -46341, held at the ends and blanked, with x' about -1.1 and 0:
        // a Y held alone blanks the point too.
        FullCase {"clockwise_y_held_above", kClockwise, 45.0f, {-32768, 32767, 9}, kFullCentre,
            {-1, 32767, 9, 1}},
        FullCase {"anticlockwise_y_held_below", kAnticlockwise, -45.0f, {-32768, -32768, 9},
            kFullCentre, {0, -32768, 9, 1}},
        // x' = 499.504, y' = -499.500004.
        FullCase {"clockwise_about_a_half", kClockwise, 90.0f, {1000, 0, 5}, {500, 0.5, 0},
            {500, -500, 5, 0}},
        // x' = 600.004 and z' = 599.999 about (500, -, 100).
        FullCase {
            "right_about_a_pivot", kRight, 90.0f, {1000, 7, 0}, {500, 0, 100}, {600, 7, 600, 0}}),
    [](const ::testing::TestParamInfo<FullCase>& row) { return std::string(row.param.name); });

// A 2D frame and a 3D one, offset values and 16-bit values, each with a centre on a half.
TEST(PictureBox, TheCentreIsTheMiddleOfTheBoxAroundEveryPoint)
{
    auto store = std::make_unique<FrameStore>();
    const int16_t xs[] = {10, 21, 13}, ys[] = {100, 150, 120}, fullX[] = {-1000, 3001, 0};
    const int16_t fullY[] = {0, 10, 4}, fullZ[] = {-7, 8, 0};
    const uint8_t zs[] = {30, 61, 40}, statuses[] = {0, 64, 128};
    for (int j = 1; j <= 3; ++j) {
        store->PointX[j] = xs[j - 1];
        store->PointY[j] = ys[j - 1];
        store->FullX[j] = fullX[j - 1];
        store->FullY[j] = fullY[j - 1];
        store->PointStatus[j] = statuses[j - 1];
    }
    store->PointX[4] = 250;  // beyond PointCount: left by a longer frame, not written
    store->PointCount = 3;
    Pivots flat = FramePivots(*store, kAboutPicture);
    EXPECT_EQ(flat.offset, (Pivot {15.5, 125.0, 0.0}));
    EXPECT_EQ(flat.full, (Pivot {1000.5, 5.0, 0.0}));
    for (int j = 1; j <= 3; ++j) {
        store->PointZ[j] = zs[j - 1];
        store->FullZ[j] = fullZ[j - 1];
    }
    const Pivots deep = FramePivots(*store, kAboutPicture);
    EXPECT_EQ(deep.offset, (Pivot {15.5, 125.0, 45.5}));
    EXPECT_EQ(deep.full, (Pivot {1000.5, 5.0, 0.5}));
    EXPECT_EQ(FramePivots(*store, kAboutSpace).offset, kOffsetCentre);
    store->PointCount = 0;
    EXPECT_EQ(FramePivots(*store, kAboutPicture).offset, kOffsetCentre);
    EXPECT_EQ(FramePivots(*store, kAboutPicture).full, kFullCentre);
}

// High bytes of the offset values used below: ConvertValue gives 200 for 73, 127 for 0.
constexpr uint8_t k200 = 73;
constexpr uint8_t k127 = 0;

class Turns : public testing::ToolFixture {
protected:
    std::vector<Section> Saved()
    {
        window.saveAnswers.push_back(PathOf("out.ild"));
        EXPECT_EQ(SaveCommand(*state), SaveResult::Written);
        EXPECT_TRUE(window.messages.empty());
        return Sections(testing::ReadAll(PathOf("out.ild")));
    }

    // The X bytes of the first record of every frame section.
    static std::vector<int> FirstX(const std::vector<Section>& sections)
    {
        std::vector<int> xs;
        for (const Section& section : sections)
            if (section.formatCode != 2 && !section.records.empty())
                xs.push_back(section.records[0]);
        return xs;
    }
};

// Frame 10 of 40 stands a quarter turn away: at 90 degrees for Clockwise, -90 for
// Anticlockwise. Offset Y 127 - 73 = 54 is written as 54 + 127 = 181, 200 as 73.
TEST_F(Turns, AQuarterTurnInThePicturesPlaneIsWrittenBothWays)
{
    IldaBytes bytes;
    bytes.Header(0, 1, 0, 1).Point3D(k200, k127, 0x40);
    ASSERT_TRUE(Load("one.ild", bytes.EndSection()));
    state->settings.FrameCount = 40;
    for (const auto& [direction, y] :
        {std::pair {kClockwise, 181}, std::pair {kAnticlockwise, 73}}) {
        SCOPED_TRACE(kDirectionNames[direction]);
        state->settings.Direction = direction;
        const std::vector<Section> sections = Saved();
        ASSERT_EQ(sections.size(), 41u);
        const Bytes& quarter = sections[9].records;
        EXPECT_EQ(quarter[0], 254);  // offset 127 comes back as 254
        EXPECT_EQ(quarter[2], y);
        EXPECT_EQ(quarter[4], 0);
        EXPECT_EQ(quarter[6], 128);  // the frame's last point
    }
}

// A 2D file lies at depth 0. About the centre of space a quarter turn to the right takes
// every point to the left edge (x' about -0.001: clamped to 1 and blanked); about the
// picture's centre (15.5, 125, 0) the points close up on x = 15.5: 15.49995, 15.50005 and
// 15.49998 round to 15, 16 and 15, written as 142, 143 and 142.
TEST_F(Turns, AboutThePicturesCentreA2DFrameTurnsInPlace)
{
    IldaBytes bytes;
    bytes.Header(1, 3, 0, 1).Point2D(137, 227).Point2D(148, 23, 64).Point2D(140, 247);
    ASSERT_TRUE(Load("flat.ild", bytes.EndSection()));
    state->settings.FrameCount = 40;
    state->settings.Pivot = kAboutPicture;
    const Bytes picture = Saved()[9].records;
    EXPECT_EQ((Bytes {picture[0], picture[8], picture[16]}), (Bytes {142, 143, 142}));
    // The last-point bit on the frame's last record.
    EXPECT_EQ((Bytes {picture[6], picture[14], picture[22]}), (Bytes {0, 64, 128}));
    state->settings.Pivot = kAboutSpace;
    const Bytes space = Saved()[9].records;
    EXPECT_EQ((Bytes {space[0], space[8], space[16]}), (Bytes {128, 128, 128}));
    EXPECT_EQ((Bytes {space[6], space[14], space[22]}), (Bytes {64, 64, 192}));
}

// Frames 2 to 5 of 6 turn right by 90, 180, 270 and 360 degrees (a step of 360 / 4); 1 and
// 6 stand at 0. Offset X 200 at depth 127 turns to 127, 54, 127 and 200, written as 254,
// 181, 254 and 73. A palette between frames stays where it stood.
TEST_F(Turns, ARangeInTheMiddleTurnsAndTheFramesAroundItStandStill)
{
    IldaBytes bytes;
    for (uint16_t i = 0; i < 6; ++i) {
        if (i == 3)
            bytes.Palette({{1, 2, 3}});
        bytes.Header(0, 1, i, 6).Point3D(k200, k127, k127);
    }
    ASSERT_TRUE(Load("six.ild", bytes.EndSection()));
    state->settings.SourceMode = kSequence;
    state->settings.From = 2;
    state->settings.To = 5;
    const std::vector<Section> sections = Saved();
    ASSERT_EQ(sections.size(), 8u);
    EXPECT_EQ(sections[3].formatCode, 2);
    EXPECT_EQ(FirstX(sections), (std::vector<int> {73, 254, 181, 254, 73, 73}));
    std::vector<int> numbers;
    for (const Section& section : sections)
        if (section.formatCode == 0 && !section.records.empty()) {
            numbers.push_back(section.frameNumber);
            EXPECT_EQ(section.frameTotal, 6);
        }
    EXPECT_EQ(numbers, (std::vector<int> {0, 1, 2, 3, 4, 5}));
}

// The range ends a whole turn on, which the 8-bit turn cannot tell from 0; the 16-bit one can:
// at the range's last angle Z 30000 comes out about one unit off in X. Frames 1 and 4 stand
// as they were read.
TEST_F(Turns, AtFullResolutionTheFramesAroundARangeStandAtZero)
{
    IldaBytes bytes;
    for (uint16_t i = 0; i < 4; ++i)
        bytes.Header(0, 1, i, 4).Bytes({0x00, 0x00, 0x00, 0x00, 0x75, 0x30, 0, 1});
    ASSERT_TRUE(Load("four.ild", bytes.EndSection()));
    state->settings.SourceMode = kSequence;
    state->settings.FullResolution = true;
    state->settings.From = 2;
    state->settings.To = 3;
    const std::vector<Section> sections = Saved();
    ASSERT_EQ(sections.size(), 5u);
    for (const size_t unturned : {0u, 3u})
        EXPECT_EQ(sections[unturned].records, (Bytes {0x00, 0x00, 0x00, 0x00, 0x75, 0x30, 128, 1}))
            << "frame " << unturned + 1;
}

class SequenceCentre : public Turns {
protected:
    // Frame 1 and 5 reach far out; 2, 3 and 4 lie within; a palette before 4.
    void SetUp() override
    {
        Turns::SetUp();
        IldaBytes bytes;
        bytes.Header(0, 1, 0, 5).Point3D(ToHigh(1), ToHigh(1), ToHigh(1));
        bytes.Header(0, 2, 1, 5).Point3D(ToHigh(50), ToHigh(100), ToHigh(10));
        bytes.Point3D(ToHigh(60), ToHigh(120), ToHigh(20), 64);
        bytes.Header(0, 1, 2, 5).Point3D(ToHigh(55), ToHigh(110), ToHigh(15));
        bytes.Palette({{1, 2, 3}});
        bytes.Header(1, 1, 3, 5).Point2D(ToHigh(71), ToHigh(110));
        bytes.Header(0, 1, 4, 5).Point3D(ToHigh(254), ToHigh(254), ToHigh(254));
        ASSERT_TRUE(Load("five.ild", bytes.EndSection()));
        state->settings.Pivot = kAboutPicture;
        state->settings.FullResolution = true;
    }

    // The high byte that ConvertValue makes the offset value from.
    static uint8_t ToHigh(int offset)
    {
        return static_cast<uint8_t>(offset < 127 ? offset + 127 : offset - 127);
    }

    Pivots CentreOf(FrameRange range)
    {
        const auto header = OpenInputFile(*state);
        EXPECT_TRUE(header.has_value());
        InputClosing closing(*state);
        const auto frames = FramesOfInput(*state, *header);
        EXPECT_TRUE(frames.has_value());
        return SequencePivots(*state, *frames, range, state->settings.FullResolution);
    }
};

TEST_F(SequenceCentre, OnlyTheFramesOfTheRangeCount)
{
    // Frames 2 to 4: X 50 to 71, Y 100 to 120, Z 0 (the 2D frame) to 20.
    EXPECT_EQ(CentreOf({2, 4}).offset, (Pivot {60.5, 110.0, 10.0}));
    // At full resolution X runs from 177 x 256 + 0x5A - 65536 = -20134 to 198 x 256 + 0x5A -
    // 65536 = -14758; Z from 0 (the 2D frame) to 137 x 256 + 0x33 - 65536 = -30413.
    EXPECT_EQ(CentreOf({2, 4}).full.x, -17446.0);
    EXPECT_EQ(CentreOf({2, 4}).full.z, -15206.5);
    // All of them: the 2D frame lies at depth 0.
    EXPECT_EQ(CentreOf({1, 5}).offset, (Pivot {127.5, 127.5, 127.0}));
}

// One frame alone is its own centre; About the space centre no pass is made.
TEST_F(SequenceCentre, ARangeOfOneFrameTurnsAboutItsOwnPoints)
{
    EXPECT_EQ(CentreOf({3, 3}).offset, (Pivot {55.0, 110.0, 15.0}));
    state->settings.Pivot = kAboutSpace;
    EXPECT_EQ(CentreOf({2, 4}).offset, kOffsetCentre);
}

// Palette 1 colours frame 1, palette 2 frames 2 and 3.
class ChosenFrame : public Turns {
protected:
    void SetUp() override
    {
        Turns::SetUp();
        IldaBytes bytes;
        bytes.Palette({{10, 20, 30}, {40, 50, 60}});
        bytes.Header(0, 1, 0, 3).Point3D(0x10, 0x20, 0x30, 0, 1);
        bytes.Palette({{1, 1, 1}, {2, 2, 2}, {70, 80, 90}});
        bytes.Header(1, 2, 1, 3).Point2D(0x40, 0x50, 0, 2).Point2D(0x60, 0x70, 0, 0);
        bytes.Header(1, 1, 2, 3).Point2D(0x11, 0x22, 0, 0);
        input = Write("three.ild", bytes.EndSection());
    }

    std::string input;
};

TEST_F(ChosenFrame, TheLoadReadsTheChosenFrameWithThePaletteBeforeIt)
{
    window.openAnswers.push_back(input);
    ASSERT_TRUE(OpenCommand(*state, 2));
    EXPECT_EQ(state->settings.Frame, 2);
    EXPECT_EQ(state->loadedFrames, 3);
    EXPECT_EQ(window.Caption(testing::Shown::Label9), "3");
    EXPECT_EQ(state->store.PointCount, 2);
    EXPECT_EQ(state->store.PointX[1], ConvertValue(0x40));
    EXPECT_EQ(state->store.FramePalette.count, 3);
    EXPECT_EQ(state->store.PointRed[1], 70);
    // The picture is frame 2's, from the last point of frame 1 on.
    EXPECT_EQ(window.picture.size(), 2u);
    const std::vector<Section> sections = Saved();
    ASSERT_EQ(sections[0].formatCode, 2);
    EXPECT_EQ(sections[0].records, (Bytes {1, 1, 1, 2, 2, 2, 70, 80, 90}));
}

TEST_F(ChosenFrame, ChoosingAnotherFrameReadsIt)
{
    ASSERT_TRUE(Open(input));
    EXPECT_EQ(state->settings.Frame, 3);
    ASSERT_TRUE(ChooseFrameCommand(*state, 1));
    EXPECT_EQ(state->settings.Frame, 1);
    EXPECT_EQ(state->store.PointCount, 1);
    EXPECT_EQ(state->store.PointZ[1], ConvertValue(0x30));
    EXPECT_EQ(state->store.PointRed[1], 40);
    EXPECT_EQ(window.Caption(testing::Shown::Label9), "3");
    EXPECT_TRUE(window.enabled[Control::cmdOpen] && window.enabled[Control::cmdSave]);
    ASSERT_TRUE(ChooseFrameCommand(*state, 2));
    EXPECT_EQ(state->settings.Frame, 2);
    EXPECT_EQ(state->heldFrame, 2);
    EXPECT_EQ(state->store.FramePalette.count, 3);
    // While a walk holds the input, nothing is read.
    state->files.OpenInput(FileTable::kInput, input);
    EXPECT_FALSE(ChooseFrameCommand(*state, 3));
    EXPECT_EQ(state->settings.Frame, 2);
}

// Frame k of many, a palette before every tenth: its first point's X high byte is k % 256
// and its colour index 1 takes the palette's second colour, whose red is the palette's number.
IldaBytes ManyFrames(int frames, int palettesFrom = 0)
{
    IldaBytes bytes;
    for (int k = 1; k <= frames; ++k) {
        if (k % 10 == 1)
            bytes.Palette({{0, 0, 0}, {static_cast<uint8_t>(palettesFrom + k / 10), 5, 6}});
        bytes.Header(0, 3, static_cast<uint16_t>(k - 1), 1);
        bytes.Point3D(static_cast<uint8_t>(k % 256), 1, 2, 0, 1).Point3D(3, 4, 5).Point3D(6, 7, 8);
    }
    return bytes.EndSection();
}

// The load keeps where each frame begins: a frame chosen later is read alone, with the
// palette in effect for it, wherever it lies; only a file changed since is walked again.
TEST_F(ChosenFrame, AFrameIsReadFromWhereItBeginsUnlessTheFileChanged)
{
    const std::string many = Write("many.ild", ManyFrames(500));
    ASSERT_TRUE(Open(many));
    const size_t counted = window.captions[testing::Shown::Label9].size();
    for (const int frame : {1, 500, 255}) {
        SCOPED_TRACE(frame);
        const int pumps = window.pumps;
        ASSERT_TRUE(ChooseFrameCommand(*state, frame));
        EXPECT_EQ(window.pumps - pumps, 1);  // the opening's alone: no frame is walked
        EXPECT_EQ(state->store.PointX[1], ConvertValue(static_cast<uint8_t>(frame % 256)));
        EXPECT_EQ(state->store.PointRed[1], (frame - 1) / 10);
    }
    EXPECT_EQ(window.captions[testing::Shown::Label9].size(), counted);

    // A palette more at the start moves every frame, and the palettes count from 100.
    Write("many.ild", IldaBytes().Palette(4).Append(ManyFrames(500, 100)));
    ASSERT_TRUE(ChooseFrameCommand(*state, 30));
    EXPECT_EQ(state->store.PointX[1], ConvertValue(30));
    EXPECT_EQ(state->store.PointRed[1], 102);
    const auto& counter = window.captions[testing::Shown::Label9];
    EXPECT_EQ(counter.size() - counted, 31u);  // walked to frame 30, then the file's frames
    EXPECT_EQ(counter.back(), "500");
}

// Waits out the last tenth of a second, so that the few steps that follow fall in one second
// of the clock that stamps files, which may lag a few milliseconds behind.
void StartEarlyInASecond()
{
    using namespace std::chrono;
    const auto now = system_clock::now().time_since_epoch();
    const auto into = now - duration_cast<seconds>(now);
    if (into > milliseconds(900))
        std::this_thread::sleep_for(seconds(1) - into + milliseconds(20));
}

// A file rewritten in place with the same size within the same second is told apart by the
// nanoseconds of its times: its frame 2 begins elsewhere now, and is found there.
TEST_F(ChosenFrame, AFileRewrittenToTheSameSizeWithinASecondIsWalkedAgain)
{
    StartEarlyInASecond();
    IldaBytes before;
    before.Header(0, 1, 0, 2).Point3D(0x10, 1, 2);
    before.Header(0, 3, 1, 2).Point3D(0x20, 1, 2).Point3D(3, 4, 5).Point3D(6, 7, 8);
    const std::string path = Write("same.ild", before.EndSection());
    ASSERT_TRUE(Open(path));
    const auto loaded = std::filesystem::last_write_time(path);
    IldaBytes after;
    after.Header(0, 3, 0, 2).Point3D(0x30, 1, 2).Point3D(3, 4, 5).Point3D(6, 7, 8);
    after.Header(0, 1, 1, 2).Point3D(0x40, 1, 2);
    Write("same.ild", after.EndSection());
    ASSERT_EQ(after.Data().size(), before.Data().size());
    // The system's clock may not have moved on since the load; one of finer steps would have.
    std::filesystem::last_write_time(path, loaded + std::chrono::milliseconds(1));
    ASSERT_TRUE(ChooseFrameCommand(*state, 2));
    EXPECT_EQ(state->store.PointCount, 1);
    EXPECT_EQ(state->store.PointX[1], ConvertValue(0x40));
    EXPECT_TRUE(window.messages.empty());
}

// A sequence preview or Save walks the file through the store, to its end or to a Stop in
// frame 2; the One-frame preview and Save that follow turn frame 1, the one chosen, and
// write what they write right after choosing it.
TEST_F(ChosenFrame, OneFrameCommandsAfterASequenceWalkTurnTheChosenFrame)
{
    ASSERT_TRUE(Open(input));
    state->settings.FrameCount = 10;
    ASSERT_TRUE(ChooseFrameCommand(*state, 1));
    Saved();
    const Bytes chosen = testing::ReadAll(PathOf("out.ild"));
    const auto walk = [&](bool save, bool stop) {
        state->settings.SourceMode = kSequence;
        window.OnEveryPump([this, save, stop] {
            if (!stop || window.Caption(testing::Shown::Label9) != "2")
                return;
            if (save && state->savePhase == SavePhase::Running)
                StopSave(*state);
            if (!save && state->previewPhase == PreviewPhase::Running)
                ClickPreview(*state);
        });
        if (save) {
            window.saveAnswers.push_back(PathOf("sequence.ild"));
            EXPECT_EQ(SaveCommand(*state), stop ? SaveResult::Stopped : SaveResult::Written);
        } else {
            ClickPreview(*state);
        }
        window.OnEveryPump({});
        state->settings.SourceMode = kLastFrame;
    };
    for (const bool save : {false, true}) {
        for (const bool stop : {false, true}) {
            SCOPED_TRACE(std::string(save ? "Save" : "preview") + (stop ? ", stopped" : ""));
            walk(save, stop);
            EXPECT_EQ(window.Caption(testing::Shown::Label9), "3");  // the file's frames again
            EXPECT_NE(state->heldFrame, 1);
            ClickPreview(*state);
            EXPECT_EQ(state->heldFrame, 1);
            EXPECT_EQ(state->store.PointCount, 1);
            EXPECT_EQ(state->store.PointX[1], ConvertValue(0x10));
            walk(save, stop);
            Saved();
            EXPECT_EQ(testing::ReadAll(PathOf("out.ild")), chosen);
            EXPECT_EQ(state->settings.Frame, 1);
            EXPECT_EQ(window.Caption(testing::Shown::Label9), "3");
        }
    }
    EXPECT_TRUE(window.messages.empty());
}

// The chosen frame is read again only where the store does not hold it: a file gone after
// the load still saves, also after a sequence preview that could not open it, but once a
// walk has read other frames the read fails, and with it the Save and the preview.
TEST_F(ChosenFrame, AFailedReadOfTheChosenFrameEndsTheOneFrameCommand)
{
    const auto sequencePreview = [this] {
        state->settings.SourceMode = kSequence;
        ClickPreview(*state);
        state->settings.SourceMode = kLastFrame;
    };
    const Bytes file = testing::ReadAll(input);
    ASSERT_TRUE(Open(input));
    std::filesystem::remove(input);
    sequencePreview();
    ASSERT_EQ(window.messages.size(), 1u);
    window.messages.clear();
    Saved();
    std::ofstream(input, std::ios::binary)
        .write(
            reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    sequencePreview();
    ASSERT_TRUE(window.messages.empty());
    std::filesystem::remove(input);
    std::filesystem::remove(PathOf("out.ild"));
    window.saveAnswers.push_back(PathOf("out.ild"));
    EXPECT_EQ(SaveCommand(*state), SaveResult::Failed);
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_NE(window.messages[0].prompt.find("Cannot read frame 3"), std::string::npos)
        << window.messages[0].prompt;
    EXPECT_FALSE(std::filesystem::exists(PathOf("out.ild")));
    EXPECT_EQ(window.saveAnswers.size(), 1u);  // no dialog was asked
    ClickPreview(*state);
    EXPECT_EQ(window.messages.size(), 2u);
    EXPECT_EQ(state->previewPhase, PreviewPhase::Idle);
    EXPECT_TRUE(window.enabled[Control::cmdSave] && window.enabled[Control::cmdPreview]);
}

TEST_F(ChosenFrame, AFramePastTheFilesIsRefusedAndChangesNothing)
{
    ASSERT_TRUE(Open(input));
    window.openAnswers.push_back(input);
    EXPECT_FALSE(OpenCommand(*state, 4));
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_NE(window.messages[0].prompt.find("the file has 3 frames"), std::string::npos)
        << window.messages[0].prompt;
    EXPECT_EQ(state->settings.Frame, 3);
    EXPECT_EQ(state->store.PointX[1], ConvertValue(0x11));
}

}  // namespace
}  // namespace orbivane
