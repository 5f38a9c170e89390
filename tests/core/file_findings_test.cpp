/*
 * Builds small ILDA files in memory, loads them through the tool fixture and compares what the
 * window is told with exact expected findings. A load is followed by a check whose result reaches
 * the window later, so a test first calls LoadAndCheck and then CheckEnds to see it. The repair
 * test also compares the saved copy byte for byte.
 */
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

TEST_F(FindingsBesideTheLoad, SavesARepairedCopyAndTellsWhatWasMended)
{
    LoadAndCheck("faulty.ild", Faulty());
    window.saveAnswers.push_back(PathOf("copy.ild"));
    SaveRepairedCopy(*state);
    EXPECT_EQ(window.suggestedNames, std::vector<std::string> {"faulty-fixed.ild"});
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_EQ(window.messages[0].prompt,
        "Saved \"" + PathOf("copy.ild") +
            "\", which\n- added 1 end section\n- renumbered 2 frames, so that the frames count 0, 1, "
            "2, ...\n- set the last-point bit on the last point of 1 frame");
    // Frame numbers 1 and 2 become 0 and 1, and the last status 64 becomes 64 + 128 = 192.
    const IldaBytes expected = IldaBytes()
                                   .Header(0, 1, 0, 2)
                                   .Point3D(1, 2, 3, 128)
                                   .Header(0, 2, 1, 2)
                                   .Point3D(1, 2, 3)
                                   .Point3D(4, 5, 6, 192);
    std::vector<uint8_t> bytes = expected.Data();
    const char end[] = "ILDA\0\0\0\0End Of File     \0\0\0\0\0\0\0\0";
    // The array has 33 bytes with the literal's closing null; only the 32 of the header are
    // appended.
    bytes.insert(bytes.end(), end, end + 32);
    EXPECT_EQ(testing::ReadAll(PathOf("copy.ild")), bytes);
    CheckEnds();
}

}  // namespace
}  // namespace orbivane
