#pragma once

#include <array>
#include <cstdint>

#include "ilda/numbers.h"

namespace orbivane {

// One laser frame at 8-bit working resolution. Points are numbered from 1; element 0 is
// never used. Entries above PointCount keep what an earlier, longer frame left there.
struct FrameStore {
    template <typename T>
    using Points = std::array<T, kMaxPoints + 1>;

    Points<int16_t> PointX {};
    Points<int16_t> PointY {};
    Points<uint8_t> PointZ {};  // 0 for a point of a 2D section
    Points<uint8_t> PointStatus {};
    Points<uint8_t> PointColor {};
    Points<int16_t> ScreenX {};
    Points<int16_t> ScreenY {};
    int16_t PointCount = 0;
};

}  // namespace orbivane
