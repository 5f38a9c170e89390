#pragma once

#include "ilda/tool_state.h"

namespace orbivane {

enum class SaveResult { Written, Cancelled, Refused, Failed };

// The click of cmdSave: the whole window disabled, the export of the chosen source, every
// file closed, the window enabled again. An output appears only when it is complete; a
// failure removes what was written and tells the user.
SaveResult SaveCommand(ToolState& state);

// FrameCount frames of the frame in the store, frame k turned by k angle steps.
SaveResult SaveLastFrameRotation(ToolState& state);

// Every frame of the input file, frame i turned by i angle steps.
SaveResult SaveSequenceRotation(ToolState& state);

}  // namespace orbivane
