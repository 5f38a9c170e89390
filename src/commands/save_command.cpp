#include "commands/save_command.h"

namespace orbivane {

SaveResult SaveCommand(ToolState& state)
{
    state.SetEnabled(Control::Form1, false);
    const SaveResult result = state.settings.SourceMode == kLastFrame ? SaveLastFrameRotation(state)
                                                                      : SaveSequenceRotation(state);
    state.files.CloseAll();
    state.SetEnabled(Control::Form1, true);
    return result;
}

}  // namespace orbivane
