#pragma once

#include <cstdint>

#include "ilda/frame_store.h"
#include "rotation/full_view.h"
#include "rotation/pivot.h"
#include "tool/window_port.h"

namespace orbivane {

// Clears picPreview and shows the whole frame store turned by angle degrees about pivot in
// the 8-bit projection. ScreenX and ScreenY hold the projection afterwards; the view shown is
// returned, valid while the store stays as it is.
ProjectedView DrawView(FrameStore& store, WindowPort& window, float angle, uint8_t direction,
    const Pivot& pivot = kOffsetCentre);

// The same at full resolution: the turn that Save writes, which room.turned holds afterwards;
// the view is valid while the store and room stay as they are.
ProjectedView DrawFullView(FrameStore& store, WindowPort& window, FullView& room, float angle,
    uint8_t direction, const Pivot& pivot = kFullCentre);

}  // namespace orbivane
