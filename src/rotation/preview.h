#pragma once

#include "ilda/tool_state.h"

namespace orbivane {

inline constexpr int32_t kViewPause = 100000;
inline constexpr int32_t kSequenceFramePause = 1000000;

// The click of cmdPreview: runs a whole preview of the source the settings choose, or asks
// the running one to stop. Any failure inside a preview ends it with a message and leaves
// the window idle. After a Stop, "...", Save and Preview take no clicks until the preview
// has ended and closed its input.
void ClickPreview(ToolState& state);

// Turns the frame in the store through the revolutions, view by view.
void PreviewLastFrame(ToolState& state);

// Plays the input file frame by frame, each frame turned one step further.
void PreviewSequence(ToolState& state);

}  // namespace orbivane
