#pragma once

#include "export/export.h"
#include "tool/tool_state.h"

namespace orbivane {

// The loaded drawing's frame alone, unturned, written to the file the save dialog names: the
// ILDA file its frame is loaded from, as every output is written (a temporary file put in
// place once complete). A failure is told. Needs a drawing loaded.
SaveResult SavePointsCommand(ToolState& state);

}  // namespace orbivane
