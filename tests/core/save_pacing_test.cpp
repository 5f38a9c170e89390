// A save in a window that refreshes its screen now and then: the window is shown at most a
// frame a refresh and pumped at least every 10 ms by its clock, also in the passes that find
// the picture's centre and Fit's factor, ends on the last frame, and the file is the one a
// window that shows every frame gets.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "commands/save_command.h"
#include "support/tool_fixture.h"
#include "tool/progress_text.h"
#include "tool/save_pacer.h"

namespace orbivane {
namespace {

using namespace std::chrono_literals;
using testing::IldaBytes;
using testing::Shown;

constexpr uint16_t kFrames = 300;

IldaBytes Sequence()
{
    IldaBytes bytes;
    for (uint16_t i = 1; i <= kFrames; ++i) {
        if (i % 50 == 1)
            bytes.Palette(static_cast<uint16_t>(i % 7 + 3));
        bytes.Header(0, 20, i - 1, kFrames);
        for (int j = 0; j < 20; ++j)
            bytes.Point3D(static_cast<uint8_t>(i + j * 11), static_cast<uint8_t>(i * 3 + j),
                static_cast<uint8_t>(j * 13), j % 4 == 0 ? 64 : 0, static_cast<uint8_t>(j));
    }
    return bytes.EndSection();
}

struct Pace {
    const char* name;
    uint8_t source;
    WindowPort::Clock::duration refresh;
    WindowPort::Clock::duration lookTime;  // what a frame takes, as the window's clock sees it
    uint8_t pivot = kAboutSpace;
    bool fit = false;
};

void PrintTo(const Pace& row, std::ostream* out)
{
    *out << row.name;
}

class SavePacing : public testing::ToolFixture, public ::testing::WithParamInterface<Pace> {
protected:
    struct Seen {
        std::vector<uint8_t> file;
        std::vector<testing::Line> lastView;
        size_t views = 0;
        std::string frameCounter;
        std::string progress;
        size_t counters = 0;  // how often the frame counter was shown
        WindowPort::Clock::duration took {};  // by the window's clock
    };

    Seen Save()
    {
        window.views.clear();
        window.shownAt.clear();
        window.pumpedAt.clear();
        window.captions[Shown::Label9].clear();
        const WindowPort::Clock::time_point start = window.now;
        window.saveAnswers.push_back(PathOf("out.ild"));
        EXPECT_EQ(SaveCommand(*state), SaveResult::Written);
        Seen seen {testing::ReadAll(PathOf("out.ild")), window.views.back(), window.views.size(),
            window.Caption(Shown::Label9), window.Caption(Shown::Label10),
            window.captions[Shown::Label9].size(), window.now - start};
        std::filesystem::remove(PathOf("out.ild"));
        return seen;
    }
};

TEST_P(SavePacing, ShowsAFrameARefreshPumpsOftenAndEndsOnTheLastFrame)
{
    const Pace& row = GetParam();
    ASSERT_TRUE(Load("input.ild", Sequence()));
    state->settings.SourceMode = row.source;
    state->settings.FrameCount = kFrames;
    state->settings.Pivot = row.pivot;
    state->settings.Fit = row.fit;
    const Seen everyFrame = Save();
    ASSERT_EQ(everyFrame.views, kFrames);

    window.refreshInterval = row.refresh;
    window.lookTime = row.lookTime;
    const Seen paced = Save();
    EXPECT_TRUE(paced.file == everyFrame.file) << "the output differs";
    EXPECT_TRUE(paced.lastView == everyFrame.lastView) << "the picture ends elsewhere";
    EXPECT_EQ(paced.progress, everyFrame.progress);
    EXPECT_EQ(paced.frameCounter, everyFrame.frameCounter);
    EXPECT_LT(paced.views, everyFrame.views);
    // The counter too, in every pass over the input: about once a refresh, the first and the
    // last frame of each pass, and once more when the save ends.
    if (row.lookTime > WindowPort::Clock::duration {}) {
        const auto refreshes = static_cast<size_t>(paced.took / row.refresh);
        EXPECT_LE(paced.counters, refreshes + 7) << "of " << everyFrame.counters;
    }
    // Each view but the last comes a refresh after the one before.
    for (size_t i = 1; i + 1 < window.shownAt.size(); ++i)
        EXPECT_GE(window.shownAt[i] - window.shownAt[i - 1], row.refresh) << "view " << i;
    // The events wait no more than a frame past 10 ms.
    ASSERT_FALSE(window.pumpedAt.empty());
    for (size_t i = 1; i < window.pumpedAt.size(); ++i)
        EXPECT_LE(window.pumpedAt[i] - window.pumpedAt[i - 1],
            SavePacer::kLongestWithoutPump + 3 * row.lookTime)
            << "pump " << i;
}

INSTANTIATE_TEST_SUITE_P(Paces, SavePacing,
    ::testing::Values(Pace {"sequence_at_60_a_second", kSequence, 16667us, 1ms},
        Pace {"sequence_with_a_slow_screen", kSequence, 40ms, 500us},
        Pace {"sequence_with_the_clock_standing", kSequence, 16667us, 0ms},
        Pace {"last_frame_at_60_a_second", kLastFrame, 16667us, 1ms},
        Pace {"sequence_about_the_picture", kSequence, 16667us, 1ms, kAboutPicture},
        Pace {"sequence_fitted_about_the_picture", kSequence, 16667us, 500us, kAboutPicture, true},
        Pace {"last_frame_fitted", kLastFrame, 16667us, 1ms, kAboutPicture, true}),
    [](const ::testing::TestParamInfo<Pace>& row) { return std::string(row.param.name); });

// A Stop in a pump ends the save there, though the pumps come only every few frames.
TEST_F(SavePacing, AStopInAPacedSaveActsAtTheNextFrame)
{
    ASSERT_TRUE(Load("input.ild", Sequence()));
    state->settings.SourceMode = kSequence;
    window.refreshInterval = 16667us;
    window.lookTime = 1ms;
    const int stopAt = window.pumps + 5;
    window.OnEveryPump([&] {
        if (window.pumps == stopAt)
            StopSave(*state);
    });
    window.captions.clear();
    window.saveAnswers.push_back(PathOf("out.ild"));
    EXPECT_EQ(SaveCommand(*state), SaveResult::Stopped);
    EXPECT_EQ(FolderEntries(), std::vector<std::string> {"input.ild"});
    // Shown last while it ran: the frame before the stop, about 40 frames in at a frame a
    // millisecond; once it ended, the file's frames again.
    const std::vector<std::string>& counter = window.captions[Shown::Label9];
    ASSERT_GE(counter.size(), 2u);
    EXPECT_LT(std::stoi(counter[counter.size() - 2]), 60);
    EXPECT_EQ(counter.back(), std::to_string(state->loadedFrames));
}

}  // namespace
}  // namespace orbivane
