#pragma once

// The fields of a section header that the format fixes but that neither the walk nor the
// records need: the signature, the reserved bytes and the bytes of the name and company.
// The check tells where they break the rules, the repair mends them, both alike.

#include <cstdint>
#include <cstring>

#include "ilda/layout.h"

namespace orbivane::header_fields {

inline constexpr size_t kFirstReserved = 4;  // bytes 4 to 6, before the format code
inline constexpr size_t kReservedCount = 3;
inline constexpr size_t kLastReserved = 31;  // after the projector number
inline constexpr size_t kNameBytes = 16;  // the name and the company, one after the other

inline bool HasSignature(const uint8_t* header)
{
    return std::memcmp(header + layout::kSignature, "ILDA", 4) == 0;
}

inline uint16_t Unsigned16(const uint8_t* bytes)
{
    return static_cast<uint16_t>(bytes[0] << 8 | bytes[1]);
}

inline uint16_t PointCount(const uint8_t* header)
{
    return Unsigned16(header + layout::kPointCount);
}

inline bool ReservedSet(const uint8_t* header)
{
    return (header[kFirstReserved] | header[kFirstReserved + 1] | header[kFirstReserved + 2]) != 0;
}

inline bool LastReservedSet(const uint8_t* header)
{
    return header[kLastReserved] != 0;
}

// A name byte may be printable ASCII or 0, which pads a short name.
inline bool NameByteKept(uint8_t byte)
{
    return byte == 0 || (byte >= 0x20 && byte <= 0x7E);
}

inline int NameBytesToMend(const uint8_t* header)
{
    int count = 0;
    for (size_t i = 0; i < kNameBytes; ++i)
        count += NameByteKept(header[layout::kFrameName + i]) ? 0 : 1;
    return count;
}

}  // namespace orbivane::header_fields
