#pragma once

#include "tool/tool_state.h"

namespace orbivane {

// Walks every section of InputPath through the frame store and draws the last frame.
// Returns false when the file was refused. Throws RunTimeFailure; the input is closed then,
// and the picture is only changed when the load completes.
bool OpenILDA(ToolState& state);

}  // namespace orbivane
