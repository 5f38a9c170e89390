// Exports big enough for threads, run on one processor (no threads), on two, three and on
// all this machine gives: the files, the messages and what the window is shown must not
// depend on the number.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "commands/load.h"
#include "commands/save_command.h"
#include "support/file_size_limit.h"
#include "support/processors.h"
#include "support/tool_fixture.h"

namespace orbivane {
namespace {

using testing::IldaBytes;
using testing::Shown;
using Bytes = std::vector<uint8_t>;

constexpr uint16_t kFrames = 40;
constexpr uint16_t kPoints = 4000;  // 40 frames of them make more than a megabyte
// The exports take threads from a megabyte on here, so that small files run them.
constexpr uint64_t kThreadedFrom = 1 << 20;

void Points(IldaBytes& bytes, uint8_t formatCode, uint16_t count, int seed)
{
    for (int j = 0; j < count; ++j) {
        const int mix = seed * 7919 + j * 104729;
        const auto byte = [mix](int shift) { return static_cast<uint8_t>(mix >> shift); };
        const auto status = static_cast<uint8_t>(j % 4 == 0 ? 64 : 0);
        if (formatCode == 0)
            bytes.Point3D(byte(0), byte(8), byte(16), status, byte(3));
        else
            bytes.Point2DTrueColour(byte(0), byte(8), status, byte(3), byte(5), byte(7));
    }
}

// Frames of one format with palettes between some of them and one frame of a single point,
// of otherFormatCode where given; 3 makes it a format 0 frame with a colour table before it.
IldaBytes Sequence(uint8_t formatCode, int damagedFrame = 0, int otherFormatCode = -1)
{
    IldaBytes bytes;
    for (uint16_t i = 1; i <= kFrames; ++i) {
        if (i % 9 == 1)
            bytes.Palette(static_cast<uint16_t>(10 + i));
        if (i == damagedFrame) {
            bytes.OverfullSection(32001, i - 1, kFrames);
            continue;
        }
        const uint16_t count = i == 17 ? 1 : kPoints;
        uint8_t code = i == 17 && otherFormatCode >= 0 ? static_cast<uint8_t>(otherFormatCode)
                                                       : formatCode;
        if (code == 3) {
            bytes.ColourTable({{9, 8, 7}});
            code = 0;
        }
        bytes.Header(code, count, i - 1, kFrames);
        Points(bytes, code, count, i);
    }
    return bytes.EndSection();
}

struct Seen {
    Bytes file;
    std::vector<std::string> messages;
    std::vector<std::string> progress;
    std::vector<std::vector<testing::Line>> views;
    std::vector<std::string> folder;
    std::vector<int> store;
};

// What the store holds of its frame after an export: its kind and every value of its points.
std::vector<int> HeldFrame(const FrameStore& store)
{
    std::vector<int> held {store.PointCount, store.TrueColour, store.FramePalette.count};
    for (int j = 1; j <= store.PointCount; ++j)
        held.insert(held.end(),
            {store.PointX[j], store.PointY[j], store.PointZ[j], store.FullX[j], store.FullY[j],
                store.FullZ[j], store.PointStatus[j], store.PointColor[j], store.PointRed[j],
                store.PointGreen[j], store.PointBlue[j], store.ScreenX[j], store.ScreenY[j]});
    return held;
}

class ThreadedExport : public testing::ToolFixture {
protected:
    void SetUp() override
    {
        ToolFixture::SetUp();
        state->threadedFrom = kThreadedFrom;
    }

    // The export with the settings in the state, on the given number of processors.
    Seen SaveOn(int processors)
    {
        const testing::HeldToProcessors held(processors);
        // A sequence export leaves in the store the last frame it read, not the one loaded.
        if (state->settings.SourceMode == kSequence && loadsFirstFrame) {
            EXPECT_TRUE(OpenILDA(*state, 1));
        }
        window.captions.clear();
        window.views.clear();
        window.messages.clear();
        window.saveAnswers.push_back(PathOf("out.ild"));
        SaveCommand(*state);
        Seen seen {testing::ReadAll(PathOf("out.ild")), {}, window.captions[Shown::Label10],
            window.views, FolderEntries(), HeldFrame(state->store)};
        for (const testing::Message& message : window.messages)
            seen.messages.push_back(message.prompt);
        std::filesystem::remove(PathOf("out.ild"));
        return seen;
    }

    // After a failure the window may have been shown a few frames more than without
    // threads, as reading runs ahead of writing; what it was shown is the same up to there.
    // After a failed write the store may hold a frame read after the one that failed too.
    void ExpectTheSameOnAnyNumberOfProcessors(bool failing = false, bool failedWrite = false)
    {
        // A chosen frame other than the one loaded is read by the first save, which shows it.
        SaveOn(1);
        const Seen alone = SaveOn(1);
        for (int processors : {2, 3, testing::UsableProcessors()}) {
            SCOPED_TRACE(std::to_string(processors) + " processors");
            const Seen seen = SaveOn(processors);
            EXPECT_TRUE(seen.file == alone.file) << "the output differs";
            EXPECT_EQ(seen.messages, alone.messages);
            EXPECT_EQ(seen.folder, alone.folder);
            EXPECT_TRUE(failedWrite || seen.store == alone.store) << "the store differs";
            if (!failing) {
                EXPECT_EQ(seen.progress, alone.progress);
                EXPECT_TRUE(seen.views == alone.views) << "the views differ";
                continue;
            }
            EXPECT_TRUE(SamePrefix(seen.progress, alone.progress)) << "the progress differs";
            EXPECT_TRUE(SamePrefix(seen.views, alone.views)) << "the views differ";
        }
    }

    bool loadsFirstFrame = true;  // before each export, for a file that can be loaded

    template <typename T>
    static bool SamePrefix(const std::vector<T>& a, const std::vector<T>& b)
    {
        const size_t common = std::min(a.size(), b.size());
        return std::equal(a.begin(), a.begin() + static_cast<long>(common), b.begin());
    }
};

struct Case {
    const char* name;
    uint8_t formatCode;
    uint8_t source;
    bool fullResolution;
    uint8_t direction = kUp;
    uint8_t pivot = kAboutSpace;
    int32_t from = kFirstFrame;  // and To: a range of the sequence, or the frame to turn
    int32_t to = kLastOfFile;
    int otherFormatCode = -1;  // of the frame of a single point, when not formatCode
    bool fit = false;
};

void PrintTo(const Case& row, std::ostream* out)
{
    *out << row.name;
}

class ThreadedExportCases : public ThreadedExport, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override
    {
        ThreadedExport::SetUp();
        const Case& row = GetParam();
        ASSERT_TRUE(Load("input.ild", Sequence(row.formatCode, 0, row.otherFormatCode)));
        state->settings.SourceMode = row.source;
        state->settings.FullResolution = row.fullResolution;
        state->settings.Direction = row.direction;
        state->settings.Pivot = row.pivot;
        state->settings.From = row.from;
        state->settings.To = row.to;
        state->settings.Fit = row.fit;
        if (row.source == kLastFrame && row.from != kFirstFrame)
            state->settings.Frame = row.from;
        state->settings.FrameCount = 100;
        state->settings.Revolutions = 3;
    }
};

TEST_P(ThreadedExportCases, GivesTheSameFileViewsAndProgress)
{
    ExpectTheSameOnAnyNumberOfProcessors();
    EXPECT_EQ(SaveOn(1).messages, std::vector<std::string> {});
}

INSTANTIATE_TEST_SUITE_P(Cases, ThreadedExportCases,
    ::testing::Values(Case {"last_frame_indexed", 0, kLastFrame, false},
        Case {"last_frame_true_colour_full_resolution", 5, kLastFrame, true},
        Case {"sequence_indexed", 0, kSequence, false},
        Case {"sequence_true_colour", 5, kSequence, false},
        Case {"sequence_true_colour_with_an_indexed_frame", 5, kSequence, false, kUp,
            kAboutSpace, kFirstFrame, kLastOfFile, 0},
        Case {"sequence_indexed_with_a_colour_table", 0, kSequence, false, kUp, kAboutSpace,
            kFirstFrame, kLastOfFile, 3},
        Case {"sequence_indexed_full_resolution", 0, kSequence, true},
        Case {"sequence_range_about_the_picture_clockwise", 0, kSequence, false, kClockwise,
            kAboutPicture, 5, 30},
        Case {
            "sequence_full_resolution_about_the_picture", 5, kSequence, true, kLeft, kAboutPicture},
        Case {"chosen_frame_about_the_picture_anticlockwise", 0, kLastFrame, true, kAnticlockwise,
            kAboutPicture, 12},
        Case {"sequence_range_fitted_about_the_picture", 0, kSequence, false, kClockwise,
            kAboutPicture, 5, 30, -1, true},
        Case {"sequence_fitted_full_resolution", 0, kSequence, true, kRight, kAboutSpace,
            kFirstFrame, kLastOfFile, -1, true},
        Case {"last_frame_fitted_true_colour_full_resolution", 5, kLastFrame, true, kUp,
            kAboutSpace, kFirstFrame, kLastOfFile, -1, true}),
    [](const ::testing::TestParamInfo<Case>& row) { return std::string(row.param.name); });

TEST_F(ThreadedExport, ADamagedFrameInTheMiddleEndsItWithTheSameMessage)
{
    ASSERT_TRUE(Load("input.ild", Sequence(0)));
    Write("input.ild", Sequence(0, 25));
    loadsFirstFrame = false;
    state->settings.SourceMode = kSequence;
    ExpectTheSameOnAnyNumberOfProcessors(true);
    ASSERT_EQ(SaveOn(1).messages.size(), 1u);
    EXPECT_NE(SaveOn(1).messages[0].find("frame 25 has more than 32000 points"), std::string::npos);
}

TEST_F(ThreadedExport, AFullDiskInTheMiddleEndsItWithTheSameMessage)
{
    ASSERT_TRUE(Load("input.ild", Sequence(0)));
    state->settings.SourceMode = kSequence;
    const testing::FileSizeLimit limit(600000);
    ExpectTheSameOnAnyNumberOfProcessors(true, true);
    ASSERT_EQ(SaveOn(1).messages.size(), 1u);
    EXPECT_NE(SaveOn(1).messages[0].find("write error"), std::string::npos);
}

// A Stop in the window halfway: the export ends at the next event pump, writes nothing and
// shows no progress past it, however many threads it had.
TEST_F(ThreadedExport, AStopHalfwayEndsItThereAndWritesNothing)
{
    ASSERT_TRUE(Load("input.ild", Sequence(0)));
    state->settings.FrameCount = 100;
    for (const uint8_t source : {kLastFrame, kSequence}) {
        state->settings.SourceMode = source;
        std::vector<std::string> progressAlone;
        std::vector<int> storeAlone;
        for (int processors : {1, 2, 3, testing::UsableProcessors()}) {
            SCOPED_TRACE(
                std::to_string(processors) + " processors, source " + std::to_string(source));
            const testing::HeldToProcessors held(processors);
            window.captions.clear();
            const int stopAt = window.pumps + 20;
            window.OnEveryPump([&] {
                if (window.pumps == stopAt)
                    StopSave(*state);
            });
            window.saveAnswers.push_back(PathOf("out.ild"));
            EXPECT_EQ(SaveCommand(*state), SaveResult::Stopped);
            window.OnEveryPump({});
            EXPECT_EQ(FolderEntries(), std::vector<std::string> {"input.ild"});
            EXPECT_TRUE(window.messages.empty());
            const std::vector<std::string> progress = window.captions[Shown::Label10];
            if (processors == 1) {
                progressAlone = progress;
                storeAlone = HeldFrame(state->store);
            }
            EXPECT_EQ(progress, progressAlone);
            EXPECT_TRUE(HeldFrame(state->store) == storeAlone) << "the store differs";
        }
    }
}

}  // namespace
}  // namespace orbivane
