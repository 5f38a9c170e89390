// A drawing opened as the input: its one frame loaded as the file of its points, the options
// asked and remembered, the refusals, and the batch command's outputs of it, which are those
// of its points' file.

#include <gtest/gtest.h>

#include <fstream>

#include "paths/laser_points.h"
#include "support/child_program.h"
#include "support/outputs_of_points.h"
#include "support/tool_fixture.h"
#include "svg/svg_drawing.h"

namespace orbivane {
namespace {

using testing::IldaBytes;

// A square with a circle in it, and a text, which is left out.
const std::string kDrawing =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100 100\">"
    "<rect x=\"10\" y=\"10\" width=\"80\" height=\"80\" stroke=\"red\" fill=\"none\"/>"
    "<circle cx=\"50\" cy=\"50\" r=\"30\" fill=\"#0080ff\"/><text>logo</text></svg>";

// Shared base of the tests of one drawing, of the refusals and of the batch command. GoogleTest
// builds a new fixture for each test, so the bytes gathered by one never reach the next.
class DrawingInput : public testing::ToolFixture {
protected:
    std::string WriteText(const std::string& name, const std::string& text) const
    {
        const std::string path = PathOf(name);
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // The file the drawing's frame is loaded from, as made apart from the load.
    static std::vector<uint8_t> PointsFileOf(
        const std::string& text, const paths::PathOptions& options)
    {
        // The text is read into paths, the paths become laser points under the options, and the
        // points become a frame file. Pass the options that the load was answered with, since a
        // different lit step or corner dwell gives different bytes.
        return FrameFileOf(paths::LaserPointsOf(svg::ReadDrawing(text).paths, options));
    }

    // A failed ASSERT returns from this helper alone: the test is marked as failed but its body
    // goes on.
    void LoadIlda() { ASSERT_TRUE(Load("in.ild", testing::PutTurningFrames(bytes_).EndSection())); }

    IldaBytes bytes_;
};

TEST_F(DrawingInput, OpensAsTheOneTrueColourFrameOfItsPointsToldWhatWasLeftOut)
{
    const std::string path = WriteText("logo.svg", kDrawing);
    ASSERT_TRUE(Open(path));
    // The vector holds one entry, so the options were asked once, and with nothing remembered they
    // start at the defaults.
    EXPECT_EQ(window.offeredDrawingOptions, std::vector {paths::PathOptions {}});
    // What was left out is a notice, not a message, because the load still succeeded.
    EXPECT_EQ(
        window.notices, std::vector<std::string> {"\"" + path + "\": left out: 1 text element"});
    EXPECT_TRUE(window.messages.empty());
    EXPECT_EQ(window.Caption(testing::Shown::Label1), path);
    EXPECT_EQ(window.Caption(testing::Shown::Label9), "1");
    EXPECT_EQ(state->loadedFrames, 1);
    EXPECT_TRUE(window.IsEnabled(Control::cmdSave));
    // The store holds what an ILDA file of those bytes loads.
    const std::vector<uint8_t> points = PointsFileOf(kDrawing, {});
    // Asserted, not expected, because the next line dereferences it.
    ASSERT_TRUE(state->drawing);
    EXPECT_EQ(state->drawing->bytes, points);
    const std::string pointsPath = PathOf("points.ild");
    std::ofstream(pointsPath, std::ios::binary)
        .write(reinterpret_cast<const char*>(points.data()),
            static_cast<std::streamsize>(points.size()));
    // Copied before the second Open, which loads over the same store; without the copy the loop
    // would compare the store with itself.
    const auto drawnStore = std::make_unique<FrameStore>(state->store);
    const auto drawnPicture = window.picture;
    ASSERT_TRUE(Open(pointsPath));
    // Loading a file that is not a drawing must drop the drawing's bytes, or they would outlive
    // the input they belong to.
    EXPECT_FALSE(state->drawing);
    EXPECT_EQ(state->store.PointCount, drawnStore->PointCount);
    EXPECT_TRUE(state->store.TrueColour);
    // Points are numbered from 1, so the loop runs up to and including PointCount.
    for (int p = 1; p <= state->store.PointCount; ++p) {
        EXPECT_EQ(state->store.FullX[p], drawnStore->FullX[p]) << p;
        EXPECT_EQ(state->store.FullY[p], drawnStore->FullY[p]) << p;
        EXPECT_EQ(state->store.PointZ[p], 0) << p;
        EXPECT_EQ(state->store.PointStatus[p], drawnStore->PointStatus[p]) << p;
        EXPECT_EQ(state->store.PointRed[p], drawnStore->PointRed[p]) << p;
    }
    EXPECT_EQ(window.picture, drawnPicture);
}

TEST_F(DrawingInput, TheOptionsChosenAreOfferedNextAndACancelChangesNothing)
{
    LoadIlda();
    const std::string path = WriteText("logo.svg", kDrawing);
    paths::PathOptions chosen;
    chosen.litStep = 4;
    chosen.cornerDwell = 7;
    // One answer for each time the drawing is opened: the first accepts these options, the second,
    // nullopt, cancels.
    window.drawingAnswers = {chosen, std::nullopt};
    ASSERT_TRUE(Open(path));
    EXPECT_EQ(state->drawing->bytes, PointsFileOf(kDrawing, chosen));
    const auto picture = window.picture;
    const std::string input = PathOf("in.ild");
    // The ILDA file becomes the input again, so that the cancelled open has something other than
    // the drawing to leave in place.
    ASSERT_TRUE(Open(input));
    EXPECT_FALSE(Open(path));  // cancelled in the dialog
    // Two entries for three opens: the ILDA file asked nothing. The second offer holds the lit
    // step of 4 and dwell of 7 chosen before, although another file was loaded in between.
    EXPECT_EQ(window.offeredDrawingOptions, (std::vector {paths::PathOptions {}, chosen}));
    EXPECT_EQ(state->settings.InputPath, input);
    EXPECT_EQ(window.Caption(testing::Shown::Label1), input);
    EXPECT_FALSE(state->drawing);
    // A cancel is no failure, so nothing is told.
    EXPECT_TRUE(window.messages.empty());
}

struct RefusedDrawing {
    const char* name;
    std::string text;
    // What the message begins with: before, the drawing's path in quotes, after.
    std::string before;
    std::string after;
    // Rows that leave this out are answered with the default options.
    paths::PathOptions options {};
};

class DrawingRefused : public DrawingInput,
                       public ::testing::WithParamInterface<RefusedDrawing> { };

TEST_P(DrawingRefused, IsToldAndTheFileBeforeStaysLoaded)
{
    const RefusedDrawing& row = GetParam();
    LoadIlda();
    const auto store = std::make_unique<FrameStore>(state->store);
    const std::string path = WriteText("bad.svg", row.text);
    window.drawingAnswers = {row.options};
    EXPECT_FALSE(Open(path));
    ASSERT_EQ(window.messages.size(), 1u);
    const std::string told = row.before + "\"" + path + "\"" + row.after;
    // Only the beginning is compared, so a row may stop before a part that varies, as the one
    // ending in "its frame needs " does before the count.
    EXPECT_EQ(window.messages[0].prompt.substr(0, told.size()), told);
    EXPECT_EQ(state->settings.InputPath, PathOf("in.ild"));
    EXPECT_FALSE(state->drawing);
    EXPECT_EQ(state->store.PointCount, store->PointCount);
    // The items left out of a refused drawing are told within the message, as in the no_path row,
    // and not a second time as a notice.
    EXPECT_TRUE(window.notices.empty());
}

// A shorter step puts more points on the same line, which is what takes the drawing of ManyLines
// over the limit.
paths::PathOptions TinySteps()
{
    paths::PathOptions options;
    options.litStep = 0.5;
    return options;
}

// Lines across the whole width, more than a frame's points at the shortest lit step.
std::string ManyLines()
{
    std::string lines;
    for (int i = 0; i < 20; ++i)
        lines += "<line x1=\"0\" y1=\"" + std::to_string(i) + "\" x2=\"100\" y2=\"" +
            std::to_string(i) + "\" stroke=\"red\"/>";
    return "<svg xmlns=\"http://www.w3.org/2000/svg\">" + lines + "</svg>";
}

// The no_path row has two texts and one image, so it covers both the plural and the singular of
// the count. Row names become test names, which allow only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Ways, DrawingRefused,
    ::testing::Values(
        RefusedDrawing {"no_path",
            "<svg xmlns=\"http://www.w3.org/2000/svg\"><text>a</text><text>b</text>"
            "<image width=\"1\" height=\"1\"/></svg>",
            "",
            " cannot be opened: the drawing holds no path (left out: 2 text elements, 1 image)."},
        RefusedDrawing {"not_a_drawing", "<html/>", "Cannot load ",
            ": it is not an SVG drawing: its root element is not <svg>"},
        RefusedDrawing {"more_points_than_a_frame", ManyLines(), "Cannot load ",
            ": its frame needs ", TinySteps()}),
    [](const auto& row) { return std::string(row.param.name); });

// The batch command, run as a user would.
class DrawingProgram : public DrawingInput,
                       public ::testing::WithParamInterface<std::vector<std::string>> {
protected:
    // The list is taken by value, so putting the program's path in front leaves the caller's own
    // unchanged.
    testing::ChildResult Run(std::vector<std::string> arguments)
    {
        arguments.insert(arguments.begin(), ORBIVANE_RENDER);
        return testing::RunProgram(arguments);
    }
};

TEST_P(DrawingProgram, WritesWhatItWritesOfTheFileOfItsPoints)
{
    const std::string drawing = WriteText("logo.svg", kDrawing);
    const std::string points = PathOf("points.ild");
    const auto made = Run({"--points", "--corner-dwell", "6", drawing, points});
    ASSERT_EQ(made.ShellStatus(), 0) << made.standardError;
    EXPECT_EQ(
        made.standardError, "orbivane-render: \"" + drawing + "\": left out: 1 text element.\n");
    // Must match the "--corner-dwell 6" given to the program above, or the bytes would differ.
    paths::PathOptions options;
    options.cornerDwell = 6;
    EXPECT_EQ(testing::ReadAll(points), PointsFileOf(kDrawing, options));
    // The drawing is given the same dwell again here, since the points file already has it built
    // in; only then do both inputs hold the same points.
    testing::ExpectOutputsOfItsPoints(
        ORBIVANE_RENDER, GetParam(), {"--corner-dwell", "6", drawing}, points, folder);
}

INSTANTIATE_TEST_SUITE_P(Options, DrawingProgram,
    ::testing::Values(std::vector<std::string> {"--frames", "20"},
        std::vector<std::string> {"--frames", "10", "--full-resolution", "--direction", "up"},
        std::vector<std::string> {"--source", "sequence", "--pivot", "picture", "--fit"}));

TEST_F(DrawingInput, TheBatchCommandRefusesADrawingOfNoPathAndMisplacedOptions)
{
    const std::string empty = WriteText("empty.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>");
    const auto run = [](std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), ORBIVANE_RENDER);
        return testing::RunProgram(arguments);
    };
    // A drawing that cannot be opened ends with status 1; misused options, further down, end with
    // 2.
    const auto refused = run({empty, PathOf("out.ild")});
    EXPECT_EQ(refused.ShellStatus(), 1);
    // Nothing was left out of this drawing, so the sentence ends without the bracketed list.
    EXPECT_EQ(refused.standardError,
        "orbivane-render: \"" + empty + "\" cannot be opened: the drawing holds no path.\n");
    LoadIlda();
    EXPECT_EQ(run({"--points", PathOf("in.ild"), PathOf("out.ild")}).ShellStatus(), 2);
    // The empty drawing alone gives 1, so a 2 here and in the later runs on it shows that the
    // options were refused first.
    EXPECT_EQ(run({"--points", "--frames", "20", empty, PathOf("out.ild")}).ShellStatus(), 2);
    EXPECT_EQ(run({"--lit-step", "5", PathOf("in.ild"), PathOf("out.ild")}).ShellStatus(), 2);
    EXPECT_EQ(run({"--lit-step", "0.1", empty, PathOf("out.ild")}).ShellStatus(), 2);
    EXPECT_EQ(run({"--corner-dwell", "2.5", empty, PathOf("out.ild")}).ShellStatus(), 2);
    // Every run above names this same output, so one check covers them all.
    EXPECT_FALSE(std::filesystem::exists(PathOf("out.ild")));
}

}  // namespace
}  // namespace orbivane
