/*
 * Checks rounding and range checks that throw instead of wrapping round, and the table that keeps
 * open files under numbers. The table's test runs as one sequence: each step relies on which
 * numbers the steps before it left open.
 */
#include <gtest/gtest.h>

#include "ilda/numbers.h"
#include "support/tool_fixture.h"
#include "tool/file_table.h"

namespace orbivane {
namespace {

TEST(Numbers, RoundingTo16BitsGoesToTheEvenNeighbourOnTies)
{
    EXPECT_EQ(RoundTo16(2.5), 2);
    EXPECT_EQ(RoundTo16(3.5), 4);
    EXPECT_EQ(RoundTo16(-2.5), -2);
    EXPECT_EQ(RoundTo16(216.8), 217);
    EXPECT_EQ(RoundTo16(-0.4), 0);
    EXPECT_EQ(RoundTo16(32767.4), 32767);
    // The tie goes to the even 32768, one more than 16 signed bits hold.
    EXPECT_THROW(RoundTo16(32767.5), Overflow);
    EXPECT_THROW(RoundTo16(-32768.6), Overflow);
}

TEST(Numbers, SixteenBitAndByteResultsAreRangeChecked)
{
    EXPECT_EQ(Checked16(-32768), -32768);
    EXPECT_THROW(Checked16(32768), Overflow);
    EXPECT_EQ(CheckedByte(255), 255);
    EXPECT_THROW(CheckedByte(256), Overflow);
    EXPECT_THROW(CheckedByte(-1), Overflow);
    EXPECT_NO_THROW(CheckPointIndex(32000));
    EXPECT_THROW(CheckPointIndex(32001), IndexOutOfRange);
}

class FileNumbers : public testing::ToolFixture { };

TEST_F(FileNumbers, ANumberInUseCannotBeOpenedAgainAndCloseAllRemovesUnfinishedOutput)
{
    testing::IldaBytes bytes;
    const std::string input = Write("in.ild", bytes.Text("ILDA"));
    FileTable files;
    files.OpenInput(FileTable::kInput, input);
    EXPECT_THROW(files.OpenInput(FileTable::kInput, input), CannotOpen);
    // The input is still open, and this output is refused for it.
    EXPECT_THROW(files.OpenOutput(FileTable::kLastFrameOutput, PathOf("out.ild")), CannotOpen);
    // This output is never committed, so closing it must remove what was written.
    files.OpenOutput(FileTable::kSequenceOutput, PathOf("out.ild")).Put(1);
    files.CloseAll();
    EXPECT_FALSE(files.IsOpen(1) || files.IsOpen(2));
    EXPECT_EQ(FolderEntries(), (std::vector<std::string> {"in.ild"}));
    // A closed number can be opened again.
    files.OpenInput(FileTable::kInput, input);
    // Positions count from 1: the fourth byte is the last of "ILDA", and the fifth is past the
    // end.
    EXPECT_EQ(files.Input(FileTable::kInput).ByteAt(4), 'A');
    EXPECT_THROW(files.Input(FileTable::kInput).ByteAt(5), EndsEarly);
}

}  // namespace
}  // namespace orbivane
