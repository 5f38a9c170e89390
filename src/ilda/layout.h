#pragma once

// Where the fields of an ILDA section lie. Offsets count from 0 within a header or a record;
// two-byte numbers are stored high byte first.

#include <cstddef>
#include <cstdint>

namespace orbivane::layout {

inline constexpr size_t kHeaderSize = 32;

// The section header.
inline constexpr size_t kSignature = 0;  // "ILDA"
inline constexpr size_t kFormatCode = 7;
inline constexpr size_t kFrameName = 8;
inline constexpr size_t kCompanyName = 16;
inline constexpr size_t kPointCount = 24;
inline constexpr size_t kFrameNumber = 26;
inline constexpr size_t kFrameTotal = 28;
inline constexpr size_t kProjector = 30;

// A point record: of each coordinate, only the high byte is read and written.
struct Record {
    size_t size;
    size_t x;
    size_t y;
    size_t z;  // meaningful only where hasZ
    bool hasZ;
    size_t status;
    size_t color;
};

inline constexpr Record k3D {8, 0, 2, 4, true, 6, 7};  // format code 0
inline constexpr Record k2D {6, 0, 2, 0, false, 4, 5};  // format code 1

inline constexpr const Record& RecordOf(uint8_t formatCode)
{
    return formatCode == 0 ? k3D : k2D;
}

}  // namespace orbivane::layout
