#pragma once

#include <cstdint>

#include "ilda/frame_store.h"
#include "rotation/full_view.h"
#include "rotation/view_lines.h"

namespace orbivane {

// One frame of the output as the export loops make it: the frame in the store, the view of
// it turned that the window was shown, at full resolution the turn that view shows (none
// otherwise), and its number, index of total.
struct TurnedView {
    FrameStore& store;
    const ProjectedView& view;
    const FullView* full;
    int32_t index;
    int32_t total;
};

// Where the export loops put what they make, in the order they make it: the palettes where
// they stand between the frames, each frame, then the end. Each throws RunTimeFailure when
// the output fails.
class FrameSink {
public:
    virtual ~FrameSink() = default;
    virtual void Palette(const Palette& palette) = 0;
    virtual void Frame(const TurnedView& frame) = 0;
    virtual void End() = 0;
};

}  // namespace orbivane
