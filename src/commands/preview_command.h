#pragma once

#include "tool/tool_state.h"

namespace orbivane {

// The click of cmdPreview: runs a whole preview of the source the settings choose, or asks
// the running one to stop. Any failure inside a preview ends it with a message and leaves
// the window idle. One frame turns the chosen frame, read again first where the store holds
// another (ReadChosenFrameAgain); a failed read ends the preview before its first view.
// After a Stop, "...", Save and Preview take no clicks until the preview has ended and
// closed its input. While a save runs the button is its Stop (StopSave).
void ClickPreview(ToolState& state);

}  // namespace orbivane
