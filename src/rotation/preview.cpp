/*
 * Runs a preview inside the click that starts it, drawing one view after another and pumping
 * window events in between. A Stop is therefore a second ClickPreview, nested in one of those
 * pumps: it only changes flags and returns. The running loop then finds PreviewRunning at 0 and
 * leaves, and StartPreview puts the buttons back through EndPreview. previewPhase tells a click
 * which of the two it is.
 */
#include "rotation/preview.h"

#include "ilda/reader.h"
#include "rotation/angle_step.h"
#include "rotation/progress_text.h"
#include "rotation/projection.h"

namespace orbivane {

namespace {

constexpr int16_t kAllBitsSet = -1;

void HoldCommands(ToolState& state)
{
    state.SetEnabled(Control::cmdSave, false);
    state.SetEnabled(Control::cmdOpen, false);
}

// A Stop: the running preview ends at its next look at the flag.
void RequestStop(ToolState& state)
{
    state.PreviewRunning = 0;
    state.previewPhase = PreviewPhase::Stopping;
    state.SetCaption(Control::cmdPreview, "Preview");
    // Stays disabled until EndPreview, so no second preview can start while the stopped one is
    // still on the call stack.
    state.SetEnabled(Control::cmdPreview, false);
}

void EndPreview(ToolState& state)
{
    state.PreviewRunning = 0;
    state.previewPhase = PreviewPhase::Idle;
    state.SetCaption(Control::cmdPreview, "Preview");
    state.SetEnabled(Control::cmdSave, true);
    state.SetEnabled(Control::cmdOpen, true);
    state.SetEnabled(Control::cmdPreview, true);
}

void RunPreview(ToolState& state, uint8_t sourceMode)
{
    if (sourceMode == kLastFrame)
        PreviewLastFrame(state);
    else
        PreviewSequence(state);
}

void StartPreview(ToolState& state)
{
    state.previewPhase = PreviewPhase::Starting;
    state.SetCaption(Control::cmdPreview, "Stop");
    // A Stop taken in this pump must be recognised by the phase: its 0 in PreviewRunning would be
    // overwritten below.
    state.window.PumpEvents();
    if (state.previewPhase != PreviewPhase::Starting)  // stopped inside that pump
        return EndPreview(state);
    const uint8_t sourceMode = state.settings.SourceMode;
    state.PreviewRunning = kAllBitsSet;
    state.previewPhase = PreviewPhase::Running;
    try {
        RunPreview(state, sourceMode);
    } catch (const RunTimeFailure& failure) {
        // The window is made idle before the message, so the buttons are already restored while it
        // shows.
        EndPreview(state);
        state.window.ShowMessage(
            std::string("The preview stopped: ") + failure.what() + ".", kToolTitle);
        return;
    }
    EndPreview(state);
}

}  // namespace

void ClickPreview(ToolState& state)
{
    HoldCommands(state);
    switch (state.previewPhase) {
    case PreviewPhase::Idle:
        return StartPreview(state);
    case PreviewPhase::Starting:
    case PreviewPhase::Running:
        return RequestStop(state);
    case PreviewPhase::Stopping:
        return;
    }
}

void PreviewLastFrame(ToolState& state)
{
    const uint8_t direction = state.settings.Direction;
    const bool downwards = TurnsDownwards(direction);
    const uint8_t revolutions = state.settings.Revolutions;
    int32_t stepCounter = 0;
    for (int32_t r = 1; r <= revolutions; ++r) {
        // The step depends on the settings alone, so it is the same in each revolution unless they
        // change during a pump.
        float step = ToSingle(AngleStep(state.settings.Revolutions, state.settings.FrameCount));
        if (downwards)
            step = -step;
        float angle = downwards ? 360.0f : 0.0f;
        const float end = downwards ? 0.0f : 360.0f;
        // Both ends are drawn: a step of 90 gives 0, 90, 180, 270 and 360, and the next revolution
        // begins at 0 again.
        while (downwards ? angle >= end : angle <= end) {
            state.window.PumpEvents();
            state.window.Pause(kViewPause);
            state.SetCaption(
                Control::Label10, ProgressText(stepCounter, state.settings.FrameCount));
            ++stepCounter;
            // Looked at after the pump and before drawing, so a stopped preview draws no further
            // view.
            if (state.PreviewRunning == 0)
                return;
            DrawView(state.store, state.window, angle, direction);
            angle = angle + step;
        }
    }
}

void PreviewSequence(ToolState& state)
{
    const auto header = OpenInputFile(state);
    if (!header)
        return;
    // Held to the end of the function, so a Stop or a failure while reading also passes through
    // it.
    InputClosing closing(state);
    const int32_t total = header->frameTotal;
    float angle = 0.0f;
    int64_t position = 1;
    for (int32_t i = 1; i <= total; ++i) {
        position = ReadFrameOfWalk(
            state, i, *header, position,
            [&] {
                // The picture is cleared in this callback for the last frame only.
                if (i == total)
                    state.window.ClearPreview();
            },
            [](int32_t) {});
        // A Stop taken in the pump below is noticed here a frame later: the current frame is still
        // drawn, the next is read but not drawn.
        if (state.PreviewRunning == 0)
            return;
        const uint8_t direction = state.settings.Direction;
        // Advanced before drawing, so frame 1 already shows one step; a direction changed while
        // playing carries on from the angle reached.
        angle = AdvanceAngle(angle, AngleStep(state.settings.Revolutions, total), direction);
        state.window.PumpEvents();
        state.window.Pause(kSequenceFramePause);
        state.SetCaption(Control::Label10, ProgressText(i, total));
        DrawView(state.store, state.window, angle, direction);
    }
}

}  // namespace orbivane
