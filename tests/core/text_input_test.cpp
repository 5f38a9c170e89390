// A text opened as the input, in the fonts installed: its one frame is that of its strokes
// made into points as a drawing's paths are, the text offered again, what had no glyph told;
// the refusals; and the batch command's outputs of --text, which are those of the file that
// --points --text writes.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "commands/text_load.h"
#include "paths/laser_points.h"
#include "support/child_program.h"
#include "support/outputs_of_points.h"
#include "support/tool_fixture.h"
#include "svg/svg_drawing.h"
#include "text/font_folder.h"
#include "text/text_layout.h"

namespace orbivane {
namespace {

using testing::IldaBytes;

constexpr paths::Colour kRed {255, 0, 0};

// A text in white.
TextInput Typed(std::string text, std::string font = kDefaultFont)
{
    return {std::move(text), std::move(font), {}};
}

// The file the text's frame is loaded from, as made apart from the load.
std::vector<uint8_t> PointsFileOf(const TextInput& text, const paths::PathOptions& options)
{
    const text::StrokeFont font = text::LoadFont(text.font, text::FontFolder());
    return FrameFileOf(
        paths::LaserPointsOf(text::LayOutText(text.text, font, text.colour).paths, options));
}

class TextInputTest : public testing::ToolFixture {
protected:
    bool OpenText(const std::optional<TextInput>& answer)
    {
        window.textAnswers.push_back(answer);
        return TextCommand(*state);
    }

    void LoadIlda() { ASSERT_TRUE(Load("in.ild", testing::PutTurningFrames(bytes_).EndSection())); }

    IldaBytes bytes_;
};

TEST_F(TextInputTest, OpensAsTheOneFrameOfItsStrokesAndIsOfferedAgain)
{
    const TextInput hello {"H\xC3\x89LLO\nW\xC3\x96RLD", "rowmans", kRed};
    ASSERT_TRUE(OpenText(hello));
    EXPECT_EQ(window.offeredTexts, std::vector {TextInput {}});
    ASSERT_EQ(window.offeredFonts.size(), 1u);
    EXPECT_EQ(window.offeredFonts[0], text::FontNames(text::FontFolder()));
    EXPECT_NE(std::find(window.offeredFonts[0].begin(), window.offeredFonts[0].end(), "futural"),
        window.offeredFonts[0].end());
    const std::string told = "Text: H\xC3\x89LLO / W\xC3\x96RLD (rowmans)";
    EXPECT_EQ(window.Caption(testing::Shown::Label1), told);
    EXPECT_EQ(state->settings.InputPath, told);
    EXPECT_EQ(window.notices,
        std::vector<std::string> {"\"" + told + "\": left out: 2 characters without a glyph"});
    EXPECT_TRUE(window.messages.empty());
    EXPECT_TRUE(window.offeredDrawingOptions.empty());
    EXPECT_EQ(window.Caption(testing::Shown::Label9), "1");
    EXPECT_TRUE(window.IsEnabled(Control::cmdSave));
    ASSERT_TRUE(state->drawing);
    EXPECT_EQ(state->drawing->bytes, PointsFileOf(hello, {}));
    EXPECT_EQ(state->settings.InputText, hello);
    EXPECT_TRUE(state->store.TrueColour);
    EXPECT_EQ(state->store.PointRed[1], 0);  // blanked, on the way in
    // Offered again, and cancelled: nothing changes.
    EXPECT_FALSE(OpenText(std::nullopt));
    EXPECT_EQ(window.offeredTexts.back(), hello);
    EXPECT_EQ(state->settings.InputPath, told);
    EXPECT_EQ(state->drawing->bytes, PointsFileOf(hello, {}));
}

TEST_F(TextInputTest, IsDrawnWithTheOptionsADrawingWasLastOpenedWithAndInWhiteForBlack)
{
    const std::string drawing = PathOf("square.svg");
    std::ofstream(drawing) << "<svg xmlns=\"http://www.w3.org/2000/svg\">"
                              "<rect width=\"10\" height=\"10\" stroke=\"red\"/></svg>";
    paths::PathOptions chosen;
    chosen.litStep = 4;
    chosen.cornerDwell = 9;
    window.drawingAnswers = {chosen};
    ASSERT_TRUE(Open(drawing));
    ASSERT_TRUE(OpenText(TextInput {"HI", "futural", {0, 0, 0}}));
    EXPECT_EQ(window.offeredDrawingOptions.size(), 1u);
    EXPECT_EQ(state->drawing->bytes, PointsFileOf(Typed("HI"), chosen));
    // An ILDA file opened after it is a file again, with the name of a file.
    LoadIlda();
    EXPECT_FALSE(state->drawing);
    EXPECT_FALSE(state->settings.InputText);
}

struct RefusedText {
    const char* name;
    TextInput text;
    // What the message begins with.
    std::string told;
    paths::PathOptions options {};
};

class TextRefused : public TextInputTest, public ::testing::WithParamInterface<RefusedText> { };

TEST_P(TextRefused, IsToldAndTheFileBeforeStaysLoaded)
{
    const RefusedText& row = GetParam();
    // A file that does not begin with "ILDA" loads, with a word about it that is its own.
    IldaBytes unsigned_;
    unsigned_.Text("ILDX").Bytes({0, 0, 0, 0}).Text("name    company ");
    unsigned_.Bytes({0, 1, 0, 0, 0, 1, 0, 0}).Point3D(1, 1, 1, 128);
    ASSERT_TRUE(Load("in.ild", unsigned_));
    const auto store = std::make_unique<FrameStore>(state->store);
    state->settings.DrawingOptions = row.options;
    EXPECT_FALSE(OpenText(row.text));
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_EQ(window.messages[0].prompt.substr(0, row.told.size()), row.told);
    EXPECT_EQ(state->settings.InputPath, PathOf("in.ild"));
    EXPECT_EQ(window.Caption(testing::Shown::Label1), PathOf("in.ild"));
    EXPECT_FALSE(state->settings.InputText);
    EXPECT_FALSE(state->drawing);
    EXPECT_FALSE(state->inputLooksLikeIlda);
    EXPECT_EQ(state->store.PointCount, store->PointCount);
    EXPECT_TRUE(window.notices.empty());
    // Offered again, to be put right.
    EXPECT_EQ(state->settings.Text, row.text);
}

// Lines of strokes, more than a frame's points at the shortest lit step.
std::string ManyLines()
{
    std::string lines;
    for (int i = 0; i < 8; ++i)
        lines += std::string(11, 'W') + "\n";
    return lines;
}

INSTANTIATE_TEST_SUITE_P(Ways, TextRefused,
    ::testing::Values(RefusedText {"draws_nothing", Typed("   "),
                          "\"Text:     (futural)\" cannot be opened: the text draws nothing."},
        RefusedText {"all_without_a_glyph", Typed("\xC3\x89\t"),
            "\"Text: \xC3\x89\t (futural)\" cannot be opened: the text draws nothing "
            "(left out: 2 characters without a glyph)."},
        RefusedText {"font_not_there", Typed("HI", "nosuch"),
            "Cannot load \"Text: HI (nosuch)\": there is no font \"nosuch\"; the fonts are "},
        RefusedText {"more_points_than_a_frame", Typed(ManyLines()),
            "Cannot load \"" + TextCaption(Typed(ManyLines())) + "\": its frame needs ",
            paths::PathOptions {.litStep = 0.5}}),
    [](const auto& row) { return std::string(row.param.name); });

// The batch command, run as a user would.
class TextProgram : public TextInputTest,
                    public ::testing::WithParamInterface<std::vector<std::string>> {
protected:
    static testing::ChildResult Run(std::vector<std::string> arguments)
    {
        arguments.insert(arguments.begin(), ORBIVANE_RENDER);
        return testing::RunProgram(arguments);
    }
};

TEST_P(TextProgram, WritesWhatItWritesOfTheFileOfItsPoints)
{
    const std::vector<std::string> text {"--text", "HAPPY\nB\xC3\x8FRTHDAY", "--font", "scripts",
        "--colour", "#FF8000", "--corner-dwell", "6"};
    const std::string points = PathOf("points.ild");
    std::vector<std::string> ofPoints {"--points"};
    ofPoints.insert(ofPoints.end(), text.begin(), text.end());
    ofPoints.push_back(points);
    const auto made = Run(ofPoints);
    ASSERT_EQ(made.ShellStatus(), 0) << made.standardError;
    EXPECT_EQ(made.standardError,
        "orbivane-render: \"Text: HAPPY / B\xC3\x8FRTHDAY (scripts)\": left out: 1 character "
        "without a glyph.\n");
    paths::PathOptions options;
    options.cornerDwell = 6;
    EXPECT_EQ(testing::ReadAll(points),
        PointsFileOf({"HAPPY\nB\xC3\x8FRTHDAY", "scripts", {255, 128, 0}}, options));
    testing::ExpectOutputsOfItsPoints(ORBIVANE_RENDER, GetParam(), text, points, folder);
}

INSTANTIATE_TEST_SUITE_P(Options, TextProgram,
    ::testing::Values(std::vector<std::string> {"--frames", "20"},
        std::vector<std::string> {"--frames", "10", "--full-resolution", "--direction", "up"},
        std::vector<std::string> {"--source", "sequence", "--pivot", "picture", "--fit"}));

TEST_F(TextInputTest, TheBatchCommandRefusesAFontNotThereAndMisplacedOptions)
{
    const auto run = [](std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), ORBIVANE_RENDER);
        return testing::RunProgram(arguments);
    };
    const auto refused = run({"--text", "HI", "--font", "nosuch", PathOf("out.ild")});
    EXPECT_EQ(refused.ShellStatus(), 1);
    std::string fonts;
    for (const std::string& name : text::FontNames(text::FontFolder()))
        fonts += (fonts.empty() ? "" : ", ") + name;
    EXPECT_EQ(refused.standardError,
        "orbivane-render: Cannot load \"Text: HI (nosuch)\": there is no font \"nosuch\"; the "
        "fonts are " +
            fonts + ".\n");
    EXPECT_EQ(run({"--text", "", PathOf("out.ild")}).ShellStatus(), 1);
    LoadIlda();
    const std::string input = PathOf("in.ild");
    const std::string output = PathOf("out.ild");
    for (const auto& arguments : std::vector<std::vector<std::string>> {
             {"--text", "HI", input, output},
             {"--font", "futural", input, output},
             {"--colour", "ff0000", input, output},
             {"--text", "HI", "--colour", "red", output},
             {"--text", "HI", "--colour", "#ff00001", output},
             {"--points", "--text", "HI", "--frames", "20", output},
             {"--points", "--text", "HI", input, output},
             {"--text", "HI", "--send", "127.0.0.1", output},
             {"--text", "HI", "--pps", "20000", output},
         }) {
        const auto result = run(arguments);
        EXPECT_EQ(result.ShellStatus(), 2)
            << arguments[0] << " " << arguments[1] << ": " << result.standardError;
    }
    EXPECT_FALSE(std::filesystem::exists(output));
}

TEST(TextCaption, TellsTheLinesAndTheFont)
{
    EXPECT_EQ(TextCaption(Typed("HELLO")), "Text: HELLO (futural)");
    EXPECT_EQ(TextCaption(Typed("A\nB\r\nC\rD", "scripts")), "Text: A / B / C / D (scripts)");
}

}  // namespace
}  // namespace orbivane
