#include "commands/preview_command.h"

#include "commands/hold_commands.h"
#include "commands/open_command.h"
#include "commands/save_command.h"
#include "preview/preview.h"
#include "tool/input_walk.h"

namespace orbivane {

namespace {

constexpr int16_t kAllBitsSet = -1;

// A Stop: the running preview ends at its next look at the flag.
void RequestStop(ToolState& state)
{
    state.PreviewRunning = 0;
    state.previewPhase = PreviewPhase::Stopping;
    state.window.ShowPreviewRunning(false);
    state.SetEnabled(Control::cmdPreview, false);
}

// The counter, which a sequence preview counts with, shows the file's frames again.
void EndPreview(ToolState& state)
{
    state.ShowLoadedFrames();
    state.PreviewRunning = 0;
    state.previewPhase = PreviewPhase::Idle;
    state.window.ShowPreviewRunning(false);
    state.SetEnabled(Control::cmdSave, true);
    state.SetEnabled(Control::cmdOpen, true);
    state.SetEnabled(Control::cmdPreview, true);
}

// The One-frame preview turns the frame the box names; a failed read has told the user.
void RunPreview(ToolState& state, uint8_t sourceMode)
{
    if (sourceMode == kLastFrame) {
        if (ReadChosenFrameAgain(state))
            PreviewLastFrame(state);
    } else
        PreviewSequence(state);
}

void StartPreview(ToolState& state)
{
    state.previewPhase = PreviewPhase::Starting;
    state.window.ShowPreviewRunning(true);
    state.window.PumpEvents();
    if (state.previewPhase != PreviewPhase::Starting)  // stopped inside that pump
        return EndPreview(state);
    const uint8_t sourceMode = state.settings.SourceMode;
    state.PreviewRunning = kAllBitsSet;
    state.previewPhase = PreviewPhase::Running;
    try {
        RunPreview(state, sourceMode);
    } catch (const RunTimeFailure& failure) {
        EndPreview(state);
        // Only the sequence preview reads the file, so only its failures are the file's.
        const std::string note = sourceMode == kSequence ? InputNote(state) : "";
        state.window.ShowMessage(note + "The preview stopped: " + failure.what() + ".", kToolTitle);
        return;
    }
    EndPreview(state);
}

}  // namespace

void ClickPreview(ToolState& state)
{
    if (state.savePhase != SavePhase::Idle)  // the button is the save's Stop
        return StopSave(state);
    HoldCommands(state, false);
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

}  // namespace orbivane
