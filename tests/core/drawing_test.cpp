// What the picture shows: the load's lines and colours, and the views at full resolution
// against the turn that Save writes.

#include <gtest/gtest.h>

#include "commands/preview_command.h"
#include "commands/save_command.h"
#include "ilda/codec.h"
#include "rotation/full_view.h"
#include "rotation/projection.h"
#include "support/tool_fixture.h"
#include "tool/draw_view.h"

namespace orbivane {
namespace {

using testing::IldaBytes;
using testing::Line;
using Views = std::vector<std::vector<Line>>;

class Drawing : public testing::ToolFixture {
protected:
    void Press()
    {
        window.Click(Control::cmdPreview, [this] { ClickPreview(*state); });
    }
};

// The load draws a line into a point whose blanking bit (64) is clear, whatever its other
// bits, and so does a view at full resolution; a point whose bit is set moves the pen alone.
struct BlankingCase {
    const char* name;
    uint8_t status;
    bool drawn;
};

void PrintTo(const BlankingCase& row, std::ostream* out)
{
    *out << row.name;
}

class Blanking : public Drawing, public ::testing::WithParamInterface<BlankingCase> { };

TEST_P(Blanking, OnlyTheBlankingBitDarkensALine)
{
    const BlankingCase& row = GetParam();
    IldaBytes bytes;
    bytes.Header(0, 3, 0, 1)
        .Point3D(0x10, 0x10, 0, row.status)
        .Point3D(0x20, 0x10, 0, row.status)
        .Point3D(0x30, 0x20, 0, 0);
    ASSERT_TRUE(Load("status.ild", bytes.EndSection()));
    // Offsets 143, 159 and 175 across; the pen starts at the first point.
    std::vector<Line> lines;
    if (row.drawn)
        lines = {{145, 114, 145, 114}, {145, 114, 161, 114}};
    lines.push_back({161, 114, 177, 98});
    EXPECT_EQ(window.picture, lines);
    // At rest the full-resolution view is the loaded picture.
    FullView room;
    DrawFullView(state->store, window, room, 0.0f, kRight);
    EXPECT_EQ(window.picture, lines);
}

INSTANTIATE_TEST_SUITE_P(Statuses, Blanking,
    ::testing::Values(BlankingCase {"status_0", 0, true}, BlankingCase {"status_32", 32, true},
        BlankingCase {"status_64", 64, false}, BlankingCase {"last_point_128", 128, true},
        BlankingCase {"blanked_last_192", 192, false}),
    [](const ::testing::TestParamInfo<BlankingCase>& row) { return std::string(row.param.name); });

// With Colours on, each line has the colour of the point it goes to, as the loaded frame
// gives it: the frame's own red, green and blue, the palette in effect, or the default one.
struct ColourCase {
    const char* name;
    IldaBytes file;
    std::vector<Rgb> colours;  // of the lines drawn in the laser's colours
};

void PrintTo(const ColourCase& row, std::ostream* out)
{
    *out << row.name;
}

class LoadedColours : public Drawing, public ::testing::WithParamInterface<ColourCase> { };

TEST_P(LoadedColours, AreThoseOfThePointsTheLinesGoTo)
{
    const ColourCase& row = GetParam();
    ASSERT_TRUE(Load("colours.ild", IldaBytes(row.file).EndSection()));
    std::vector<Rgb> colours;
    for (const PreviewLine& line : window.laserPicture)
        colours.push_back(line.colour);
    EXPECT_EQ(colours, row.colours);
    EXPECT_EQ(window.picture.size(), 2u);  // in green, black points too
}

IldaBytes IndexedPair(uint8_t first, uint8_t second)
{
    IldaBytes bytes;
    bytes.Header(1, 2, 0, 1).Point2D(0x10, 0x10, 0, first).Point2D(0x20, 0x20, 0, second);
    return bytes;
}

IldaBytes PaletteThen(const std::vector<IldaBytes::Colour>& colours, const IldaBytes& frame)
{
    IldaBytes bytes;
    return bytes.Palette(colours).Append(frame);
}

INSTANTIATE_TEST_SUITE_P(Points, LoadedColours,
    ::testing::Values(ColourCase {"true_colour",
                          IldaBytes()
                              .Header(5, 2, 0, 1)
                              .Point2DTrueColour(0x10, 0x10, 0, 3, 2, 1)
                              .Point2DTrueColour(0x20, 0x20, 0, 30, 20, 10),
                          {{1, 2, 3}, {10, 20, 30}}},
        // The last palette before the frame is the one in effect.
        ColourCase {"palette_in_effect",
            PaletteThen({{9, 9, 9}}, PaletteThen({{1, 2, 3}, {200, 100, 50}}, IndexedPair(1, 0))),
            {{200, 100, 50}, {1, 2, 3}}},
        // Indices 4 and 40 of the format's 64 colours.
        ColourCase {"default_palette", IndexedPair(4, 40), {{255, 64, 0}, {0, 0, 255}}},
        ColourCase {"index_past_the_palette",
            PaletteThen({{1, 2, 3}, {4, 5, 6}}, IndexedPair(2, 1)), {{255, 255, 255}, {4, 5, 6}}},
        ColourCase {
            "black_is_dark", PaletteThen({{0, 0, 0}, {7, 8, 9}}, IndexedPair(1, 0)), {{7, 8, 9}}}),
    [](const ::testing::TestParamInfo<ColourCase>& row) { return std::string(row.param.name); });

// Points of a 2D frame at full resolution: the centre, the right edge and one near the top,
// each with bytes that the 8-bit picture does not tell apart.
IldaBytes FullFrame2D()
{
    IldaBytes bytes;
    bytes.Header(5, 4, 0, 1)
        .Full2D(0, 0, 0, {1, 2, 3})
        .Full2D(32000, 10, 0, {4, 5, 6})
        .Full2D(-100, 30000, 128, {7, 8, 9})
        .Full2D(-32768, -32768, 0, {10, 11, 12});
    return bytes;
}

// The picture that a full-resolution record shows: its X and Y by their high bytes, as the
// load maps them, and its status as written.
std::vector<Line> PictureOfRecords(const std::vector<uint8_t>& records, size_t recordSize)
{
    std::vector<int16_t> x {0}, y {0};
    std::vector<uint8_t> status {0};
    for (size_t at = 0; at + recordSize <= records.size(); at += recordSize) {
        x.push_back(RestScreenX(ConvertValue(records[at])));
        y.push_back(RestScreenY(ConvertValue(records[at + 2])));
        status.push_back(records[at + 6]);
    }
    const std::vector<uint8_t> colour(x.size(), 255);
    std::vector<Line> lines;
    for (const PreviewLine& line :
        LinesOfView({x, y, status, colour, colour, colour}, LineColours::Green))
        lines.push_back({line.x1, line.y1, line.x2, line.y2});
    return lines;
}

// Unturned, the 16-bit points fall on the pixels of the loaded picture, however deep they lie
// and whatever their low bytes, so the loaded picture is the same at either resolution.
TEST_F(Drawing, AFullResolutionViewAtRestIsTheLoadedPicture)
{
    IldaBytes bytes;
    bytes.Header(0, 5, 0, 1)
        .Full3D(-32768, 32767, 32767, 0, {1})
        .Full3D(32767, -32768, -32768, 0, {1})
        .Full3D(-1, 0, 32767, 0, {1})
        .Full3D(255, -256, -32768, 0, {1})
        .Full3D(12345, -23456, 30000, 0, {1});
    ASSERT_TRUE(Load("deep.ild", bytes.EndSection()));
    const std::vector<Line> loaded = window.picture;
    ASSERT_EQ(loaded.size(), 5u);
    for (const uint8_t direction : {kRight, kLeft, kDown, kUp}) {
        SCOPED_TRACE(int {direction});
        FullView room;
        DrawFullView(state->store, window, room, 0.0f, direction);
        EXPECT_EQ(window.picture, loaded);
    }
}

// Every view during a full-resolution Save is the picture of the frame that it writes.
TEST_F(Drawing, TheViewsOfAFullResolutionSaveShowWhatItWrites)
{
    ASSERT_TRUE(Load("full.ild", FullFrame2D().EndSection()));
    state->settings.FullResolution = true;
    state->settings.FrameCount = 10;
    state->settings.Direction = kDown;
    const size_t before = window.views.size();
    window.saveAnswers.push_back(PathOf("out.ild"));
    ASSERT_EQ(SaveCommand(*state), SaveResult::Written);
    const std::vector<uint8_t> file = testing::ReadAll(PathOf("out.ild"));
    const Views views(window.views.begin() + static_cast<long>(before), window.views.end());
    ASSERT_EQ(views.size(), 10u);
    constexpr size_t kRecord = 10;  // format 4
    const size_t section = 32 + 4 * kRecord;
    for (size_t k = 0; k < views.size(); ++k) {
        SCOPED_TRACE(k);
        const auto at = file.begin() + static_cast<long>(k * section + 32);
        EXPECT_EQ(views[k], PictureOfRecords({at, at + 4 * kRecord}, kRecord));
    }
}

// A 2D picture turns about its own centre on screen, as in the file: the centre point stays.
TEST_F(Drawing, AFullResolutionPreviewTurnsA2DPictureAboutItsCentre)
{
    ASSERT_TRUE(Load("full.ild", FullFrame2D().EndSection()));
    const std::vector<Line> loaded = window.picture;
    state->settings.FullResolution = true;
    state->settings.FrameCount = 10;
    state->settings.Direction = kLeft;
    const size_t before = window.views.size();
    Press();
    const Views views(window.views.begin() + static_cast<long>(before), window.views.end());
    ASSERT_EQ(views.size(), 10u);
    EXPECT_EQ(views.back(), loaded);  // a whole turn on
    for (const auto& view : views) {
        ASSERT_FALSE(view.empty());
        EXPECT_EQ(view.front(), (Line {129, 130, 129, 130}));
    }
    // The 8-bit turn swings the same picture about the back plane: its centre moves.
    testing::ScriptedWindow flat;
    auto store = std::make_unique<FrameStore>(state->store);
    DrawView(*store, flat, 36.0f, kLeft);
    EXPECT_NE(flat.picture.front(), views[0].front());
}

// The box is read for every view, so that ticking it changes a running preview.
TEST_F(Drawing, FullResolutionChangesARunningPreviewFromTheNextView)
{
    ASSERT_TRUE(Load("full.ild", FullFrame2D().EndSection()));
    state->settings.FrameCount = 10;
    state->settings.Direction = kLeft;
    const size_t before = window.views.size();
    const int pumps = window.pumps;
    // Pump 1 is the toggle's, pump n + 1 the one before view n.
    window.OnPump(pumps + 3, [this] { state->settings.FullResolution = true; });
    Press();
    const Views views(window.views.begin() + static_cast<long>(before), window.views.end());
    ASSERT_EQ(views.size(), 10u);
    const auto viewAt = [this](float angle, bool full) {
        testing::ScriptedWindow other;
        auto store = std::make_unique<FrameStore>(state->store);
        FullView room;
        if (full)
            DrawFullView(*store, other, room, angle, kLeft);
        else
            DrawView(*store, other, angle, kLeft);
        return other.picture;
    };
    EXPECT_EQ(views[0], viewAt(36.0f, false));
    EXPECT_EQ(views[1], viewAt(72.0f, true));
    EXPECT_NE(views[1], viewAt(72.0f, false));
    EXPECT_EQ(views[9], viewAt(360.0f, true));
}

}  // namespace
}  // namespace orbivane
