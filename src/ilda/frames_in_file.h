#pragma once

// The frames of a file as it holds them, as the walk over its sections finds them
// (FileSections): where each begins, and what colours it.

#include <cstdint>
#include <vector>

namespace orbivane {

// The most frames a file may hold: frame numbers and totals are 16-bit signed.
inline constexpr int32_t kMostFramesInFile = 32767;

// Where a frame of the file begins: its section, and the section its colours come from.
struct FrameStart {
    int64_t section = 0;  // position of its header
    // Position of the header of its colour table, or of the palette in effect for it; 0:
    // none, the default palette.
    int64_t colours = 0;

    bool operator==(const FrameStart&) const = default;
};

// The frames of a file, in order, as a walk over the whole of it found them.
struct FrameTable {
    std::vector<FrameStart> starts;
    // The frame total of the first frame's header, for messages alone.
    int32_t announced = 0;

    int32_t Count() const { return static_cast<int32_t>(starts.size()); }
};

}  // namespace orbivane
