#pragma once

#include "tool/tool_state.h"

namespace orbivane {

inline constexpr int32_t kViewPause = 100000;
inline constexpr int32_t kSequenceFramePause = 1000000;

// Turns the frame in the store through the revolutions, view by view, until the
// revolutions are done or PreviewRunning is cleared.
void PreviewLastFrame(ToolState& state);

// Plays the input file frame by frame, each frame turned one step further.
void PreviewSequence(ToolState& state);

}  // namespace orbivane
