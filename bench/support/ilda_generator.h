#pragma once

#include <cstdint>
#include <string>

namespace orbivane::bench {

// What a generated input holds: frames sections of format 0 (3D, indexed) or 5 (2D, true
// colour) with pointsPerFrame points each, the frame total in every header, then an end
// section. Both have 8-byte records, so that their files are of one size.
struct IldaPlan {
    int32_t frames = 1;  // 1 to 32767
    int32_t pointsPerFrame = 1;  // 0 to 32000
    uint64_t seed = 1;
    uint8_t formatCode = 0;  // 0 or 5
    // Before every paletteEvery-th frame, from the first on, a palette of 64 colours, as
    // show files have them between their frames; 0 for none.
    int32_t paletteEvery = 0;
};

// The size in bytes of the file that WriteIlda makes for plan.
uint64_t IldaSize(const IldaPlan& plan);

// Writes the file. Coordinates are spread over the whole 16-bit range, so that turned points
// leave the drawing square and get clamped; about three points in four have status 0 (drawn),
// the rest are blanked, and the last point of a frame carries the last-point bit. Throws
// std::runtime_error when the file cannot be written.
void WriteIlda(const std::string& path, const IldaPlan& plan);

}  // namespace orbivane::bench
