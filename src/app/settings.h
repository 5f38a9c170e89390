#pragma once

#include "ilda/tool_state.h"

namespace orbivane {

inline constexpr int16_t kFewestFrames = 10;
inline constexpr int16_t kMostFrames = 1000;
inline constexpr int16_t kFrameStep = 10;
inline constexpr uint8_t kMostRevolutions = 255;

// The frame-count stepper: index 0 ("+") adds 10 up to 1000, any other index ("__") takes
// 10 away down to 10.
void StepFrameCount(Settings& settings, int index);

// The revolutions stepper: index 0 adds one up to 255, any other index takes one away down
// to 1. At a limit the value stays.
void StepRevolutions(Settings& settings, int index);

}  // namespace orbivane
