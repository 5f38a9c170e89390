#pragma once

// The pivots of a turn as the About setting chooses them.

#include <functional>

#include "ilda/section_reader.h"
#include "rotation/pivot.h"
#include "tool/save_pacer.h"
#include "tool/settings.h"
#include "tool/tool_state.h"

namespace orbivane {

// The pivots for turning the frame in the store: the centre of space, or the centre of the
// store's points.
Pivots FramePivots(const FrameStore& store, uint8_t pivotMode);

// The pivots for turning frames range.from to range.to of input file number 1, whose frames
// are `frames`: the centre of space, or the centre of every point those frames write, found
// by a pass of its own over the input from its first section, with the frame counter and one
// event pump per frame, or as often as pacer says. The 16-bit centre is found only with full,
// for a turn at full resolution; else it is the centre of space. The store is not changed.
// Throws as a walk over those frames does. A pass that `stopped` ends, as Stop ends a
// preview, gives the centres of space.
Pivots SequencePivots(ToolState& state, const FrameTable& frames, FrameRange range, bool full,
    const std::function<bool()>& stopped = {}, SavePacer* pacer = nullptr);

}  // namespace orbivane
