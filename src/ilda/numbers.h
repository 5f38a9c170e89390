#pragma once

// The number widths of the tool: 16-bit signed and byte arithmetic is range-checked,
// floating point becomes 16-bit by rounding to nearest with ties to even, angles are
// 32-bit floats, trigonometry and divisions are 64-bit.

#include <cmath>
#include <cstdint>
#include <string>

#include "ilda/errors.h"

namespace orbivane {

inline constexpr int32_t kMaxPoints = 32000;

inline int16_t Checked16(int64_t value)
{
    if (value < INT16_MIN || value > INT16_MAX)
        throw Overflow("overflow: " + std::to_string(value) + " does not fit 16 bits");
    return static_cast<int16_t>(value);
}

inline uint8_t CheckedByte(int64_t value)
{
    if (value < 0 || value > UINT8_MAX)
        throw Overflow("overflow: " + std::to_string(value) + " does not fit a byte");
    return static_cast<uint8_t>(value);
}

// Ties go to the even neighbour: std::nearbyint uses the default rounding mode.
inline int16_t RoundTo16(double value)
{
    const double rounded = std::nearbyint(value);
    if (!(rounded >= INT16_MIN && rounded <= INT16_MAX))
        throw Overflow("overflow: " + std::to_string(value) + " does not round into 16 bits");
    return static_cast<int16_t>(rounded);
}

// The nearest 32-bit float.
inline float ToSingle(double value)
{
    return static_cast<float>(value);
}

inline void CheckPointIndex(int64_t index)
{
    if (index < 0 || index > kMaxPoints)
        throw IndexOutOfRange(
            "point index " + std::to_string(index) + " is out of range (at most 32000 points)");
}

}  // namespace orbivane
