#pragma once

// The frames of a file as it holds them: its image sections (formats 0, 1, 4 and 5) from its
// start up to its end section (the first header of 0 records), up to its end where it ends
// right after a section, or, in a file that begins with the "ILDA" signature, up to a header
// that lacks it. Palettes are not frames. The frame totals in the headers do not count:
// writers often get them wrong, where the sections themselves say how many there are.

#include <cstdint>
#include <vector>

#include "files/input_file.h"

namespace orbivane {

// The most frames a file may hold: frame numbers and totals are 16-bit signed.
inline constexpr int32_t kMostFramesInFile = 32767;

// Whether the section at position ends the frames of the input. signedFile: whether the file
// begins with "ILDA"; a file that does not is still read, to its end section or its end. A
// header cut short by the end of the file ends nothing: reading it fails.
bool EndsFrames(InputFile& input, int64_t position, bool signedFile);

// Where a frame of the file begins: its section, and the palette section in effect for it.
struct FrameStart {
    int64_t section = 0;  // position of its header
    int64_t palette = 0;  // position of the palette's header; 0: none, the default palette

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
