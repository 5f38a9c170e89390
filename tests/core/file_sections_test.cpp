#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "commands/fix_command.h"
#include "commands/save_command.h"
#include "ilda/conformance.h"
#include "support/output_sections.h"
#include "support/tool_fixture.h"

namespace orbivane {
namespace {

using testing::IldaBytes;
using testing::Sections;

// A small file built section by section, with the lengths at which it ends right after a
// section and the frames it holds there: cut at any other length, a section is cut short.
struct CutCase {
    const char* name;
    IldaBytes bytes;
    std::vector<std::pair<size_t, int>> ends {{0, 0}};

    // Marks the end of what was built so far, which holds `frames` frames more.
    CutCase& End(int frames)
    {
        ends.push_back({bytes.Data().size(), ends.back().second + frames});
        return *this;
    }
};

void PrintTo(const CutCase& row, std::ostream* out)
{
    *out << row.name;
}

// Every header's frame total gives 0, so that the check tells of each frame it counts.
CutCase Signed()
{
    CutCase row {"signed", {}};
    row.bytes.Palette({{1, 2, 3}, {4, 5, 6}});
    row.End(0).bytes.Header(0, 2, 0, 0).Point3D(1, 2, 3, 0, 1).Point3D(4, 5, 6, 128, 0);
    row.End(1).bytes.Header(1, 1, 1, 0).Point2D(7, 8, 128, 1);
    row.End(1).bytes.Header(5, 1, 2, 0).Point2DTrueColour(9, 10, 128, 1, 2, 3);
    row.End(1).bytes.EndSection();
    return row.End(0);
}

// A file that does not begin with "ILDA" is read to its end, which comes right after a frame.
CutCase Unsigned()
{
    CutCase row {"unsigned", {}};
    row.bytes.Header(4, 1, 0, 0).Point3DTrueColour(1, 2, 3, 128, 4, 5, 6).Set(3, 'X');
    row.End(1).bytes.Palette({{1, 2, 3}, {4, 5, 6}}).Set(row.bytes.Data().size() - 38, 'i');
    row.End(0).bytes.Header(0, 2, 1, 0).Point3D(1, 2, 3, 0, 0).Point3D(4, 5, 6, 128, 1);
    return row.End(1);
}

// A frame and the colour table before it are one: cut between them, the frame is cut short.
CutCase ColourTables()
{
    CutCase row {"colour_tables", {}};
    row.bytes.Header(1, 2, 0, 0).Point2D(1, 2, 0, 1).Point2D(3, 4, 128, 2);
    row.End(1).bytes.ColourTable({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}).Header(0, 3, 1, 0);
    row.bytes.Point3D(1, 2, 3, 0, 9).Point3D(4, 5, 6, 64, 9).Point3D(7, 8, 9, 128, 9);
    row.End(1).bytes.ColourTable({{10, 11, 12}}).Header(1, 1, 2, 0).Point2D(5, 6, 128, 0);
    row.End(1).bytes.EndSection();
    return row.End(0);
}

class CutFile : public testing::ToolFixture, public ::testing::WithParamInterface<CutCase> {
protected:
    // The frames of an output file, palettes and the end section not counted.
    static int FramesIn(const std::vector<uint8_t>& file)
    {
        const auto sections = Sections(file);
        return static_cast<int>(
            std::count_if(sections.begin(), sections.end(), [](const testing::Section& section) {
                return section.formatCode != 2 && section.pointCount > 0;
            }));
    }

    // Each command on a state of its own, as after the start of the tool; a command refused
    // before its dialog leaves no answer for the next.
    ToolState& FreshState()
    {
        window.messages.clear();
        window.saveAnswers.clear();
        state = std::make_unique<ToolState>(window);
        return *state;
    }

    std::vector<Finding> Findings(const std::string& path)
    {
        std::vector<Finding> findings;
        InputFile input(path);
        CheckConformance(input, [&](const Finding& finding) { findings.push_back(finding); });
        return findings;
    }
};

// The load, the sequence export, the check and the repair agree on the frames of a file cut
// at every length: right after a section, the frames before it; anywhere else, a section cut
// short, which the load and the export refuse, the check reports and the repair leaves out.
TEST_P(CutFile, TheLoadTheExportTheCheckAndTheRepairAgree)
{
    const CutCase& row = GetParam();
    const auto& whole = row.bytes.Data();
    for (size_t length = 0; length <= whole.size(); ++length) {
        SCOPED_TRACE(length);
        const auto end = std::find_if(
            row.ends.rbegin(), row.ends.rend(), [&](const auto& at) { return at.first <= length; });
        const bool cut = end->first != length;
        const int frames = end->second;
        const bool readable = !cut && frames > 0;
        IldaBytes bytes;
        for (size_t i = 0; i < length; ++i)
            bytes.Bytes({whole[i]});
        const std::string path = Write("in.ild", bytes);

        FreshState();
        EXPECT_EQ(Open(path), readable);
        EXPECT_EQ(state->loadedFrames, readable ? frames : 0);
        EXPECT_EQ(window.messages.size(), readable ? 0u : 1u);

        FreshState().settings.InputPath = path;
        state->settings.SourceMode = kSequence;
        window.saveAnswers.push_back(PathOf("out.ild"));
        EXPECT_EQ(SaveCommand(*state) == SaveResult::Written, readable);
        if (readable)
            EXPECT_EQ(FramesIn(testing::ReadAll(PathOf("out.ild"))), frames);
        else
            EXPECT_FALSE(std::filesystem::exists(PathOf("out.ild")));
        std::filesystem::remove(PathOf("out.ild"));

        const std::vector<Finding> findings = Findings(path);
        const auto has = [&](Rule rule) {
            return std::any_of(findings.begin(), findings.end(),
                [&](const Finding& finding) { return finding.rule == rule; });
        };
        EXPECT_EQ(has(Rule::kCutShort), cut);
        if (!cut) {
            EXPECT_EQ(std::count_if(findings.begin(), findings.end(),
                          [](const Finding& finding) { return finding.rule == Rule::kFrameTotal; }),
                frames);
            EXPECT_EQ(has(Rule::kNoFrame), frames == 0);
        }

        FreshState().settings.InputPath = path;
        window.saveAnswers.push_back(PathOf("fixed.ild"));
        const FixOutcome fix = FixCommand(*state);
        ASSERT_EQ(fix.result == SaveResult::Written, frames > 0);
        if (frames == 0)
            continue;
        EXPECT_EQ(FramesIn(testing::ReadAll(PathOf("fixed.ild"))), frames);
        const auto lines = fix.mends.Lines();
        EXPECT_EQ(std::any_of(lines.begin(), lines.end(),
                      [](const std::string& line) {
                          return line.find("cut short by the end of the file") != std::string::npos;
                      }),
            cut);
        std::filesystem::remove(PathOf("fixed.ild"));
    }
}

INSTANTIATE_TEST_SUITE_P(Files, CutFile, ::testing::Values(Signed(), Unsigned(), ColourTables()),
    [](const ::testing::TestParamInfo<CutCase>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace orbivane
