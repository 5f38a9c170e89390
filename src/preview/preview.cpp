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

// The pivots of a one-frame preview, as Save would turn the frame in the store in the
// direction played. They are found again for every view, as a new frame number reads another
// frame meanwhile; with Fit only when the frame or a setting they depend on has changed, as
// its factors take every frame of the animation.
class FramePivotsOfPlay {
public:
    Pivots Of(const ToolState& state, uint8_t pivotMode, uint8_t direction)
    {
        const Settings& settings = state.settings;
        const Pivots centres = FramePivots(state.store, pivotMode);
        if (!settings.Fit)
            return centres;
        const Key key {state.heldFrame, state.store.PointCount, pivotMode, direction,
            settings.FrameCount, settings.Revolutions};
        if (key != key_) {
            Settings played = settings;
            played.Direction = direction;
            played.Pivot = pivotMode;
            pivots_ = FitFrame(state.store, played, centres, FitFor::Both);
            key_ = key;
        }
        return pivots_;
    }

private:
    struct Key {
        int32_t frame = -1;
        int16_t points = -1;
        uint8_t pivot = 0;
        uint8_t direction = 0;
        int16_t frames = 0;
        uint8_t revolutions = 0;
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

// One play of the last-frame preview; false when it was stopped.
bool PlayLastFrame(Playing& playing)
{
    ToolState& state = playing.state;
    const uint8_t direction = state.settings.Direction;
    const bool downwards = TurnsDownwards(direction);
    const uint8_t revolutions = state.settings.Revolutions;
    const uint8_t pivotMode = state.settings.Pivot;
    int32_t stepCounter = 0;
    for (int32_t r = 1; r <= revolutions; ++r) {
        float step = ToSingle(AngleStep(state.settings.Revolutions, state.settings.FrameCount));
        if (downwards)
            step = -step;
        float angle = downwards ? 360.0f : 0.0f;
        const float end = downwards ? 0.0f : 360.0f;
        while (downwards ? angle >= end : angle <= end) {
            state.window.PumpEvents();
            WaitForView(playing);
            state.window.ShowProgress(ProgressText(stepCounter, state.settings.FrameCount));
            ++stepCounter;
            if (state.PreviewRunning == 0)
                return false;
            DrawPreviewView(
                playing, angle, direction, playing.framePivots.Of(state, pivotMode, direction));
            angle = angle + step;
        }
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
    const int32_t total = header->frameTotal;
    const FrameRange range = ChosenRange(state.settings, total);
    // Both centres and factors, as Full resolution may be ticked while the preview runs. A
    // Stop during the passes ends the preview at its first look at the flag.
    const auto stopped = [&] { return state.PreviewRunning == 0; };
    const Pivots pivots = FitSequence(state, *header, range,
        SequencePivots(state, *header, range, true, stopped), FitFor::Both, stopped);
    float angle = 0.0f;
    SectionWalk walk;
    for (int32_t i = 1; i <= total; ++i) {
        ReadFrameOfWalk(
            state, i, *header, walk,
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
