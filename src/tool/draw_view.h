#pragma once

#include <cstdint>

#include "ilda/frame_store.h"
#include "rotation/full_view.h"
#include "tool/window_port.h"

namespace orbivane {

// Clears picPreview and shows the whole frame store turned by angle degrees in the 8-bit
// projection. ScreenX and ScreenY hold the projection afterwards.
void DrawView(FrameStore& store, WindowPort& window, float angle, uint8_t direction);

// The same at full resolution: the turn that Save writes, which room.turned holds afterwards.
void DrawFullView(
    FrameStore& store, WindowPort& window, FullView& room, float angle, uint8_t direction);

}  // namespace orbivane
