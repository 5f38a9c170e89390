#include <gtest/gtest.h>

#include <filesystem>

#include "commands/load.h"
#include "support/tool_fixture.h"
#include "tool/input_walk.h"

namespace orbivane {
namespace {

using testing::IldaBytes;
using testing::Line;
using testing::Shown;
using testing::ToolFixture;

// The high byte that reads as the given offset value.
uint8_t HighByteFor(int offset)
{
    return static_cast<uint8_t>(offset >= 127 ? offset - 127 : offset + 127);
}

IldaBytes& AddPoint(IldaBytes& bytes, int x, int y, uint8_t status = 0)
{
    return bytes.Point3D(HighByteFor(x), HighByteFor(y), HighByteFor(200), status, 7);
}

class Reader : public ToolFixture { };

TEST_F(Reader, WalksEveryFrameAndDrawsTheLastFromThePreviousFramesLastPoint)
{
    IldaBytes bytes;
    bytes.Header(0, 2, 0, 2);
    AddPoint(bytes, 10, 20);
    AddPoint(bytes, 30, 40);
    bytes.Header(0, 3, 1, 2);
    AddPoint(bytes, 100, 110);
    AddPoint(bytes, 120, 130, 64);  // blanked: no line into it
    AddPoint(bytes, 140, 150, 128);  // last point bit alone still draws
    bytes.EndSection();

    ASSERT_TRUE(Load("two.ild", bytes));

    EXPECT_EQ(window.captions[Shown::Label9], (std::vector<std::string> {"1", "2"}));
    EXPECT_EQ(state->store.PointCount, 3);
    EXPECT_EQ(state->store.PointX[1], 100);
    EXPECT_EQ(state->store.PointY[3], 150);
    EXPECT_EQ(state->store.PointZ[2], 200);
    EXPECT_EQ(state->store.PointStatus[3], 128);
    EXPECT_EQ(state->store.PointColor[1], 7);
    // Screen point (X + 2, 257 - Y); the first line starts at frame 1's last point.
    EXPECT_EQ(window.picture, (std::vector<Line> {{32, 217, 102, 147}, {122, 127, 142, 107}}));
    EXPECT_TRUE(window.IsEnabled(Control::cmdPreview));
    EXPECT_TRUE(window.IsEnabled(Control::cmdSave));
    EXPECT_EQ(window.Caption(Shown::Label1), PathOf("two.ild"));
    EXPECT_FALSE(state->files.IsOpen(FileTable::kInput));
}

TEST_F(Reader, ASingleFrameStartsItsFirstLineAtTheOrigin)
{
    IldaBytes bytes;
    bytes.Header(0, 1, 0, 1);
    AddPoint(bytes, 1, 1);
    ASSERT_TRUE(Load("one.ild", bytes));
    EXPECT_EQ(window.picture, (std::vector<Line> {{0, 0, 3, 256}}));
}

TEST_F(Reader, EmptyFramesCarryThePreviousScreenPointOfThisFileAlone)
{
    IldaBytes earlier;
    earlier.Header(0, 1, 0, 1);
    ASSERT_TRUE(Load("earlier.ild", AddPoint(earlier, 30, 40)));
    IldaBytes bytes;
    bytes.Header(0, 0, 0, 2).Header(0, 1, 1, 2);
    ASSERT_TRUE(Load("empty-first.ild", AddPoint(bytes, 1, 1)));
    EXPECT_EQ(window.picture, (std::vector<Line> {{0, 0, 3, 256}}));

    IldaBytes gap;
    gap.Header(0, 1, 0, 3);
    AddPoint(gap, 10, 20).Header(0, 0, 1, 3).Header(0, 1, 2, 3);
    ASSERT_TRUE(Load("gap.ild", AddPoint(gap, 1, 1)));
    EXPECT_EQ(window.picture, (std::vector<Line> {{12, 237, 3, 256}}));
}

TEST_F(Reader, AFrameTotalOfZeroReadsOneFrameAndTheSignatureIsNotRead)
{
    IldaBytes bytes;
    bytes.Text("XXXX").Bytes({0, 0, 0, 0}).Text("name    company ").Bytes({0, 1, 0, 0, 0, 0, 0, 0});
    AddPoint(bytes, 254, 254);
    bytes.Header(0, 5, 1, 0);  // never read
    ASSERT_TRUE(Load("zero.ild", bytes));
    EXPECT_EQ(window.captions[Shown::Label9], (std::vector<std::string> {"1"}));
    EXPECT_EQ(state->store.PointCount, 1);
    EXPECT_EQ(state->store.PointX[1], 254);
}

TEST_F(Reader, SectionsBeyondTheTotalStayUnread)
{
    IldaBytes bytes;
    bytes.Header(0, 1, 0, 1);
    AddPoint(bytes, 50, 60);
    bytes.Header(0, 1, 1, 1);
    AddPoint(bytes, 70, 80);
    ASSERT_TRUE(Load("more.ild", bytes));
    EXPECT_EQ(state->store.PointX[1], 50);
}

TEST_F(Reader, ATotalOneAboveTheSectionsMakesTheEndSectionTheLastFrame)
{
    IldaBytes earlier;
    earlier.Header(0, 2, 0, 1);
    ASSERT_TRUE(Load("earlier.ild", AddPoint(AddPoint(earlier, 90, 90), 91, 91)));
    IldaBytes bytes;
    bytes.Header(0, 1, 0, 2);
    AddPoint(bytes, 50, 60);
    bytes.EndSection();
    window.picture = {{1, 2, 3, 4}};
    ASSERT_TRUE(Load("end.ild", bytes));
    EXPECT_TRUE(window.picture.empty());
    EXPECT_EQ(window.clears, 2);  // one for each load
    EXPECT_EQ(state->store.PointCount, 1);
    EXPECT_EQ(state->store.PointX[1], 50);
}

TEST_F(Reader, AShorterFrameLeavesTheLongerFramesTailInTheStore)
{
    IldaBytes bytes;
    bytes.Header(0, 9, 0, 2);
    for (int i = 1; i <= 9; ++i)
        AddPoint(bytes, i, i);
    bytes.Header(0, 5, 1, 2);
    for (int i = 1; i <= 5; ++i)
        AddPoint(bytes, 100 + i, 100 + i);
    state->settings.InputPath = Write("tail.ild", bytes);
    const auto header = OpenInputFile(*state);
    ASSERT_TRUE(header);
    SectionWalk walk;
    ReadFrameOfWalk(
        *state, 1, *header, walk, [] {}, [](int32_t) {});
    EXPECT_EQ(walk.position, 1 + 32 + 9 * 8);
    ReadFrameOfWalk(
        *state, 2, *header, walk, [] {}, [](int32_t) {});
    EXPECT_EQ(state->store.PointCount, 5);
    EXPECT_EQ(state->store.PointX[5], 105);
    EXPECT_EQ(state->store.PointX[6], 6);
    EXPECT_EQ(state->store.PointX[9], 9);
    state->files.CloseInput(FileTable::kInput);
}

TEST_F(Reader, StopsAtPoint32001AfterStoring32000)
{
    IldaBytes bytes;
    bytes.Header(0, 0x7FFF, 0, 1);
    for (int j = 1; j <= 32001; ++j)
        AddPoint(bytes, 1 + j % 254, 10);
    state->settings.InputPath = Write("huge.ild", bytes);
    const auto header = OpenInputFile(*state);
    ASSERT_TRUE(header);
    SectionWalk walk;
    EXPECT_THROW(ReadFrameOfWalk(
                     *state, 1, *header, walk, [] {}, [](int32_t) {}),
        IndexOutOfRange);
    EXPECT_EQ(state->store.PointCount, 32000);
    EXPECT_EQ(state->store.PointX[32000], 1 + 32000 % 254);
    state->files.CloseInput(FileTable::kInput);
}

// A good load followed by one that fails must leave the window exactly as the good one did.
class FailedLoad : public Reader {
protected:
    void SetUp() override
    {
        Reader::SetUp();
        IldaBytes good;
        good.Header(0, 2, 0, 1);
        AddPoint(good, 10, 20);
        AddPoint(good, 30, 40);
        goodPath = Write("good.ild", good);
        ASSERT_TRUE(Open(goodPath));
        picture = window.picture;
        store = std::make_unique<FrameStore>(state->store);
    }

    void ExpectUnchanged()
    {
        EXPECT_EQ(state->settings.InputPath, goodPath);
        EXPECT_EQ(window.Caption(Shown::Label1), goodPath);
        EXPECT_EQ(window.Caption(Shown::Label9), "1");
        EXPECT_EQ(window.picture, picture);
        EXPECT_EQ(state->store.PointCount, 2);
        EXPECT_EQ(state->store.PointX, store->PointX);
        EXPECT_EQ(state->store.PointStatus, store->PointStatus);
        EXPECT_TRUE(window.IsEnabled(Control::cmdOpen));
        EXPECT_TRUE(window.IsEnabled(Control::cmdPreview));
        EXPECT_TRUE(window.IsEnabled(Control::cmdSave));
        EXPECT_FALSE(state->files.IsOpen(FileTable::kInput));
    }

    std::string goodPath;
    std::vector<Line> picture;
    std::unique_ptr<FrameStore> store;
};

struct BadFile {
    const char* name;
    IldaBytes bytes;
    const char* reason;  // what the message must say
};

void PrintTo(const BadFile& row, std::ostream* out)
{
    *out << row.name;
}

IldaBytes PointCountTooLarge()
{
    IldaBytes bytes;
    bytes.Header(0, 1, 0, 2).Point3D(1, 1, 1);
    return bytes.Header(0, 0x8000, 1, 2);
}

IldaBytes FrameTotalTooLarge()
{
    return IldaBytes().Header(0, 1, 0, 0x8000).Point3D(1, 1, 1);
}

IldaBytes TooManyPoints()
{
    IldaBytes bytes;
    bytes.Header(0, 0x7FFF, 0, 1);
    for (int j = 1; j <= 32001; ++j)
        bytes.Point3D(0x10, 0x20, 0x30);
    return bytes;
}

IldaBytes TooManyPointsEarlier()
{
    IldaBytes bytes;
    bytes.Header(0, 32001, 0, 2);
    for (int j = 1; j <= 32001; ++j)
        bytes.Point3D(0x10, 0x20, 0x30);
    return bytes.Header(0, 1, 1, 2).Point3D(1, 1, 1);
}

IldaBytes EndsEarly()
{
    IldaBytes bytes;
    bytes.Header(0, 2, 0, 3).Point3D(1, 1, 1).Point3D(2, 2, 2);
    return bytes.Header(0, 3, 1, 3).Point3D(3, 3, 3);
}

IldaBytes HeaderCutEarlier()
{
    IldaBytes bytes;
    bytes.Header(0, 1, 0, 3).Point3D(1, 1, 1);
    return bytes.Text("ILDA").Bytes({0, 0, 0, 0});
}

IldaBytes TooShortForAHeader()
{
    return IldaBytes().Text("ILD");
}

IldaBytes FormatSix()
{
    return IldaBytes().Header(6, 1, 0, 1).Point3D(1, 1, 1);
}

class FailedLoadTable : public FailedLoad, public ::testing::WithParamInterface<BadFile> { };

TEST_P(FailedLoadTable, TellsWhatIsWrongAndLeavesTheWindowAsItWas)
{
    const BadFile& bad = GetParam();
    const std::string path = Write(std::string(bad.name) + ".ild", bad.bytes);
    EXPECT_FALSE(Open(path));
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_NE(window.messages[0].prompt.find(path), std::string::npos) << window.messages[0].prompt;
    EXPECT_NE(window.messages[0].prompt.find(bad.reason), std::string::npos)
        << window.messages[0].prompt;
    EXPECT_EQ(window.messages[0].title, "Orbivane tool");
    ExpectUnchanged();
}

INSTANTIATE_TEST_SUITE_P(Damaged, FailedLoadTable,
    ::testing::Values(
        BadFile {"count", PointCountTooLarge(), "frame 2 has a point count of 32768 or more"},
        BadFile {"total", FrameTotalTooLarge(), "frame total is 32768 or more"},
        BadFile {"points", TooManyPoints(), "frame 1 has more than 32000 points"},
        BadFile {"points_earlier", TooManyPointsEarlier(), "frame 1 has more than 32000 points"},
        BadFile {"short", EndsEarly(), "ends in frame 2, before the 3 frames"},
        BadFile {"header_cut", HeaderCutEarlier(), "ends in frame 2, before the 3 frames"},
        BadFile {"tiny", TooShortForAHeader(), "too short"},
        BadFile {"six", FormatSix(), "only ILDA formats 0, 1, 2, 4 and 5"}),
    [](const ::testing::TestParamInfo<BadFile>& row) { return std::string(row.param.name); });

TEST_F(FailedLoad, APathThatNamesNoFileCannotBeOpenedAndIsNotCreated)
{
    const std::string path = PathOf("missing.ild");
    EXPECT_FALSE(Open(path));
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_NE(window.messages[0].prompt.find("cannot be opened"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(path));
    ExpectUnchanged();
}

TEST_F(FailedLoad, AFolderCannotBeOpened)
{
    EXPECT_FALSE(Open(folder.string()));
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_NE(window.messages[0].prompt.find("cannot be opened"), std::string::npos);
    ExpectUnchanged();
}

TEST_F(FailedLoad, ACancelledDialogChangesNothing)
{
    window.openAnswers.push_back(std::nullopt);
    EXPECT_FALSE(OpenCommand(*state));
    EXPECT_TRUE(window.messages.empty());
    ExpectUnchanged();
}

TEST_F(FailedLoad, ColourTablesAreRefusedWithTheirMessagesAndTheFileIsClosed)
{
    for (const auto& [code, prompt] : {std::pair {2, "Das scheint eine ILDA Farbtabelle zu sein!"},
             std::pair {3, "Das scheint eine ILDA Truecolor-Farbtabelle zu sein!"}}) {
        window.messages.clear();
        IldaBytes bytes;
        bytes.Header(static_cast<uint8_t>(code), 1, 0, 1).Bytes({1, 2, 3});
        EXPECT_FALSE(Load("colours.ild", bytes));
        ASSERT_EQ(window.messages.size(), 1u);
        EXPECT_EQ(window.messages[0].prompt, prompt);
        EXPECT_EQ(window.messages[0].title, "Uuuuups!");
        ExpectUnchanged();
    }
    EXPECT_TRUE(Open(goodPath));
}

TEST_F(FailedLoad, ACutFileFailsCleanlyAtEveryLength)
{
    IldaBytes bytes;
    bytes.Header(0, 2, 0, 2).Point3D(1, 2, 3).Point3D(4, 5, 6);
    bytes.Header(0, 1, 1, 2).Point3D(7, 8, 9, 64);
    const auto& whole = bytes.Data();
    for (size_t length = 0; length < whole.size(); ++length) {
        window.messages.clear();
        IldaBytes cut;
        for (size_t i = 0; i < length; ++i)
            cut.Bytes({whole[i]});
        EXPECT_FALSE(Load("cut.ild", cut)) << length;
        EXPECT_EQ(window.messages.size(), 1u) << length;
        ExpectUnchanged();
    }
    EXPECT_TRUE(Load("cut.ild", bytes));
}

TEST_F(Reader, WhileALoadRunsOpenPreviewAndSaveTakeNoClicks)
{
    IldaBytes bytes;
    bytes.Header(0, 1, 0, 2).Point3D(1, 1, 1).Header(0, 1, 1, 2).Point3D(2, 2, 2);
    const std::string path = Write("two.ild", bytes);
    bool settingsLive = false;
    window.OnEveryPump([&] {
        EXPECT_FALSE(window.Takes(Control::cmdOpen));
        EXPECT_FALSE(window.Takes(Control::cmdPreview));
        EXPECT_FALSE(window.Takes(Control::cmdSave));
        settingsLive = true;
    });
    ASSERT_TRUE(Open(path));
    EXPECT_TRUE(settingsLive);
    EXPECT_TRUE(window.Takes(Control::cmdOpen));
    EXPECT_TRUE(window.Takes(Control::cmdPreview));
    EXPECT_TRUE(window.Takes(Control::cmdSave));
}

TEST_F(Reader, AFailedFirstLoadLeavesFileNotSelectedAndPreviewAndSaveDisabled)
{
    EXPECT_FALSE(Open(PathOf("missing.ild")));
    EXPECT_EQ(window.Caption(Shown::Label1), "File not selected");
    EXPECT_EQ(state->settings.InputPath, "");
    EXPECT_FALSE(window.IsEnabled(Control::cmdPreview));
    EXPECT_FALSE(window.IsEnabled(Control::cmdSave));
    EXPECT_TRUE(window.IsEnabled(Control::cmdOpen));
}

}  // namespace
}  // namespace orbivane
