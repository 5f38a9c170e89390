#pragma once

// The number widths of the tool: 16-bit signed and byte arithmetic is range-checked,
// floating point becomes 16-bit by rounding to nearest with ties to even, angles are
// 32-bit floats, trigonometry and divisions are 64-bit.

#include <cmath>
#include <cstdint>

#include "ilda/errors.h"

namespace orbivane {

inline constexpr int32_t kMaxPoints = 32000;

[[noreturn]] void ThrowOverflow(const char* what, double value);

constexpr int16_t Checked16(int64_t value)
{
    if (value < INT16_MIN || value > INT16_MAX)
        ThrowOverflow("does not fit 16 bits", static_cast<double>(value));
    return static_cast<int16_t>(value);
}

constexpr uint8_t CheckedByte(int64_t value)
{
    if (value < 0 || value > UINT8_MAX)
        ThrowOverflow("does not fit a byte", static_cast<double>(value));
    return static_cast<uint8_t>(value);
}

// To the nearest integer, ties to the even neighbour, for a value well inside 32 bits: adding
// and taking away 1.5 x 2^52 rounds exactly so in the default rounding mode, without a call
// into the maths library and without a branch, so that loops over points stay vectorised.
inline int32_t RoundedToEven(double value)
{
    constexpr double kShift = 6755399441055744.0;
    return static_cast<int32_t>((value + kShift) - kShift);
}

// RoundedToEven, checked to fit 16 bits.
inline int16_t RoundTo16(double value)
{
    if (!(value >= INT16_MIN - 0.5 && value < INT16_MAX + 0.5))
        ThrowOverflow("does not round into 16 bits", value);
    return static_cast<int16_t>(RoundedToEven(value));
}

// The nearest 32-bit float.
inline float ToSingle(double value)
{
    return static_cast<float>(value);
}

[[noreturn]] void ThrowIndexOutOfRange(int64_t index);

inline void CheckPointIndex(int64_t index)
{
    if (index < 0 || index > kMaxPoints)
        ThrowIndexOutOfRange(index);
}

}  // namespace orbivane
