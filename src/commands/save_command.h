#pragma once

#include "export/export.h"
#include "tool/tool_state.h"

namespace orbivane {

// The click of cmdSave: the whole window disabled, the export of the chosen source, every
// file closed, the window enabled again.
SaveResult SaveCommand(ToolState& state);

}  // namespace orbivane
