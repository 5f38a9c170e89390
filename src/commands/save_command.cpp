#include "commands/save_command.h"

#include "commands/hold_commands.h"
#include "commands/open_command.h"

namespace orbivane {

namespace {

// Everything but Preview, which reads "Stop" and stops the save.
CommandsBefore HoldForSave(ToolState& state)
{
    const CommandsBefore before(state);
    state.savePhase = SavePhase::Running;
    state.SetEnabled(Control::Settings, false);
    HoldCommands(state, false);
    state.window.ShowPreviewRunning(true);
    return before;
}

void ReleaseAfterSave(ToolState& state, const CommandsBefore& before)
{
    state.savePhase = SavePhase::Idle;
    state.window.ShowPreviewRunning(false);
    state.SetEnabled(Control::Settings, true);
    before.Restore(state);
}

// The frame the box names; a Stop while it is read again ends the save before its dialog.
SaveResult SaveChosenFrame(ToolState& state)
{
    if (!ReadChosenFrameAgain(state))
        return SaveResult::Failed;
    if (state.SaveStopAsked())
        return SaveResult::Stopped;
    return SaveLastFrameRotation(state);
}

SaveResult SendChosenFrame(ToolState& state, FrameSink& sink)
{
    if (!ReadChosenFrameAgain(state))
        return SaveResult::Failed;
    if (state.SaveStopAsked())
        return SaveResult::Stopped;
    return SendLastFrameRotation(state, sink);
}

}  // namespace

SaveResult SaveCommand(ToolState& state)
{
    const CommandsBefore before = HoldForSave(state);
    const SaveResult result = state.settings.SourceMode == kLastFrame ? SaveChosenFrame(state)
                                                                      : SaveSequenceRotation(state);
    state.files.CloseAll();  // removes a stopped save's temporary file
    state.ShowLoadedFrames();  // which a sequence save counts with
    ReleaseAfterSave(state, before);
    return result;
}

SaveResult SendCommand(ToolState& state, FrameSink& sink)
{
    const CommandsBefore before = HoldForSave(state);
    const SaveResult result = state.settings.SourceMode == kLastFrame
        ? SendChosenFrame(state, sink)
        : SendSequenceRotation(state, sink);
    state.files.CloseAll();
    ReleaseAfterSave(state, before);
    return result;
}

void StopSave(ToolState& state)
{
    if (state.savePhase != SavePhase::Running)
        return;
    state.savePhase = SavePhase::Stopping;
    state.window.ShowPreviewRunning(false);
    state.SetEnabled(Control::cmdPreview, false);
}

}  // namespace orbivane
