#pragma once

// The factor by which Fit scales an animation, found before its first frame is made.

#include <functional>

#include "ilda/section_reader.h"
#include "rotation/pivot.h"
#include "tool/save_pacer.h"
#include "tool/settings.h"
#include "tool/tool_state.h"

namespace orbivane {

// The turns a factor is found for: the one Save writes, or both, as a preview may show
// either.
enum class FitFor { EightBit, Full, Both };

// The turn that Save writes with these settings.
inline FitFor SavedTurn(const Settings& settings)
{
    return settings.FullResolution ? FitFor::Full : FitFor::EightBit;
}

// The pivots of a one-frame animation of the frame in the store with, when settings.Fit is
// set, the factors of the turns asked for as their scales, found from every frame of the
// animation that Save writes: FrameCount frames, frame k turned by k angle steps. Without Fit
// the pivots as they are.
Pivots FitFrame(
    const FrameStore& store, const Settings& settings, const Pivots& pivots, FitFor turns);

// The same for every frame of input file number 1, whose frames are `frames`, as a sequence
// animation turns them: those of range one step further each, the others at angle 0; found
// by a pass of its own over the input from its first section, with the frame counter and
// one event pump per frame, or as often as pacer says, as SequencePivots finds the centre.
// Throws as a walk over the frames does. A pass that `stopped` ends gives the pivots as they
// are.
Pivots FitSequence(ToolState& state, const FrameTable& frames, FrameRange range,
    const Pivots& pivots, FitFor turns, const std::function<bool()>& stopped = {},
    SavePacer* pacer = nullptr);

}  // namespace orbivane
