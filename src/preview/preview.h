#pragma once

#include "tool/tool_state.h"

namespace orbivane {

// Both previews show their frames at FrameRate, draw each at the resolution set when it is
// drawn, and with Loop set start again from their first frame when they end, until
// PreviewRunning is cleared.

// Turns the frame in the store through the revolutions, view by view, until the
// revolutions are done or PreviewRunning is cleared.
void PreviewLastFrame(ToolState& state);

// Plays the input file frame by frame, each frame from From to To turned one step further,
// the others at angle 0.
void PreviewSequence(ToolState& state);

}  // namespace orbivane
