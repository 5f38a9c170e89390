#pragma once

#include "tool/tool_state.h"

namespace orbivane {

// After a load: the line of the file loaded before goes, and the loaded file is checked
// against the rules of the format on a thread beside the window, which shows the findings
// once the check completes, unless another file has been loaded since.
void CheckLoadedFile(ToolState& state);

// A repaired copy of the loaded file saved through the save dialog (see FixCommand); what was
// mended is told in a message.
void SaveRepairedCopy(ToolState& state);

}  // namespace orbivane
