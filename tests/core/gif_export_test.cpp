/*
 * Saves exports as animated GIFs, reads them back through a GIF reader and checks their images,
 * timing and pixels. Most tests go through a shared fixture that loads ILDA bytes built in memory,
 * adjusts the settings, queues a file name for the save dialog and runs the save command on the
 * shared state. The ILDA export serves as the yardstick: a GIF must hold as many images as the
 * ILDA output has frames, and must fail for the same reasons. The failure tests run the batch
 * program as a child process instead, so that a file size limit can be put on it alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "commands/save_command.h"
#include "export/gif_sink.h"
#include "gif/gif_stream.h"
#include "support/child_program.h"
#include "support/gif_reader.h"
#include "support/tool_fixture.h"

namespace orbivane {
namespace {

using testing::IldaBytes;
using testing::ReadGif;
using Bytes = std::vector<uint8_t>;

constexpr Rgb kBlack {0, 0, 0};

// Frames in sections of format 0 with a palette before them, of a polygon whose corners
// move from frame to frame; one corner blanked.
IldaBytes ThreeFrames()
{
    IldaBytes bytes;
    // The points use colour index j % 3, so these three entries cover every index in the frames.
    bytes.Palette({{255, 0, 0}, {0, 0, 255}, {255, 255, 255}});
    for (uint16_t i = 0; i < 3; ++i) {
        bytes.Header(0, 5, i, 3);
        // All coordinates stay within a byte: x runs from 60 to 60 + 120 + 10 = 190 and y from 200
        // down to 100. The shift by 5 * i makes the frames differ.
        for (uint8_t j = 0; j < 5; ++j)
            bytes.Point3D(static_cast<uint8_t>(60 + 30 * j + 5 * i),
                static_cast<uint8_t>(200 - 25 * j), static_cast<uint8_t>(100 + 10 * j),
                j == 3 ? 64 : 0, static_cast<uint8_t>(j % 3));
    }
    return bytes;
}

// The number of frame sections of an ILDA output: all but its palettes and its end.
size_t FramesOfIlda(const Bytes& file)
{
    // Walks from header to header. The record sizes used below fit sections of formats 0, 2, 4 and
    // 5, so the output must hold no others.
    size_t frames = 0;
    size_t at = 0;
    while (at + 32 <= file.size()) {
        const uint8_t format = file[at + 7];
        // The count is stored high byte first.
        const size_t points = file[at + 24] * 256u + file[at + 25];
        // A section without points is the end mark, but an empty palette is not, so the walk goes
        // on past one.
        if (points == 0 && format != 2)
            break;
        frames += format == 2 ? 0 : 1;
        // A frame of five points in format 0 takes 32 + 5 * 8 = 72 bytes.
        at += 32 + points * (format == 2 ? 3 : format == 4 ? 10 : 8);
    }
    return frames;
}

// Also true of an image without pixels, since all_of holds for an empty range.
bool AllBlack(const testing::GifImage& image)
{
    return std::all_of(
        image.pixels.begin(), image.pixels.end(), [](const Rgb& pixel) { return pixel == kBlack; });
}

class GifExport : public testing::ToolFixture {
protected:
    SaveResult Save(const std::string& name)
    {
        // The answer must be queued before the command runs, as the command asks the window for
        // the path. The ending of the name decides between GIF and ILDA.
        window.saveAnswers.push_back(PathOf(name));
        return SaveCommand(*state);
    }

    ReadGif Saved(const std::string& name = "out.gif")
    {
        // These are EXPECTs because an ASSERT can't be used in a function that returns a value;
        // after a failure here the file is still read.
        EXPECT_EQ(Save(name), SaveResult::Written);
        EXPECT_TRUE(window.messages.empty());
        return testing::ReadGifFile(PathOf(name));
    }

    // A last-frame GIF of one frame of points, at the smallest size.
    ReadGif SavedFrame(const std::string& name, const IldaBytes& frame)
    {
        // The name goes into both the input and the output, so that one test can save several GIFs
        // side by side.
        EXPECT_TRUE(Load(name + ".ild", frame));
        state->settings.FrameCount = 10;
        state->settings.PictureSize = kSmallestPicture;
        return Saved(name + ".gif");
    }
};

// The settings of one export and the delay expected of it, in hundredths of a second. The field
// frames is the setting, not always the number of images: a sequence keeps the three frames of its
// input whatever is set.
struct Shape {
    const char* name;
    uint8_t source;
    int16_t frames;
    bool fullResolution;
    int16_t size;
    uint8_t rate;
    int delay;
};

void PrintTo(const Shape& row, std::ostream* out)
{
    *out << row.name;
}

class GifShape : public GifExport, public ::testing::WithParamInterface<Shape> { };

TEST_P(GifShape, HoldsAnImageForEachFrameOfTheIldaOutputAndLoopsForEver)
{
    const Shape& row = GetParam();
    ASSERT_TRUE(Load("in.ild", ThreeFrames()));
    state->settings.SourceMode = row.source;
    state->settings.FrameCount = row.frames;
    state->settings.FullResolution = row.fullResolution;
    state->settings.PictureSize = row.size;
    state->settings.PictureRate = row.rate;
    // Saved first, from the same settings, to give the number of images the GIF must have.
    ASSERT_EQ(Save("out.ild"), SaveResult::Written);
    const size_t frames = FramesOfIlda(testing::ReadAll(PathOf("out.ild")));
    EXPECT_EQ(frames, row.source == kSequence ? 3u : static_cast<size_t>(row.frames));
    const ReadGif gif = Saved("OUT.GIF");
    EXPECT_EQ(gif.width, row.size);
    EXPECT_EQ(gif.height, row.size);
    // In a GIF a loop count of 0 means repeating without end.
    EXPECT_EQ(gif.loops, 0);
    ASSERT_EQ(gif.images.size(), frames);
    for (const testing::GifImage& image : gif.images) {
        EXPECT_EQ(image.left, 0);
        EXPECT_EQ(image.top, 0);
        EXPECT_EQ(image.width, row.size);
        EXPECT_EQ(image.height, row.size);
        EXPECT_EQ(image.delay, row.delay);
    }
    // The turn shows: the first image is not the one half a turn on.
    EXPECT_NE(gif.images.front().pixels, gif.images[frames / 2].pixels);
    // Nothing but the input and the two outputs may remain, so a leftover working file would fail
    // here.
    EXPECT_EQ(FolderEntries(), (std::vector<std::string> {"OUT.GIF", "in.ild", "out.ild"}));
}

INSTANTIATE_TEST_SUITE_P(Settings, GifShape,
    ::testing::Values(Shape {"last_frame_by_default", kLastFrame, 20, false, 400, 25, 4},
        Shape {"sequence", kSequence, 200, false, 400, 25, 4},
        Shape {"full_resolution_smallest_at_8", kLastFrame, 10, true, 64, 8, 13},
        Shape {"largest_sequence_at_100", kSequence, 200, false, 2048, 100, 1},
        Shape {"slowest", kLastFrame, 10, false, 100, 1, 100}),
    [](const ::testing::TestParamInfo<Shape>& row) { return std::string(row.param.name); });

TEST(GifDelay, IsAHundredthsPerImageRoundedToNearestHalvesUp)
{
    // The halves are the telling rows: 100 / 8 = 12.5 gives 13 and 100 / 40 = 2.5 gives 3, while
    // 100 / 67 = 1.49 gives 1.
    for (const auto& [rate, delay] : std::vector<std::pair<int, int>> {
             {1, 100}, {3, 33}, {7, 14}, {8, 13}, {25, 4}, {30, 3}, {40, 3}, {67, 1}, {100, 1}}) {
        SCOPED_TRACE(rate);
        EXPECT_EQ(DelayOfRate(rate), delay);
    }
}

TEST_F(GifExport, ARedFrameHoldsRedPixelsAndNoGreen)
{
    IldaBytes trueColour;
    trueColour.Header(5, 4, 0, 1);
    for (uint8_t j = 0; j < 4; ++j)  // blue, green, red
        trueColour.Point2DTrueColour(static_cast<uint8_t>(40 + 50 * j),
            static_cast<uint8_t>(j % 2 == 0 ? 60 : 190), 0, 0, 0, 255);
    IldaBytes indexed;  // index 0 is red in the default palette
    indexed.Header(1, 3, 0, 1).Point2D(50, 50, 0, 0).Point2D(200, 80, 0, 0).Point2D(90, 210, 0, 0);
    for (const auto& [name, frame] :
        {std::pair {"true_colour", trueColour}, std::pair {"indexed", indexed}}) {
        SCOPED_TRACE(name);
        const ReadGif gif = SavedFrame(name, frame);
        ASSERT_EQ(gif.images.size(), 10u);
        for (const testing::GifImage& image : gif.images) {
            // Needed beside the next check, which an entirely black image would pass.
            EXPECT_TRUE(std::any_of(image.pixels.begin(), image.pixels.end(),
                [](const Rgb& pixel) { return pixel.red > 200; }));
            // Only green and blue must be 0, so the black ground and darker reds are both allowed.
            EXPECT_TRUE(std::all_of(image.pixels.begin(), image.pixels.end(),
                [](const Rgb& pixel) { return pixel.green == 0 && pixel.blue == 0; }));
            EXPECT_EQ(image.At(0, 0), kBlack);
        }
    }
}

// A: a lit point, B: a point far from it, both near enough to the centre to stay in the
// picture as they turn. A line goes to every point that is not blanked,
// from the point before; the first point is a dot.
TEST_F(GifExport, ABlankedPointDrawsNothing)
{
    // The header's point count has to match the records that follow, hence the choice on withB in
    // both places.
    const auto frame = [](uint8_t statusA, uint8_t statusB, bool withB) {
        IldaBytes bytes;
        bytes.Header(0, withB ? 2 : 1, 0, 1).Point3D(0x20, 0x18, 0, statusA, 0);
        if (withB)
            bytes.Point3D(0xE0, 0xD8, 0, statusB, 0);
        return bytes;
    };
    const ReadGif alone = SavedFrame("alone", frame(0, 0, false));
    const ReadGif blankedB = SavedFrame("blanked-b", frame(0, 64, true));
    const ReadGif litB = SavedFrame("lit-b", frame(0, 0, true));
    // 192 is 64 + 128: the blanking bit must count even with the last-point bit set beside it.
    const ReadGif bothBlanked = SavedFrame("both-blanked", frame(64, 192, true));
    const ReadGif lastPointBit = SavedFrame("last-point-bit", frame(0, 128, true));
    ASSERT_EQ(alone.images.size(), 10u);
    for (size_t i = 0; i < alone.images.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(AllBlack(alone.images[i]));
        EXPECT_EQ(blankedB.images[i].pixels, alone.images[i].pixels);
        // Shows that a lit B does change the picture; without this the comparison for the blanked
        // B would prove nothing.
        EXPECT_NE(litB.images[i].pixels, alone.images[i].pixels);
        EXPECT_TRUE(AllBlack(bothBlanked.images[i]));
        // Only the blanking bit darkens a point.
        EXPECT_EQ(lastPointBit.images[i].pixels, litB.images[i].pixels);
    }
}

TEST_F(GifExport, ABlackPointDrawsNothingAndABlankedFrameIsBlack)
{
    IldaBytes black;
    black.Header(5, 2, 0, 1).Point2DTrueColour(60, 60, 0, 0, 0, 0);
    black.Point2DTrueColour(200, 190, 0, 0, 0, 0);
    // The blanked points have a colour other than black, so it is the status that must keep them
    // out of the picture.
    IldaBytes blanked;
    blanked.Header(5, 2, 0, 1).Point2DTrueColour(60, 60, 64, 9, 9, 9);
    blanked.Point2DTrueColour(200, 190, 64, 9, 9, 9);
    for (const auto& [name, frame] : {std::pair {"black", black}, std::pair {"blanked", blanked}}) {
        SCOPED_TRACE(name);
        const ReadGif gif = SavedFrame(name, frame);
        ASSERT_EQ(gif.images.size(), 10u);
        for (const testing::GifImage& image : gif.images)
            EXPECT_TRUE(AllBlack(image));
    }
}

TEST(GifPath, IsANameEndingInDotGifInAnyCase)
{
    // Only the end of the whole path counts, so a folder named dir.gif does not make a GIF, and a
    // bare ".gif" has no name before its ending.
    for (const auto& [path, gif] : std::vector<std::pair<std::string, bool>> {{"out.gif", true},
             {"/tmp/x/OUT.GIF", true}, {"a.Gif", true}, {"a.b.gif", true}, {"out.ild", false},
             {"out.gif.ild", false}, {"dir.gif/out.ild", false}, {"gif", false}, {"outgif", false},
             {".gif", false}, {"out.giff", false}}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(IsGifPath(path), gif);
    }
}

TEST_F(GifExport, TheSaveDialogOffersTheIldaFilterAndAnimatedGif)
{
    ASSERT_TRUE(Load("in.ild", ThreeFrames()));
    // No path stands for a dialog the user cancels; its filters are recorded all the same.
    window.saveAnswers.push_back(std::nullopt);
    EXPECT_EQ(SaveCommand(*state), SaveResult::Cancelled);
    ASSERT_EQ(window.filters.size(), 2u);
    EXPECT_EQ(window.filters.back(),
        (std::vector<FileFilter> {{".ild", "*.ild"}, {"Animated GIF", "*.gif"}}));
}

// The batch program, which fails on an output as the window's Save does.
class GifTarget : public testing::ToolFixture {
protected:
    testing::ChildResult Render(
        const std::string& output, const testing::ChildLimits& limits = {}) const
    {
        return testing::RunProgram(
            {ORBIVANE_RENDER, "--frames", "100", PathOf("in.ild"), PathOf(output)}, limits);
    }

    // The reason of a one-line message, after the name of the output.
    static std::string Reason(const std::string& message)
    {
        // Skips the closing quote, the colon and the space, so that messages naming different
        // outputs can be compared. The message must contain that separator.
        return message.substr(message.find("\": ") + 3);
    }
};

TEST_F(GifTarget, ThatCannotBeWrittenFailsLikeAnIldaOneAndLeavesNothing)
{
    Write("in.ild", ThreeFrames());
    // Folders under the output names make opening the outputs fail. They exist through all the
    // rows, so they belong to the expected entries below.
    std::filesystem::create_directory(PathOf("folder.gif"));
    std::filesystem::create_directory(PathOf("folder.ild"));
    struct Obstacle {
        const char* name;
        std::string ilda, gif;
        testing::ChildLimits limits;
    };
    // The size limit is passed by both formats only because many frames are asked for: in ILDA,
    // 100 frames of 72 bytes come to 7200, well over 4096.
    for (const Obstacle& obstacle :
        {Obstacle {"missing folder", "nowhere/out.ild", "nowhere/out.gif", {}},
            Obstacle {"a folder", "folder.ild", "folder.gif", {}},
            Obstacle {"file size limit", "out.ild", "out.gif", {.fileSize = 4096}}}) {
        SCOPED_TRACE(obstacle.name);
        const testing::ChildResult ilda = Render(obstacle.ilda, obstacle.limits);
        const testing::ChildResult gif = Render(obstacle.gif, obstacle.limits);
        EXPECT_EQ(ilda.ShellStatus(), 1);
        EXPECT_EQ(gif.ShellStatus(), 1);
        // Comparing the two reasons with each other keeps their wording out of the test.
        EXPECT_EQ(Reason(gif.standardError), Reason(ilda.standardError)) << gif.standardError;
        EXPECT_EQ(
            FolderEntries(), (std::vector<std::string> {"folder.gif", "folder.ild", "in.ild"}));
    }
}

}  // namespace
}  // namespace orbivane
