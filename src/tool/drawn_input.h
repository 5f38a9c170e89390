#pragma once

// A drawing or a text as the input: its frame as the bytes of an ILDA file, which every walk
// over the input reads as it reads a file, so that all that follows a load works on it alike.

#include <cstdint>
#include <span>
#include <vector>

#include "files/input_file.h"
#include "paths/laser_points.h"

namespace orbivane {

struct DrawnInput {
    std::vector<uint8_t> bytes;
    // The drawing's file as it was when it was read. A text has no file: its frame stays as it
    // was made, with the stamp of no file.
    FileStamp stamp;
};

// The ILDA file of one 2D true-colour frame (format 5) of the points, and its end section:
// what a drawing's frame is loaded from and what --points writes. Throws Overflow where the
// points are more than a frame holds.
std::vector<uint8_t> FrameFileOf(std::span<const paths::LaserPoint> points);

}  // namespace orbivane
