#include <gtest/gtest.h>

#include "commands/findings_command.h"
#include "support/tool_fixture.h"

namespace orbivane {
namespace {

using testing::IldaBytes;

// Three rules broken: frame numbers from 1, the last-point bit missing, no end section.
IldaBytes Faulty()
{
    // The last point has status 64, without the 128 bit; the one before it needs no such bit.
    return IldaBytes()
        .Header(0, 1, 1, 2)
        .Point3D(1, 2, 3, 128)
        .Header(0, 2, 2, 2)
        .Point3D(1, 2, 3)
        .Point3D(4, 5, 6, 64);
}

IldaBytes Conforming()
{
    return IldaBytes().Header(0, 1, 0, 1).Point3D(1, 2, 3, 128).EndSection();
}

class FindingsBesideTheLoad : public testing::ToolFixture {
protected:
    // A load, and the check after it, run to its end; what the window was told then.
    void LoadAndCheck(const std::string& name, const IldaBytes& bytes)
    {
        // A failed ASSERT returns from this helper alone: the check is not started, but the
        // calling test goes on.
        ASSERT_TRUE(Load(name, bytes));
        CheckLoadedFile(*state);
    }

    void CheckEnds()
    {
        // The wait comes first, so that the check's result is already posted when the window runs
        // its queue.
        state->findingsCheck.Wait();
        window.RunPosted();
    }
};

TEST_F(FindingsBesideTheLoad, TellsTheRulesAFileBreaksOnceTheCheckEnds)
{
    LoadAndCheck("faulty.ild", Faulty());
    EXPECT_EQ(window.findings, std::vector<FileFindings> {FileFindings {}})
        << "nothing is told before the check ends";
    CheckEnds();
    ASSERT_EQ(window.findings.size(), 2u);
    EXPECT_EQ(window.findings[1],
        (FileFindings {3,
            {"frames 1 to 2: their frame numbers do not count 0, 1, 2, ... (frame 1 has 1, not 0) "
             "(warning)",
                "frame 2: its last point lacks the last-point bit (128) (error)",
                "no end section (a header of 0 records) at the end (warning)"}}));
    LoadAndCheck("good.ild", Conforming());
    CheckEnds();
    EXPECT_EQ(window.findings.back(), FileFindings {}) << "a conforming file shows nothing";
}

// A check overtaken by another load: only the findings of the file loaded last are shown.
TEST_F(FindingsBesideTheLoad, ShowsTheFindingsOfTheFileLoadedLastAlone)
{
    IldaBytes big;
    for (uint16_t frame = 0; frame < 200; ++frame) {
        // The 200 frames hold 6.4 million points, to keep this check busy while the next file
        // loads. The total of 7 is wrong, so findings shown for this file would not be empty.
        big.Header(0, 32000, frame, 7);
        for (int j = 1; j <= 32000; ++j)
            big.Point3D(1, 2, 3, 0, 1);
    }
    LoadAndCheck("big.ild", big);
    LoadAndCheck("good.ild", Conforming());
    CheckEnds();
    // One empty entry comes from each of the two loads, and the third is the conforming file's
    // result.
    EXPECT_EQ(window.findings, (std::vector<FileFindings>(3, FileFindings {})));
}

// Told saved as every save is; what was mended comes with the question whether to open the copy,
// which is kept from opening here.
TEST_F(FindingsBesideTheLoad, SavesARepairedCopyAndTellsWhatWasMended)
{
    LoadAndCheck("faulty.ild", Faulty());
    window.saveAnswers.push_back(PathOf("copy.ild"));
    EXPECT_EQ(SaveRepairedCopy(*state), std::nullopt);
    EXPECT_EQ(window.suggestedNames, std::vector<std::string> {"faulty-fixed.ild"});
    EXPECT_TRUE(window.messages.empty());
    EXPECT_EQ(window.saved, std::vector<std::string> {PathOf("copy.ild")});
    EXPECT_EQ(window.openCopyQuestions,
        std::vector<std::string> {"Saved \"" + PathOf("copy.ild") +
            "\", which\n- added 1 end section\n- renumbered 2 frames, so that the frames count 0, 1, "
            "2, ...\n- set the last-point bit on the last point of 1 frame\n\nOpen the repaired "
            "copy in place of this file?"});
    const IldaBytes expected = IldaBytes()
                                   .Header(0, 1, 0, 2)
                                   .Point3D(1, 2, 3, 128)
                                   .Header(0, 2, 1, 2)
                                   .Point3D(1, 2, 3)
                                   .Point3D(4, 5, 6, 192);
    std::vector<uint8_t> bytes = expected.Data();
    const char end[] = "ILDA\0\0\0\0End Of File     \0\0\0\0\0\0\0\0";
    bytes.insert(bytes.end(), end, end + 32);
    EXPECT_EQ(testing::ReadAll(PathOf("copy.ild")), bytes);
    CheckEnds();
}

// Asked to open the copy, the command gives its path; a cancelled name saves and asks nothing.
TEST_F(FindingsBesideTheLoad, GivesTheCopyToOpenWhenAsked)
{
    LoadAndCheck("faulty.ild", Faulty());
    window.saveAnswers.push_back(std::nullopt);
    EXPECT_EQ(SaveRepairedCopy(*state), std::nullopt);
    EXPECT_TRUE(window.saved.empty() && window.openCopyQuestions.empty());
    window.saveAnswers.push_back(PathOf("copy.ild"));
    window.openCopyAnswers.push_back(true);
    EXPECT_EQ(SaveRepairedCopy(*state), PathOf("copy.ild"));
    EXPECT_EQ(window.openCopyQuestions.size(), 1u);
    CheckEnds();
}

struct OrderCase {
    const char* name;
    std::vector<std::string> lines;
    std::vector<std::string> told;
    bool anyError;
};

void PrintTo(const OrderCase& row, std::ostream* out)
{
    *out << row.name;
}

class FindingsOrder : public ::testing::TestWithParam<OrderCase> { };

TEST_P(FindingsOrder, PutsErrorsBeforeWarningsEachInFileOrder)
{
    const OrderCase& row = GetParam();
    const FindingsTold told = FindingsInOrder({static_cast<int>(row.lines.size()), row.lines});
    EXPECT_EQ(told.lines, row.told);
    EXPECT_EQ(told.anyError, row.anyError);
}

INSTANTIATE_TEST_SUITE_P(Kinds, FindingsOrder,
    ::testing::Values(OrderCase {"none", {}, {}, false},
        OrderCase {"warnings_alone", {"a (warning)", "b (warning)"},
            {"a (warning)", "b (warning)"}, false},
        OrderCase {"mixed", {"a (warning)", "b (error)", "c (warning)", "d (error)"},
            {"b (error)", "d (error)", "a (warning)", "c (warning)"}, true},
        // Why the file could not be read to its end, after what was found before.
        OrderCase {"unreadable", {"a (warning)", "it ends in frame 3"},
            {"it ends in frame 3", "a (warning)"}, true}),
    [](const ::testing::TestParamInfo<OrderCase>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace orbivane
