#include "preview/preview.h"

#include <memory>

#include "rotation/angle_step.h"
#include "tool/draw_view.h"
#include "tool/frame_pacer.h"
#include "tool/input_walk.h"
#include "tool/picture_centre.h"
#include "tool/picture_fit.h"
#include "tool/progress_text.h"
#include "tool/sequence_angle.h"

namespace orbivane {

namespace {

// How a play of the one-frame preview turns the frame, fixed when it starts.
struct PlayedTurn {
    uint8_t pivot = 0;
    uint8_t direction = 0;
    int16_t frames = 0;
    uint8_t revolutions = 0;
    bool operator==(const PlayedTurn&) const = default;
};

// The pivots of a one-frame preview, as Save would turn the frame in the store with the turn
// played. They are found again for every view, as a new frame number reads another frame
// meanwhile; with Fit only when the frame or the turn has changed, as its factors take every
// frame of the animation.
class FramePivotsOfPlay {
public:
    Pivots Of(const ToolState& state, const PlayedTurn& turn)
    {
        const Settings& settings = state.settings;
        const Pivots centres = FramePivots(state.store, turn.pivot);
        if (!settings.Fit)
            return centres;
        const Key key {state.heldFrame, state.store.PointCount, turn};
        if (key != key_) {
            Settings played = settings;
            played.Direction = turn.direction;
            played.Pivot = turn.pivot;
            played.FrameCount = turn.frames;
            played.Revolutions = turn.revolutions;
            pivots_ = FitFrame(state.store, played, centres, FitFor::Both);
            key_ = key;
        }
        return pivots_;
    }

private:
    struct Key {
        int32_t frame = -1;
        int16_t points = -1;
        PlayedTurn turn;
        bool operator==(const Key&) const = default;
    };
    Key key_;
    Pivots pivots_;
};

// What a running preview keeps from one view to the next.
struct Playing {
    explicit Playing(ToolState& running) : state(running), pacer(running.window) { }

    ToolState& state;
    FramePacer pacer;
    std::unique_ptr<FullView> room = std::make_unique<FullView>();
    FramePivotsOfPlay framePivots;
};

// Waits for the view's time; a stopped preview does not wait to end.
void WaitForView(Playing& playing)
{
    if (playing.state.PreviewRunning != 0)
        playing.pacer.WaitForFrame(playing.state.settings.FrameRate);
}

// Full resolution is read for every view, so that the box changes a running preview.
void DrawPreviewView(Playing& playing, float angle, uint8_t direction, const Pivots& pivots)
{
    ToolState& state = playing.state;
    if (state.settings.FullResolution)
        DrawFullView(state.store, state.window, *playing.room, angle, direction, pivots.full);
    else
        DrawView(state.store, state.window, angle, direction, pivots.offset);
}

// One play of the last-frame preview: in order, the views of the frames that Save writes with
// the settings as they stand when the play starts, each at the angle of its frame; false when
// it was stopped. The last view stands a whole turn on, so a loop shows no view twice.
bool PlayLastFrame(Playing& playing)
{
    ToolState& state = playing.state;
    const uint8_t direction = state.settings.Direction;
    const int16_t views = state.settings.FrameCount;
    const uint8_t revolutions = state.settings.Revolutions;
    const double step = AngleStep(revolutions, views);
    const uint8_t pivotMode = state.settings.Pivot;
    float angle = 0.0f;
    for (int32_t k = 1; k <= views; ++k) {
        state.window.PumpEvents();
        WaitForView(playing);
        if (state.PreviewRunning == 0)
            return false;
        state.window.ShowProgress(ProgressText(k, views));
        angle = AdvanceAngle(angle, step, direction);
        DrawPreviewView(playing, angle, direction,
            playing.framePivots.Of(state, {pivotMode, direction, views, revolutions}));
    }
    return true;
}

// One play of the sequence preview, a walk of the whole input; false when it was stopped or
// the file was refused.
bool PlaySequence(Playing& playing)
{
    ToolState& state = playing.state;
    const auto header = OpenInputFile(state);
    if (!header)
        return false;
    InputClosing closing(state);
    const auto frames = FramesOfInput(state, *header);
    if (!frames)
        return false;
    const int32_t total = frames->Count();
    const FrameRange range = ChosenRange(state.settings, total);
    // Both centres and factors, as Full resolution may be ticked while the preview runs. A
    // Stop during the passes ends the preview at its first look at the flag.
    const auto stopped = [&] { return state.PreviewRunning == 0; };
    const Pivots pivots = FitSequence(state, *frames, range,
        SequencePivots(state, *frames, range, true, stopped), FitFor::Both, stopped);
    float angle = 0.0f;
    SectionWalk walk;
    for (int32_t i = 1; i <= total; ++i) {
        ReadFrameOfWalk(
            state, i, *frames, walk,
            [&] {
                if (i == total)
                    state.window.ClearPreview();
            },
            [](int32_t) {});
        if (state.PreviewRunning == 0)
            return false;
        const uint8_t direction = state.settings.Direction;
        const float frameAngle = SequenceAngle(state.settings, range, i, angle);
        state.window.PumpEvents();
        WaitForView(playing);
        state.window.ShowProgress(ProgressText(i, total));
        DrawPreviewView(playing, frameAngle, direction, pivots);
    }
    return true;
}

// Plays until a play ends without Loop set, or is stopped. Loop is read at each end.
template <typename Play>
void PlayUntilDone(ToolState& state, Play&& play)
{
    Playing playing(state);
    while (play(playing) && state.settings.Loop && state.PreviewRunning != 0) { }
}

}  // namespace

void PreviewLastFrame(ToolState& state)
{
    PlayUntilDone(state, PlayLastFrame);
}

void PreviewSequence(ToolState& state)
{
    PlayUntilDone(state, PlaySequence);
}

}  // namespace orbivane
