#pragma once

#include "export/export.h"
#include "tool/tool_state.h"

namespace orbivane {

// The click of cmdSave: the export of the chosen source, every file closed. While it runs
// the settings, "..." and Save take no clicks; Preview is its Stop button. Afterwards the
// controls are as they were. One frame saves the chosen frame, read again first where the
// store holds another (ReadChosenFrameAgain); a failed read is a failed save.
SaveResult SaveCommand(ToolState& state);

// The same export played into sink, which writes no file (the laser of the batch command):
// the chosen source, every file closed afterwards, nothing asked of the user.
SaveResult SendCommand(ToolState& state, FrameSink& sink);

// The Stop of a running save: the export ends at its next event pump, its temporary file is
// removed and the file it would have replaced stays. Preview takes no clicks until then.
// Does nothing while no save runs.
void StopSave(ToolState& state);

}  // namespace orbivane
