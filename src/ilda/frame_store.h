#pragma once

#include <array>
#include <cstdint>

#include "ilda/numbers.h"

namespace orbivane {

struct Rgb {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;

    bool operator==(const Rgb&) const = default;
};

// The colours of a palette section, as read. Entries from count on are black, so that any
// colour index can be looked up without a test.
struct Palette {
    int16_t count = 0;  // 0: no palette
    std::array<Rgb, 256> colours {};

    bool operator==(const Palette&) const = default;
};

// One laser frame at 8-bit working resolution, and its coordinates at full resolution beside
// them. Points are numbered from 1; element 0 is never used. Entries above PointCount keep
// what an earlier, longer frame left there.
struct FrameStore {
    template <typename T>
    using Points = std::array<T, kMaxPoints + 1>;

    Points<int16_t> PointX {};
    Points<int16_t> PointY {};
    Points<uint8_t> PointZ {};  // 0 for a point of a 2D section
    // The signed 16-bit coordinates as read, all bytes; FullZ is 0 for a 2D section.
    Points<int16_t> FullX {};
    Points<int16_t> FullY {};
    Points<int16_t> FullZ {};
    Points<uint8_t> PointStatus {};
    Points<uint8_t> PointColor {};  // the palette index of an indexed frame, else 0
    // The colour of each point as the laser shows it: as read in a true-colour frame; in an
    // indexed one looked up in FramePalette, or in the default palette without one, and white
    // for an index past the palette's last colour.
    Points<uint8_t> PointRed {};
    Points<uint8_t> PointGreen {};
    Points<uint8_t> PointBlue {};
    Points<int16_t> ScreenX {};
    Points<int16_t> ScreenY {};
    int16_t PointCount = 0;
    bool TrueColour = false;  // the frame came from a format 4 or 5 section
    // For an indexed frame, the palette in effect when its points were read.
    Palette FramePalette {};
};

}  // namespace orbivane
