#pragma once

#include "tool/tool_state.h"

namespace orbivane {

enum class SaveResult { Written, Cancelled, Refused, Failed };

// Both exports ask for the output's name and write it whole or not at all: an output
// appears only when it is complete, and a failure removes what was written and tells the
// user. They leave files open for the save command to close.

// FrameCount frames of the frame in the store, frame k turned by k angle steps.
SaveResult SaveLastFrameRotation(ToolState& state);

// Every frame of the input file, frame i turned by i angle steps.
SaveResult SaveSequenceRotation(ToolState& state);

}  // namespace orbivane
