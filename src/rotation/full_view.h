#pragma once

#include <cstdint>

#include "ilda/frame_store.h"
#include "ilda/writer.h"
#include "rotation/pivot.h"
#include "rotation/view_lines.h"

namespace orbivane {

// Room for one view at full resolution: the points turned as Save writes them, and the status
// each is shown with.
struct FullView {
    TurnedFrame turned;
    FrameStore::Points<uint8_t> status {};
};

// The frame in the store turned at full resolution by angle degrees about pivot into
// room.turned, the
// turn that Save writes, shown as the load shows a picture: each turned X and Y by its high
// byte, and a point held at the 16-bit edge blanked as it is written. ScreenX and ScreenY
// hold the view afterwards.
ProjectedView ProjectFullView(FrameStore& store, FullView& room, float angle, uint8_t direction,
    const Pivot& pivot = kFullCentre);

}  // namespace orbivane
