#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "ilda/numbers.h"

namespace orbivane {

// The high byte of an ILDA coordinate as an offset value 1..254 around the centre 127.
constexpr uint8_t ConvertValue(uint8_t highByte)
{
    return highByte < 128 ? static_cast<uint8_t>(highByte + 127)
                          : static_cast<uint8_t>(highByte - 127);
}

// An offset value back to the high byte to write. Not the exact inverse of ConvertValue at
// the centre (0 comes back as -2, -1 as 1); files written by the tool rely on that.
// Throws Overflow for values below -127 or above 382.
constexpr uint8_t ConvertValueSave(int16_t offsetValue)
{
    return CheckedByte(offsetValue <= 127 ? offsetValue + 127 : offsetValue - 127);
}

// A whole two-byte coordinate as it lies in a record, high byte first, signed. Read as one
// 16-bit word and swapped on a little-endian machine: the compiler then reads several
// records at once in whole words, where byte by byte it gathers each byte apart.
inline int16_t Signed16(const uint8_t* bytes)
{
    uint16_t word = 0;
    std::memcpy(&word, bytes, sizeof word);
    if constexpr (std::endian::native == std::endian::little)
        word = static_cast<uint16_t>((word << 8) | (word >> 8));
    return static_cast<int16_t>(word);
}

}  // namespace orbivane
