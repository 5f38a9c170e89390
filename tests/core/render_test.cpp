/*
 * Checks a command line that renders an ILDA file to a new ILDA file or a GIF, first in its parser
 * alone and then in the built program. The parser tables call ParseRenderOptions in this process
 * and compare settings, or expect an exception. The program tests start a child in the fixture's
 * scratch folder and look at its exit status, its standard error and the files left there. The
 * status is 0 for success or help, 1 for an input that cannot be used and 2 for a bad command
 * line. Where output matters, the open and save commands do the same job in this process, with
 * settings from the same parser, and the bytes must match.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <stdexcept>
#include <tuple>

#include "commands/save_command.h"
#include "render/render_options.h"
#include "support/child_program.h"
#include "support/tool_fixture.h"

namespace orbivane {
namespace {

using testing::IldaBytes;

// One command line and the settings it must give. Rows are filled by position, so the field order
// is part of the table: a row that changes a late field has to spell out the ones before it, as
// the row for --fit does down to its final true. A new field belongs at the end with a default, or
// the existing rows shift.
struct GoodLine {
    const char* name;
    std::vector<std::string> arguments;
    uint8_t direction;
    uint8_t source;
    int16_t frames;
    uint8_t revolutions;
    bool fullResolution = false;
    int16_t size = kDefaultPictureSize;
    uint8_t rate = kDefaultPictureRate;
    // kLastOfFile stands for "no frame chosen"; the comparison with the window's save tests for it
    // to tell whether --frame was given.
    int32_t frame = kLastOfFile;
    // The range runs from the first frame to the end of the file unless a row says otherwise.
    // Equal ends are accepted, as the row with --from=3 and --to 3 shows.
    int32_t from = kFirstFrame;
    int32_t to = kLastOfFile;
    uint8_t pivot = kAboutSpace;
    bool fit = false;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// GoodLine. A failure then prints the row's name instead of the bytes of the struct.
void PrintTo(const GoodLine& row, std::ostream* out)
{
    *out << row.name;
}

class RenderOptionsGood : public ::testing::TestWithParam<GoodLine> { };

// Compares every setting for every row, not just the ones its options change, so an option that
// also disturbs a neighbouring setting fails here.
TEST_P(RenderOptionsGood, TakesWhatTheWindowCanSet)
{
    const GoodLine& row = GetParam();
    const RenderOptions options = ParseRenderOptions(row.arguments);
    EXPECT_EQ(options.settings.Direction, row.direction);
    EXPECT_EQ(options.settings.SourceMode, row.source);
    EXPECT_EQ(options.settings.FrameCount, row.frames);
    EXPECT_EQ(options.settings.Revolutions, row.revolutions);
    EXPECT_EQ(options.settings.FullResolution, row.fullResolution);
    EXPECT_EQ(options.settings.PictureSize, row.size);
    EXPECT_EQ(options.settings.PictureRate, row.rate);
    EXPECT_EQ(options.settings.Frame, row.frame);
    EXPECT_EQ(options.settings.From, row.from);
    EXPECT_EQ(options.settings.To, row.to);
    EXPECT_EQ(options.settings.Pivot, row.pivot);
    EXPECT_EQ(options.settings.Fit, row.fit);
    // The two paths are the same in each row, while options stand before or between them: paths
    // are taken in their order, wherever the options are.
    EXPECT_EQ(options.settings.InputPath, "in.ild");
    EXPECT_EQ(options.outputPath, "out.ild");
}

// The rows mix "--frames 1000" with "--frames=10" and sit on the accepted limits: 1000 frames, 255
// revolutions, sizes 64 and 2048, rates 1 and 100. In the rows where --full-resolution or --fit is
// followed directly by a path or another option, that next word must not be swallowed as a value.
// The lambda turns the row's name into the test's name, so names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Lines, RenderOptionsGood,
    ::testing::Values(GoodLine {"defaults", {"in.ild", "out.ild"}, kRight, kLastFrame, 200, 1},
        GoodLine {"all",
            {"--direction", "up", "--source", "sequence", "--frames", "1000", "--revolutions",
                "255", "--full-resolution", "in.ild", "out.ild"},
            kUp, kSequence, 1000, 255, true},
        GoodLine {"equals", {"in.ild", "--direction=left", "--frames=10", "out.ild"}, kLeft,
            kLastFrame, 10, 1},
        GoodLine {"down", {"--direction", "down", "--source", "last", "in.ild", "out.ild"}, kDown,
            kLastFrame, 200, 1},
        GoodLine {"full_resolution_takes_no_value", {"in.ild", "--full-resolution", "out.ild"},
            kRight, kLastFrame, 200, 1, true},
        GoodLine {"smallest_picture_at_the_fastest_rate",
            {"--size", "64", "--fps", "100", "in.ild", "out.ild"}, kRight, kLastFrame, 200, 1,
            false, 64, 100},
        GoodLine {"largest_picture_at_the_slowest_rate",
            {"--size=2048", "--fps=1", "in.ild", "out.ild"}, kRight, kLastFrame, 200, 1, false,
            2048, 1},
        GoodLine {"frame_clockwise_picture",
            {"--frame", "7", "--direction", "clockwise", "--pivot", "picture", "in.ild", "out.ild"},
            kClockwise, kLastFrame, 200, 1, false, kDefaultPictureSize, kDefaultPictureRate, 7, 1,
            kLastOfFile, kAboutPicture},
        GoodLine {"range_anticlockwise",
            {"--source", "sequence", "--from=3", "--to", "3", "--direction=anticlockwise",
                "--pivot", "space", "in.ild", "out.ild"},
            kAnticlockwise, kSequence, 200, 1, false, kDefaultPictureSize, kDefaultPictureRate,
            kLastOfFile, 3, 3},
        GoodLine {"from_alone_runs_to_the_last",
            {"--from", "2", "--source", "sequence", "in.ild", "out.ild"}, kRight, kSequence, 200, 1,
            false, kDefaultPictureSize, kDefaultPictureRate, kLastOfFile, 2, kLastOfFile},
        GoodLine {"fit_takes_no_value", {"in.ild", "--fit", "--full-resolution", "out.ild"}, kRight,
            kLastFrame, 200, 1, true, kDefaultPictureSize, kDefaultPictureRate, kLastOfFile,
            kFirstFrame, kLastOfFile, kAboutSpace, true}),
    [](const ::testing::TestParamInfo<GoodLine>& row) { return std::string(row.param.name); });

// The parameter is the bare argument list. With no name generator the cases are numbered from 0,
// so a row inserted in the middle renumbers those after it.
class RenderOptionsBad : public ::testing::TestWithParam<std::vector<std::string>> { };

TEST_P(RenderOptionsBad, RefusesWithAMessage)
{
    // Only the exception type is checked here; the wording is checked through the program's
    // standard error further down.
    EXPECT_THROW(ParseRenderOptions(GetParam()), std::invalid_argument);
}

// Numbers are tried just outside their limits: 63 and 2049 for the size, 0 and 101 for the rate, 0
// and 256 for the revolutions. 256 would wrap to 0 if it were cut to eight bits before the range
// check. 15 frames lie within the range but off the steps of 10, and "400px" starts as a number
// but does not end as one. "--from 1" is refused although 1 is the default, because giving the
// option at all needs --source sequence.
INSTANTIATE_TEST_SUITE_P(Lines, RenderOptionsBad,
    ::testing::Values(std::vector<std::string> {"in.ild"}, std::vector<std::string> {"a", "b", "c"},
        std::vector<std::string> {"--frames", "15", "in.ild", "out.ild"},
        std::vector<std::string> {"--frames", "0", "in.ild", "out.ild"},
        std::vector<std::string> {"--frames", "1010", "in.ild", "out.ild"},
        std::vector<std::string> {"--frames", "ten", "in.ild", "out.ild"},
        std::vector<std::string> {"--revolutions", "0", "in.ild", "out.ild"},
        std::vector<std::string> {"--revolutions", "256", "in.ild", "out.ild"},
        std::vector<std::string> {"--direction", "sideways", "in.ild", "out.ild"},
        std::vector<std::string> {"--source", "all", "in.ild", "out.ild"},
        std::vector<std::string> {"--speed", "2", "in.ild", "out.ild"},
        std::vector<std::string> {"in.ild", "out.ild", "--frames"},
        std::vector<std::string> {"--full-resolution=yes", "in.ild", "out.ild"},
        std::vector<std::string> {"--full-resolution", "in.ild"},
        std::vector<std::string> {"--fit=yes", "in.ild", "out.ild"},
        std::vector<std::string> {"--size", "63", "in.ild", "out.gif"},
        std::vector<std::string> {"--size", "2049", "in.ild", "out.gif"},
        std::vector<std::string> {"--size", "400px", "in.ild", "out.gif"},
        std::vector<std::string> {"--fps", "0", "in.ild", "out.gif"},
        std::vector<std::string> {"--fps", "101", "in.ild", "out.gif"},
        std::vector<std::string> {"--fps", "-25", "in.ild", "out.gif"},
        std::vector<std::string> {"--frame", "0", "in.ild", "out.ild"},
        std::vector<std::string> {"--frame", "-2", "in.ild", "out.ild"},
        std::vector<std::string> {"--frame", "last", "in.ild", "out.ild"},
        std::vector<std::string> {"--source", "sequence", "--from", "0", "in.ild", "out.ild"},
        std::vector<std::string> {"--source", "sequence", "--to", "two", "in.ild", "out.ild"},
        std::vector<std::string> {
            "--source", "sequence", "--from", "4", "--to", "3", "in.ild", "out.ild"},
        std::vector<std::string> {"--pivot", "middle", "in.ild", "out.ild"},
        std::vector<std::string> {"--direction", "widdershins", "in.ild", "out.ild"},
        std::vector<std::string> {"--source", "sequence", "--frame", "2", "in.ild", "out.ild"},
        std::vector<std::string> {"--from", "1", "in.ild", "out.ild"},
        std::vector<std::string> {"--source", "last", "--to", "2", "in.ild", "out.ild"}));

// The built program, run as a user would.
class RenderProgram : public testing::ToolFixture {
protected:
    // Takes the list by value because the program's path is put in front of it. The child's
    // standard error goes to errors before the status is returned, so a check can stream errors
    // into its own failure message.
    int Run(std::vector<std::string> arguments)
    {
        arguments.insert(arguments.begin(), ORBIVANE_RENDER);
        const testing::ChildResult result = testing::RunProgram(arguments);
        errors = result.standardError;
        return result.ShellStatus();
    }

    // Returns the full path of the written file. Tests that list the folder expect this name,
    // in.ild, and the range test depends on its frame count.
    std::string Input()
    {
        IldaBytes bytes;
        return Write("in.ild", testing::PutTurningFrames(bytes).EndSection());
    }

    // True-colour frames of both kinds, indexed ones, and palettes before and between them.
    std::string ColouredInput()
    {
        return Write("coloured.ild", testing::MixedColourKinds());
    }

    // Holds the standard error of the latest Run only; each call replaces it.
    std::string errors;
};

// Each row is rendered twice, by the child to batch.ild and by the window's commands to
// window.ild, and the files are compared byte for byte. A third run with the resolution switched
// shows that the option reaches the output.
TEST_F(RenderProgram, WritesWhatTheSaveCommandWrites)
{
    using Options = std::vector<std::string>;
    const std::string plain = Input();
    const std::string coloured = ColouredInput();
    // The first eight rows are the full cross of plain or coloured input, last frame or sequence,
    // and normal or full resolution. The last four add a chosen frame, a range, the pivot and the
    // fit.
    for (const auto& [input, options] :
        {std::pair {plain, Options {"--direction", "left", "--frames", "30", "--revolutions", "2"}},
            std::pair {plain,
                Options {"--direction", "down", "--source", "sequence", "--revolutions", "3"}},
            std::pair {plain, Options {"--full-resolution", "--direction", "up", "--frames", "20"}},
            std::pair {plain,
                Options {"--full-resolution", "--source", "sequence", "--direction", "right"}},
            std::pair {coloured, Options {"--direction", "up", "--frames", "20"}},
            std::pair {coloured,
                Options {"--direction", "left", "--source", "sequence", "--revolutions", "2"}},
            std::pair {coloured, Options {"--full-resolution", "--direction", "down"}},
            std::pair {coloured,
                Options {"--source", "sequence", "--full-resolution", "--direction", "left"}},
            std::pair {coloured,
                Options {"--frame", "2", "--pivot", "picture", "--direction", "clockwise"}},
            std::pair {plain,
                Options {"--source", "sequence", "--from", "2", "--to", "3", "--pivot", "picture",
                    "--full-resolution", "--direction", "anticlockwise"}},
            std::pair {coloured, Options {"--fit", "--direction", "clockwise", "--frames", "20"}},
            std::pair {plain,
                Options {"--source", "sequence", "--fit", "--full-resolution", "--direction", "up",
                    "--from", "2", "--pivot", "picture"}}}) {
        std::string line = input;
        for (const std::string& option : options)
            line += " " + option;
        SCOPED_TRACE(line);
        std::vector<std::string> arguments = options;
        // The output path goes in last, and the switched run below relies on that when it replaces
        // the final element.
        arguments.insert(arguments.end(), {input, PathOf("batch.ild")});
        // A fatal check, since without batch.ild there is nothing to compare; it ends the whole
        // test, not just this row.
        ASSERT_EQ(Run(arguments), 0) << errors;
        EXPECT_EQ(errors, "");
        // A new state for each row keeps the file and settings of one row out of the next. The
        // window is the fixture's and is shared, so each answer has to be queued before the
        // command that asks for it.
        auto windowed = std::make_unique<ToolState>(window);
        window.openAnswers.push_back(input);
        ASSERT_TRUE(OpenCommand(*windowed));
        // Assigned as a whole after the open, so the row's settings are the ones in force at the
        // save, whatever the open left there.
        windowed->settings = ParseRenderOptions(arguments).settings;
        // The window reads a chosen frame as its frame number is changed.
        if (windowed->settings.Frame != kLastOfFile) {
            ASSERT_TRUE(ChooseFrameCommand(*windowed, windowed->settings.Frame));
        }
        window.saveAnswers.push_back(PathOf("window.ild"));
        ASSERT_EQ(SaveCommand(*windowed), SaveResult::Written);
        const auto batch = testing::ReadAll(PathOf("batch.ild"));
        EXPECT_EQ(batch, testing::ReadAll(PathOf("window.ild")));
        // Both exports of the coloured input begin with a palette.
        ASSERT_GT(batch.size(), 7u);
        // Byte 7 of an ILDA header is the format code: 2 is a colour palette, 0 is a frame of 3D
        // points with indexed colours.
        EXPECT_EQ(batch[7], input == coloured ? 2 : 0);
        // The option is what makes the difference: the other setting writes other bytes,
        // in a file of the same size.
        std::vector<std::string> other;
        // Copies the line without --full-resolution. If nothing was dropped, the sizes are equal
        // and the flag is added instead: the first row grows from 8 arguments to 9, while the
        // third shrinks from 7 to 6.
        std::copy_if(arguments.begin(), arguments.end(), std::back_inserter(other),
            [](const std::string& argument) { return argument != "--full-resolution"; });
        if (other.size() == arguments.size())
            other.insert(other.begin(), "--full-resolution");
        other.back() = PathOf("other.ild");
        ASSERT_EQ(Run(other), 0) << errors;
        const auto otherBytes = testing::ReadAll(PathOf("other.ild"));
        EXPECT_EQ(otherBytes.size(), batch.size());
        EXPECT_NE(otherBytes, batch);
    }
}

TEST_F(RenderProgram, BadArgumentsExitWithTwoAndWriteNothing)
{
    const std::string input = Input();
    EXPECT_EQ(Run({"--frames", "15", input, PathOf("out.ild")}), 2);
    EXPECT_NE(errors.find("--frames is 10 to 1000 in steps of 10"), std::string::npos) << errors;
    // Lists the whole folder instead of asking for out.ild alone, so a temporary file left behind
    // fails the test too.
    EXPECT_EQ(FolderEntries(), (std::vector<std::string> {"in.ild"}));
}

TEST_F(RenderProgram, APictureSizeOrRateOutOfRangeExitsWithTwoAndWritesNothing)
{
    const std::string input = Input();
    // Each value is one step outside a limit that the parser's table accepts, and the message must
    // repeat both the range and the refused value.
    for (const auto& [option, value, message] :
        {std::tuple {"--size", "63", "--size is 64 to 2048, not 63"},
            std::tuple {"--size", "2049", "--size is 64 to 2048, not 2049"},
            std::tuple {"--fps", "0", "--fps is 1 to 100, not 0"},
            std::tuple {"--fps", "101", "--fps is 1 to 100, not 101"}}) {
        SCOPED_TRACE(std::string(option) + " " + value);
        EXPECT_EQ(Run({option, value, input, PathOf("out.gif")}), 2);
        EXPECT_NE(errors.find(message), std::string::npos) << errors;
        EXPECT_EQ(FolderEntries(), (std::vector<std::string> {"in.ild"}));
    }
}

TEST_F(RenderProgram, BadFrameOptionsExitWithTwoAndAUsageLine)
{
    const std::string input = Input();
    // The second field is a fragment of the expected message, enough to tell which rule refused
    // the line. Several of these lines hold valid values and fail only because two options
    // contradict each other.
    for (const auto& [options, says] :
        {std::pair {std::vector<std::string> {"--frame", "0"}, "--frame is a frame number"},
            std::pair {
                std::vector<std::string> {"--source", "sequence", "--from", "3", "--to", "2"},
                "--from 3 is past --to 2"},
            std::pair {std::vector<std::string> {"--pivot", "edge"}, "--pivot is space or"},
            std::pair {std::vector<std::string> {"--frame", "1", "--source", "sequence"},
                "--frame goes with --source last"},
            std::pair {std::vector<std::string> {"--to", "2"}, "--from and --to go with"}}) {
        SCOPED_TRACE(says);
        std::vector<std::string> arguments = options;
        arguments.insert(arguments.end(), {input, PathOf("out.ild")});
        EXPECT_EQ(Run(arguments), 2);
        EXPECT_NE(errors.find(says), std::string::npos) << errors;
        EXPECT_NE(errors.find("Try 'orbivane-render --help'."), std::string::npos) << errors;
        EXPECT_EQ(FolderEntries(), (std::vector<std::string> {"in.ild"}));
    }
}

// No option names the format: the .gif ending of the output path is what asks for a GIF, in the
// program and in the window's save alike.
TEST_F(RenderProgram, WritesTheGifThatTheSaveCommandWrites)
{
    using Options = std::vector<std::string>;
    const std::string coloured = ColouredInput();
    for (const Options& options :
        {Options {"--direction", "up", "--frames", "20", "--size", "120", "--fps", "10"},
            Options {"--source", "sequence", "--full-resolution", "--size", "64"}}) {
        std::vector<std::string> arguments = options;
        arguments.insert(arguments.end(), {coloured, PathOf("batch.gif")});
        ASSERT_EQ(Run(arguments), 0) << errors;
        EXPECT_EQ(errors, "");
        auto windowed = std::make_unique<ToolState>(window);
        window.openAnswers.push_back(coloured);
        ASSERT_TRUE(OpenCommand(*windowed));
        windowed->settings = ParseRenderOptions(arguments).settings;
        window.saveAnswers.push_back(PathOf("window.gif"));
        ASSERT_EQ(SaveCommand(*windowed), SaveResult::Written);
        const auto batch = testing::ReadAll(PathOf("batch.gif"));
        EXPECT_EQ(batch, testing::ReadAll(PathOf("window.gif")));
        // Guards the next line, which builds a string from the first six bytes.
        ASSERT_GT(batch.size(), 6u);
        EXPECT_EQ(std::string(batch.begin(), batch.begin() + 6), "GIF89a");
    }
}

// The input has 3 frames.
TEST_F(RenderProgram, AFrameOrRangePastTheFileExitsWithOneAndWritesNothing)
{
    const std::string input = Input();
    // These lines pass the parser, and only the loaded file shows that they reach too far, hence
    // status 1 and not 2. The third row gives no --to, so its start alone is past the end.
    for (const std::vector<std::string>& options : {std::vector<std::string> {"--frame", "4"},
             std::vector<std::string> {"--source", "sequence", "--from", "2", "--to", "4"},
             std::vector<std::string> {"--source", "sequence", "--from", "4"}}) {
        SCOPED_TRACE(options[1]);
        std::vector<std::string> arguments = options;
        arguments.insert(arguments.end(), {input, PathOf("out.ild")});
        EXPECT_EQ(Run(arguments), 1);
        EXPECT_NE(errors.find("the file has 3 frames"), std::string::npos) << errors;
        // Exactly one line is printed: a problem with the file does not bring the usage hint that
        // a bad option does.
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1);
        EXPECT_EQ(FolderEntries(), (std::vector<std::string> {"in.ild"}));
    }
    // The counterpart: frame 3 of 3 is still accepted. It has to come after the loop because it
    // writes out.ild, which the folder checks above would trip over.
    EXPECT_EQ(Run({"--frame", "3", "--source", "last", input, PathOf("out.ild")}), 0) << errors;
}

TEST_F(RenderProgram, AFailedLoadExitsWithOneAndNamesTheFile)
{
    EXPECT_EQ(Run({PathOf("missing.ild"), PathOf("out.ild")}), 1);
    EXPECT_NE(errors.find(PathOf("missing.ild")), std::string::npos) << errors;
    EXPECT_NE(errors.find("cannot be opened"), std::string::npos) << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1);
    // Input() is not called here, so even the scratch folder's usual file is absent and the folder
    // must be empty.
    EXPECT_TRUE(FolderEntries().empty());
}

// A colour table, a file of no frame (its first section is an end section), and files that
// end in a header cut short, whose point count reads 0: after a frame, and alone.
TEST_F(RenderProgram, ARefusedFileExitsWithOneNamingTheFileAndWritesNothing)
{
    IldaBytes table;
    table.Header(3, 1, 0, 1).Bytes({1, 2, 3});
    IldaBytes empty;
    // A good frame follows the end section, so the refusal shows that reading stops at the end
    // section and does not search on for frames.
    empty.EndSection().Header(0, 1, 0, 1).Point3D(1, 2, 3);
    IldaBytes cut;
    // The first frame is complete, with 128 as the last-point flag on its second point, so the
    // damage lies in frame 2 as the expected message says.
    cut.Header(0, 2, 0, 1).Point3D(1, 2, 3).Point3D(4, 5, 6, 128).Text("ILDA");
    IldaBytes fragment;
    fragment.Text("ILDA");
    // An ILDA header has 32 bytes. The fragment gets 4 + 26 = 30 of them and the cut file's second
    // header 4 + 22 = 26, which ends right after the point count. A count of 0 normally marks the
    // end of the file, so only the missing bytes tell these from a proper end section.
    for (int i = 0; i < 26; ++i) {
        fragment.Bytes({0});
        if (i < 22)
            cut.Bytes({0});
    }
    // Each reason begins with the quote that closes the path in the message, so joining the path
    // and the reason checks that the file is named right before it.
    for (const auto& [name, bytes, reason] :
        {std::tuple {"colours.ild", table, "\": Das scheint eine ILDA Truecolor-Farbtabelle zu sein!"},
            std::tuple {"empty.ild", empty, "\" cannot be opened: it holds no frame"},
            std::tuple {"cut.ild", cut, "\": it ends in frame 2, in the middle of a section"},
            std::tuple {"fragment.ild", fragment, "\": it ends in frame 1"}}) {
        SCOPED_TRACE(name);
        const std::string input = Write(name, bytes);
        EXPECT_EQ(Run({"--source", "sequence", input, PathOf("out.ild")}), 1);
        EXPECT_NE(errors.find(input + reason), std::string::npos) << errors;
        // Looks for the output alone, because the inputs of earlier rows are still in the folder.
        EXPECT_FALSE(std::filesystem::exists(PathOf("out.ild")));
    }
}

TEST_F(RenderProgram, HelpExitsWithZeroAndWritesNothing)
{
    // in.ild was not written, so going on to load it would end with status 1; --help has to win
    // over the paths.
    EXPECT_EQ(Run({"--help", PathOf("in.ild"), PathOf("out.ild")}), 0);
    EXPECT_EQ(errors, "");
    EXPECT_TRUE(FolderEntries().empty());
    // Run keeps only standard error, so the text is taken from RenderUsage in this process.
    const std::string help = RenderUsage();
    EXPECT_NE(help.find("Usage: orbivane-render"), std::string::npos);
    // The line break and two spaces in front match an option's own entry, not a mention of it
    // inside another entry's text.
    for (const char* option : {"--direction", "--source", "--frame", "--from, --to", "--pivot",
             "--frames", "--revolutions", "--full-resolution", "--fit", "--size", "--fps"})
        EXPECT_NE(help.find(std::string("\n  ") + option), std::string::npos) << option;
    // The number in brackets is the default. These are written out as text, so a changed limit or
    // default has to be changed here as well.
    EXPECT_NE(help.find("10 to 1000 in steps of 10 (200)"), std::string::npos);
    EXPECT_NE(help.find("1 to 255 (1)"), std::string::npos);
    EXPECT_NE(help.find("64 to 2048 (400)"), std::string::npos);
    EXPECT_NE(help.find("1 to 100 (25)"), std::string::npos);
    // The help points to the document of the batch command, which must be there to find.
    const std::string document = "docs/batch.md";
    EXPECT_NE(help.find(document), std::string::npos);
    // The path is built from the source folder, so the result does not depend on where the tests
    // are started.
    EXPECT_TRUE(
        std::filesystem::is_regular_file(std::filesystem::path(ORBIVANE_SOURCE_DIR) / document));
}

}  // namespace
}  // namespace orbivane
