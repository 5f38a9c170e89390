#include <gtest/gtest.h>

#include <filesystem>

#include "commands/preview_command.h"
#include "commands/save_command.h"
#include "preview/preview.h"
#include "rotation/projection.h"
#include "support/output_sections.h"
#include "support/tool_fixture.h"
#include "tool/draw_view.h"
#include "tool/frame_pacer.h"

namespace orbivane {
namespace {

using testing::IldaBytes;
using testing::Line;
using testing::Shown;
using Views = std::vector<std::vector<Line>>;
using Waits = std::vector<WindowPort::Clock::duration>;

// Two points whose pictures tell every angle apart, also its sign: one at the right edge
// at centre depth, one in the centre at the front.
IldaBytes& TurningFrame(IldaBytes& bytes, uint16_t number, uint16_t total)
{
    bytes.Header(0, 2, number, total);
    return bytes.Point3D(0x7F, 0x00, 0x00).Point3D(0x00, 0x00, 0x7F);
}

class Preview : public testing::ToolFixture {
protected:
    void LoadFrames(uint16_t frames)
    {
        IldaBytes bytes;
        for (uint16_t i = 0; i < frames; ++i)
            TurningFrame(bytes, i, frames);
        ASSERT_TRUE(Load("turning.ild", bytes.EndSection()));
        viewsBefore = window.views.size();
        pumpsBefore = window.pumps;
        label10Before = window.captions[Shown::Label10].size();
        shownBefore = window.shownAt.size();
    }

    // Presses Stop in the first pump after the preview has drawn `views` views.
    void StopAfterViews(size_t views)
    {
        window.OnEveryPump([this, views, stopped = false]() mutable {
            if (!stopped && window.views.size() - viewsBefore >= views) {
                stopped = true;
                Press();
            }
        });
    }

    // How long each view of the preview stayed before the next came, on the window's clock.
    Waits Gaps() const
    {
        Waits gaps;
        for (size_t i = shownBefore + 1; i < window.shownAt.size(); ++i)
            gaps.push_back(window.shownAt[i] - window.shownAt[i - 1]);
        return gaps;
    }

    void Press()
    {
        window.Click(Control::cmdPreview, [this] { ClickPreview(*state); });
    }

    // Runs action in the n-th event pump of the preview about to start.
    void InPump(int n, std::function<void()> action)
    {
        window.OnPump(pumpsBefore + n, std::move(action));
    }

    Views PreviewViews() const
    {
        return Views(window.views.begin() + static_cast<long>(viewsBefore), window.views.end());
    }

    std::vector<std::string> ProgressTexts()
    {
        const auto& all = window.captions[Shown::Label10];
        return std::vector<std::string>(all.begin() + static_cast<long>(label10Before), all.end());
    }

    std::vector<Line> ViewAt(float angle, uint8_t direction) const
    {
        testing::ScriptedWindow other;
        auto copy = std::make_unique<FrameStore>(state->store);
        DrawView(*copy, other, angle, direction);
        return other.picture;
    }

    Views ViewsAt(const std::vector<float>& angles, uint8_t direction) const
    {
        Views views;
        for (float angle : angles)
            views.push_back(ViewAt(angle, direction));
        return views;
    }

    void ExpectIdle()
    {
        EXPECT_EQ(state->PreviewRunning, 0);
        EXPECT_EQ(window.Caption(Shown::cmdPreview), "Preview");
        EXPECT_TRUE(window.Takes(Control::cmdPreview));
        EXPECT_TRUE(window.Takes(Control::cmdSave));
        EXPECT_TRUE(window.Takes(Control::cmdOpen));
        EXPECT_FALSE(state->files.IsOpen(FileTable::kInput));
    }

    size_t viewsBefore = 0;
    int pumpsBefore = 0;
    size_t label10Before = 0;
    size_t shownBefore = 0;
};

std::vector<float> Angles(float first, float step, int count)
{
    std::vector<float> angles;
    for (int i = 0; i < count; ++i)
        angles.push_back(first + step * static_cast<float>(i));
    return angles;
}

TEST_F(Preview, OneRevolutionOfTenFramesToTheLeftShowsTenViews)
{
    LoadFrames(1);
    state->settings.FrameCount = 10;
    state->settings.Direction = kLeft;
    Press();
    EXPECT_EQ(PreviewViews(), ViewsAt(Angles(36, 36, 10), kLeft));
    const auto texts = ProgressTexts();
    ASSERT_EQ(texts.size(), 10u);
    EXPECT_EQ(texts.front(), " 1/ 10");
    EXPECT_EQ(texts.back(), " 10/ 10");
    // The first view at once, each next one a frame time later at the default rate.
    EXPECT_EQ(window.waits, Waits(9, FrameTime(kDefaultFrameRate)));
    ExpectIdle();
}

TEST_F(Preview, RightTurnsDownwardsFromOneStepOn)
{
    LoadFrames(1);
    state->settings.FrameCount = 10;
    Press();
    EXPECT_EQ(PreviewViews(), ViewsAt(Angles(-36, -36, 10), kRight));
}

struct SameViews {
    const char* name;
    uint8_t direction;
    int16_t frames;
    uint8_t revolutions;
    bool fit = false;
};

void PrintTo(const SameViews& row, std::ostream* out)
{
    *out << row.name;
}

class PreviewOfSave : public Preview, public ::testing::WithParamInterface<SameViews> {
protected:
    // The views that Save shows of the frames it writes, with the file's frame count.
    Views SavedViews(size_t& framesWritten)
    {
        const size_t before = window.views.size();
        window.saveAnswers.push_back(PathOf("saved.ild"));
        EXPECT_EQ(SaveCommand(*state), SaveResult::Written);
        size_t frames = 0;
        for (const auto& section : testing::Sections(testing::ReadAll(PathOf("saved.ild"))))
            frames += section.pointCount > 0 ? 1 : 0;
        framesWritten = frames;
        return Views(window.views.begin() + static_cast<long>(before), window.views.end());
    }
};

// The preview shows, in order, the views of exactly the frames that Save writes, counted 1/N to
// N/N; with Loop it starts again at the first, so that the seam shows no view twice.
TEST_P(PreviewOfSave, ShowsTheViewsOfTheFramesSaveWrites)
{
    const SameViews& row = GetParam();
    LoadFrames(1);
    state->settings.Direction = row.direction;
    state->settings.FrameCount = row.frames;
    state->settings.Revolutions = row.revolutions;
    state->settings.Fit = row.fit;
    size_t written = 0;
    const Views saved = SavedViews(written);
    ASSERT_EQ(written, static_cast<size_t>(row.frames));
    ASSERT_EQ(saved.size(), written);

    viewsBefore = window.views.size();
    label10Before = window.captions[Shown::Label10].size();
    Press();
    EXPECT_EQ(PreviewViews(), saved);
    const std::string total = std::to_string(row.frames);
    const auto texts = ProgressTexts();
    ASSERT_EQ(texts.size(), saved.size());
    EXPECT_EQ(texts.front(), " 1/ " + total);
    EXPECT_EQ(texts.back(), " " + total + "/ " + total);
    EXPECT_TRUE(window.messages.empty());
    ExpectIdle();

    viewsBefore = window.views.size();
    state->settings.Loop = true;
    StopAfterViews(saved.size() + 2);
    Press();
    Views twice = saved;
    twice.insert(twice.end(), saved.begin(), saved.begin() + 2);
    EXPECT_EQ(PreviewViews(), twice);
    ExpectIdle();
}

INSTANTIATE_TEST_SUITE_P(Settings, PreviewOfSave,
    ::testing::Values(SameViews {"left_10", kLeft, 10, 1}, SameViews {"right_200", kRight, 200, 1},
        SameViews {"up_200_twice", kUp, 200, 2}, SameViews {"down_1000_92", kDown, 1000, 92},
        SameViews {"left_10_255", kLeft, 10, 255},
        SameViews {"clockwise_30_3", kClockwise, 30, 3},
        SameViews {"up_40_fitted", kUp, 40, 1, true}),
    [](const ::testing::TestParamInfo<SameViews>& row) { return std::string(row.param.name); });

TEST_F(Preview, AStopInAViewsPumpEndsBeforeItsProgressTextWithoutDrawingIt)
{
    LoadFrames(1);
    state->settings.FrameCount = 10;
    state->settings.Direction = kLeft;
    InPump(4, [this] { Press(); });  // pump 1 is the toggle's, pump n + 1 view n's
    Press();
    EXPECT_EQ(PreviewViews(), ViewsAt(Angles(36, 36, 2), kLeft));
    EXPECT_EQ(ProgressTexts(), (std::vector<std::string> {" 1/ 10", " 2/ 10"}));
    EXPECT_EQ(window.pumps - pumpsBefore, 4);
    ExpectIdle();
}

// Frames and Revolutions are read when a play starts: a change shows when the preview loops.
TEST_F(Preview, FramesAndRevolutionsTakeEffectWhenThePreviewNextStartsOrLoops)
{
    LoadFrames(1);
    state->settings.FrameCount = 10;
    state->settings.Revolutions = 2;
    state->settings.Direction = kLeft;
    state->settings.Loop = true;
    InPump(3, [this] {
        state->settings.FrameCount = 20;
        state->settings.Revolutions = 1;
    });
    StopAfterViews(15);
    Press();
    std::vector<float> angles = Angles(72, 72, 10);
    const std::vector<float> second = Angles(18, 18, 5);  // 1 x 360 / 20
    angles.insert(angles.end(), second.begin(), second.end());
    EXPECT_EQ(PreviewViews(), ViewsAt(angles, kLeft));
    const auto texts = ProgressTexts();
    ASSERT_EQ(texts.size(), 15u);
    EXPECT_EQ(texts[1], " 2/ 10");
    EXPECT_EQ(texts[9], " 10/ 10");
    EXPECT_EQ(texts[10], " 1/ 20");
}

TEST_F(Preview, DirectionIsReadOnceAtTheStart)
{
    LoadFrames(1);
    state->settings.FrameCount = 10;
    state->settings.Direction = kUp;
    InPump(3, [this] { state->settings.Direction = kRight; });
    Press();
    EXPECT_EQ(PreviewViews(), ViewsAt(Angles(36, 36, 10), kUp));
}

TEST_F(Preview, AClickInTheTogglesOwnPumpDoesNotStartASecondPreview)
{
    LoadFrames(1);
    state->settings.FrameCount = 10;
    InPump(1, [this] { Press(); });
    Press();
    EXPECT_TRUE(PreviewViews().empty());
    EXPECT_EQ(window.pumps - pumpsBefore, 1);
    ExpectIdle();
}

TEST_F(Preview, SaveAndOpenTakeNoClicksWhileItRuns)
{
    LoadFrames(1);
    state->settings.FrameCount = 10;
    InPump(2, [this] {
        EXPECT_EQ(window.Caption(Shown::cmdPreview), "Stop");
        EXPECT_FALSE(window.Takes(Control::cmdSave));
        EXPECT_FALSE(window.Takes(Control::cmdOpen));
        EXPECT_TRUE(window.Takes(Control::cmdPreview));
    });
    Press();
    ExpectIdle();
}

using std::chrono::milliseconds;

Waits Repeated(const Waits& first, size_t count, WindowPort::Clock::duration then)
{
    Waits waits = first;
    waits.insert(waits.end(), count, then);
    return waits;
}

// The rate is read when each view is due, so a change shows from the next view.
TEST_F(Preview, EachViewStaysOneFrameTimeAtTheRateSet)
{
    LoadFrames(1);
    state->settings.FrameCount = 10;
    state->settings.FrameRate = 4;
    InPump(5, [this] { state->settings.FrameRate = 100; });  // pump n + 1 comes before view n
    Press();
    EXPECT_EQ(PreviewViews().size(), 10u);
    EXPECT_EQ(Gaps(), Repeated({milliseconds(250), milliseconds(250)}, 7, milliseconds(10)));
}

// Drawing is timed by the clock too: a view that takes longer than its frame time is shown
// when it is ready, and the next one a whole frame time after it.
TEST_F(Preview, AViewSlowerThanItsTimeIsShownLateAndNoneIsSkipped)
{
    LoadFrames(1);
    state->settings.FrameCount = 10;
    state->settings.FrameRate = 10;
    window.viewTime = milliseconds(250);
    Press();
    EXPECT_EQ(PreviewViews().size(), 10u);
    EXPECT_TRUE(window.waits.empty());
    EXPECT_EQ(Gaps(), Waits(9, milliseconds(250)));

    LoadFrames(1);
    window.viewTime = milliseconds(40);
    Press();
    EXPECT_EQ(window.waits, Waits(9, milliseconds(60)));
    EXPECT_EQ(Gaps(), Waits(9, milliseconds(100)));
}

TEST_F(Preview, AStopDoesNotWaitForTheFrameTime)
{
    LoadFrames(1);
    state->settings.FrameCount = 10;
    state->settings.FrameRate = 1;
    InPump(4, [this] { Press(); });
    Press();
    EXPECT_EQ(PreviewViews().size(), 2u);
    EXPECT_EQ(window.waits, Waits {std::chrono::seconds(1)});
    ExpectIdle();
}

// With Loop the preview plays from its first view again, until it is stopped.
TEST_F(Preview, LoopStartsAgainFromTheFirstViewUntilStopped)
{
    LoadFrames(1);
    state->settings.FrameCount = 10;
    state->settings.Direction = kLeft;
    state->settings.Loop = true;
    StopAfterViews(23);
    Press();
    std::vector<float> angles = Angles(36, 36, 10);
    const std::vector<float> once = angles;
    angles.insert(angles.end(), once.begin(), once.end());
    angles.insert(angles.end(), once.begin(), once.begin() + 3);
    EXPECT_EQ(PreviewViews(), ViewsAt(angles, kLeft));
    const auto texts = ProgressTexts();
    ASSERT_EQ(texts.size(), 23u);
    EXPECT_EQ(texts[9], " 10/ 10");
    EXPECT_EQ(texts[10], " 1/ 10");
    ExpectIdle();
}

// Loop is read where a play ends: cleared during a play, it lets that play end the preview.
TEST_F(Preview, LoopClearedWhilePlayingEndsAtTheEndOfThePlay)
{
    LoadFrames(1);
    state->settings.FrameCount = 10;
    state->settings.Loop = true;
    InPump(15, [this] { state->settings.Loop = false; });  // in the second play
    Press();
    EXPECT_EQ(PreviewViews().size(), 20u);
    ExpectIdle();
}

// The sequence preview walks the file again.

class SequencePreview : public Preview {
protected:
    void SetUp() override
    {
        Preview::SetUp();
        state->settings.SourceMode = kSequence;
    }

    std::vector<std::string> FrameCounter(size_t from) const
    {
        const auto& all = window.captions.at(Shown::Label9);
        return std::vector<std::string>(all.begin() + static_cast<long>(from), all.end());
    }
};

// The last frame's start clears the area before its points are read, so an empty picture
// stands before the last view.
Views ClearedBeforeLast(Views views)
{
    views.insert(views.end() - 1, std::vector<Line> {});
    return views;
}

std::vector<std::string> Counting(int first, int last, const std::string& total = "")
{
    std::vector<std::string> texts;
    for (int i = first; i <= last; ++i) {
        std::string text = total.empty() ? "" : " ";
        text += std::to_string(i);
        if (!total.empty())
            text.append("/ ").append(total);
        texts.push_back(text);
    }
    return texts;
}

TEST_F(SequencePreview, FortyFramesLeftTurnNineDegreesAFrame)
{
    LoadFrames(40);
    state->settings.Direction = kLeft;
    state->settings.FrameCount = 10;  // never read here
    const size_t counted = window.captions[Shown::Label9].size();
    Press();
    EXPECT_EQ(PreviewViews(), ClearedBeforeLast(ViewsAt(Angles(9, 9, 40), kLeft)));
    EXPECT_EQ(FrameCounter(counted), Counting(1, 40));
    EXPECT_EQ(ProgressTexts(), Counting(1, 40, "40"));
    EXPECT_EQ(window.waits, Waits(39, FrameTime(kDefaultFrameRate)));
    EXPECT_EQ(window.pumps - pumpsBefore, 2 + 2 * 40);
    ExpectIdle();
}

TEST_F(SequencePreview, TwoRevolutionsRightTurnMinusEighteenAFrame)
{
    LoadFrames(40);
    state->settings.Revolutions = 2;
    Press();
    EXPECT_EQ(PreviewViews(), ClearedBeforeLast(ViewsAt(Angles(-18, -18, 40), kRight)));
}

// Frames 2 to 5 of 6 make the revolution, a quarter turn each; 1 and 6 stand at angle 0.
TEST_F(SequencePreview, ARangeTurnsAndTheFramesAroundItStandStill)
{
    LoadFrames(6);
    state->settings.Direction = kLeft;
    state->settings.From = 2;
    state->settings.To = 5;
    Press();
    EXPECT_EQ(PreviewViews(), ClearedBeforeLast(ViewsAt({0, 90, 180, 270, 360, 0}, kLeft)));
    EXPECT_EQ(ProgressTexts(), Counting(1, 6, "6"));
    ExpectIdle();
}

// About the picture a pass over the frames comes first, with the frame counter; a Stop in
// it ends the preview before any view.
TEST_F(SequencePreview, AboutThePictureAPassComesFirstAndStopEndsIt)
{
    LoadFrames(4);
    state->settings.Pivot = kAboutPicture;
    const size_t counted = window.captions[Shown::Label9].size();
    Press();
    const std::vector<std::string> once = Counting(1, 4);
    std::vector<std::string> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(FrameCounter(counted), twice);
    EXPECT_EQ(PreviewViews().size(), 5u);
    const size_t views = window.views.size();
    const size_t countedAgain = window.captions[Shown::Label9].size();
    // The second preview's pumps: its start, the opening, then the pass's frame 1.
    InPump(window.pumps - pumpsBefore + 3, [this] { Press(); });
    Press();
    EXPECT_EQ(window.views.size(), views);
    // The pass ends at frame 1, and the walk after it at its first frame; then the counter
    // shows the file's frames again.
    EXPECT_EQ(FrameCounter(countedAgain), (std::vector<std::string> {"1", "1", "4"}));
    ExpectIdle();
}

TEST_F(SequencePreview, OneFrameIsTurnedAWholeTurnAfterAClear)
{
    LoadFrames(1);
    state->settings.Revolutions = 3;
    Press();
    EXPECT_EQ(PreviewViews(), (Views {{}, ViewAt(-1080, kRight)}));
}

TEST_F(SequencePreview, AFrameTotalOfZeroPlaysOneFrame)
{
    IldaBytes bytes;
    ASSERT_TRUE(Load("zero.ild", TurningFrame(bytes, 0, 0).EndSection()));
    viewsBefore = window.views.size();
    Press();
    EXPECT_EQ(PreviewViews(), (Views {{}, ViewAt(-360, kRight)}));
    EXPECT_EQ(window.Caption(Shown::Label10), " 1/ 1");
}

// A section without points is the end section: the frames after it are not the file's.
TEST_F(SequencePreview, ASectionWithoutPointsEndsTheFrames)
{
    IldaBytes bytes;
    TurningFrame(bytes, 0, 3);
    TurningFrame(bytes, 1, 3).Header(0, 0, 2, 3);
    TurningFrame(bytes, 2, 3);
    ASSERT_TRUE(Load("gap.ild", bytes.EndSection()));
    viewsBefore = window.views.size();
    state->settings.Direction = kUp;
    Press();
    EXPECT_EQ(PreviewViews(), (Views {ViewAt(180, kUp), {}, ViewAt(360, kUp)}));
    EXPECT_EQ(window.Caption(Shown::Label10), " 2/ 2");
}

TEST_F(SequencePreview, ADirectionChangeTakesEffectFromTheNextFrame)
{
    LoadFrames(40);
    state->settings.Direction = kLeft;
    InPump(2 + 2 * 3, [this] { state->settings.Direction = kRight; });  // frame 3's second pump
    Press();
    const Views views = PreviewViews();
    ASSERT_EQ(views.size(), 41u);
    EXPECT_EQ(views[2], ViewAt(27, kLeft));
    EXPECT_EQ(views[3], ViewAt(18, kRight));
    EXPECT_EQ(views[5], ViewAt(0, kRight));
    EXPECT_EQ(views[40], ViewAt(-306, kRight));
}

TEST_F(SequencePreview, AStopInAFramesFirstPumpEndsWithThatFrameReadButNotDrawn)
{
    LoadFrames(40);
    InPump(2 + 2 * 4 + 1, [this] { Press(); });  // frame 5's first pump
    const size_t counted = window.captions[Shown::Label9].size();
    Press();
    EXPECT_EQ(PreviewViews(), ViewsAt(Angles(-9, -9, 4), kRight));
    // The counter counts to the frame reached, then shows the file's frames again.
    const std::vector<std::string> counter = FrameCounter(counted);
    ASSERT_EQ(counter.size(), 6u);
    EXPECT_EQ(counter[4], "5");
    EXPECT_EQ(counter[5], "40");
    EXPECT_EQ(window.Caption(Shown::Label10), " 4/ 40");
    ExpectIdle();
}

TEST_F(SequencePreview, AStopInAFramesSecondPumpDrawsItAndReadsOneMoreWithCommandsHeld)
{
    LoadFrames(40);
    InPump(2 + 2 * 4, [this] { Press(); });  // frame 4's second pump
    InPump(2 + 2 * 4 + 1, [this] {
        EXPECT_FALSE(window.Takes(Control::cmdOpen));
        EXPECT_FALSE(window.Takes(Control::cmdSave));
        EXPECT_FALSE(window.Takes(Control::cmdPreview));
        EXPECT_EQ(window.Caption(Shown::cmdPreview), "Preview");
    });
    Press();
    EXPECT_EQ(PreviewViews(), ViewsAt(Angles(-9, -9, 4), kRight));
    EXPECT_EQ(window.Caption(Shown::Label9), "40");
    ExpectIdle();
}

TEST_F(SequencePreview, AStopInTheLastFramesFirstPumpLeavesAnEmptyArea)
{
    LoadFrames(3);
    InPump(2 + 2 * 2 + 1, [this] { Press(); });
    Press();
    EXPECT_TRUE(window.picture.empty());
    EXPECT_EQ(PreviewViews(), (Views {ViewAt(-120, kRight), ViewAt(-240, kRight), {}}));
    EXPECT_EQ(state->store.PointCount, 2);
    ExpectIdle();
}

// Each play walks the file again from its first frame, turned from the start again.
TEST_F(SequencePreview, LoopWalksTheFileAgainFromItsFirstFrame)
{
    LoadFrames(3);
    state->settings.Direction = kLeft;
    state->settings.Loop = true;
    const size_t counted = window.captions[Shown::Label9].size();
    StopAfterViews(2 * 4 + 1);  // two plays of three views and a clear, and one view more
    Press();
    Views expected = ClearedBeforeLast(ViewsAt({120, 240, 360}, kLeft));
    const Views once = expected;
    expected.insert(expected.end(), once.begin(), once.end());
    expected.push_back(ViewAt(120, kLeft));
    EXPECT_EQ(PreviewViews(), expected);
    const std::vector<std::string> frames = FrameCounter(counted);
    EXPECT_EQ(std::vector<std::string>(frames.begin(), frames.begin() + 7),
        (std::vector<std::string> {"1", "2", "3", "1", "2", "3", "1"}));
    ExpectIdle();
}

TEST_F(SequencePreview, NinetyTwoRevolutionsRun)
{
    LoadFrames(4);
    state->settings.Revolutions = 92;
    Press();
    EXPECT_EQ(PreviewViews(), ClearedBeforeLast(ViewsAt(Angles(-8280, -8280, 4), kRight)));
    EXPECT_TRUE(window.messages.empty());
}

TEST_F(SequencePreview, AFileRefusedSinceTheLoadShowsItsMessageAndChangesNothing)
{
    LoadFrames(2);
    IldaBytes table;
    table.Header(2, 1, 0, 1).Bytes({1, 2, 3});
    Write("turning.ild", table);
    Press();
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_EQ(window.messages[0].prompt, "Das scheint eine ILDA Farbtabelle zu sein!");
    EXPECT_TRUE(PreviewViews().empty());
    EXPECT_EQ(state->store.PointCount, 2);
    ExpectIdle();
}

struct SequenceFailure {
    const char* name;
    std::function<IldaBytes()> bytes;  // what the file holds by the time of the preview
    const char* reason;
};

void PrintTo(const SequenceFailure& row, std::ostream* out)
{
    *out << row.name;
}

class SequencePreviewFailure : public SequencePreview,
                               public ::testing::WithParamInterface<SequenceFailure> { };

TEST_P(SequencePreviewFailure, ClosesTheInputTellsTheUserAndEndsIdle)
{
    LoadFrames(3);
    const SequenceFailure& row = GetParam();
    std::filesystem::remove(PathOf("turning.ild"));
    if (row.bytes)
        Write("turning.ild", row.bytes());
    Press();
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_NE(window.messages[0].prompt.find(row.reason), std::string::npos)
        << window.messages[0].prompt;
    ExpectIdle();
}

INSTANTIATE_TEST_SUITE_P(Damaged, SequencePreviewFailure,
    ::testing::Values(SequenceFailure {"gone", nullptr, "cannot be opened"},
        SequenceFailure {"cut",
            [] {
                IldaBytes bytes;
                return TurningFrame(bytes, 0, 3).Header(0, 2, 1, 3).Point3D(1, 1, 1);
            },
            "ends in frame 2, before the 3 frames"},
        SequenceFailure {"too_many_points",
            [] {
                IldaBytes bytes;
                return TurningFrame(bytes, 0, 2).OverfullSection(32001, 1, 2);
            },
            "frame 2 has more than 32000 points"},
        SequenceFailure {"cut_without_signature",
            [] {
                IldaBytes bytes;
                bytes.Text("ilda").Bytes({0, 0, 0, 0}).Text("frame   fixture ");
                return bytes.Bytes({0, 2, 0, 0, 0, 3, 0, 0}).Point3D(1, 1, 1);
            },
            "The file does not look like an ILDA file: it does not begin with \"ILDA\". The "
            "preview stopped: "}),
    [](const ::testing::TestParamInfo<SequenceFailure>& row) {
        return std::string(row.param.name);
    });

}  // namespace
}  // namespace orbivane
