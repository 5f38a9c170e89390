#pragma once

#include <cstdint>

#include "ilda/frame_store.h"
#include "tool/window_port.h"

namespace orbivane {

// Clears picPreview and shows the whole frame store turned by angle degrees: a line only
// towards a point whose whole status byte is 0, from the point before it. ScreenX and
// ScreenY hold the projection afterwards.
void DrawView(FrameStore& store, WindowPort& window, float angle, uint8_t direction);

}  // namespace orbivane
