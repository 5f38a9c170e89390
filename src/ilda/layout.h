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

// The section kinds by format code (header byte kFormatCode).
inline constexpr uint8_t kIndexed3D = 0;
inline constexpr uint8_t kIndexed2D = 1;
inline constexpr uint8_t kPalette = 2;
inline constexpr uint8_t kColourTable = 3;  // the true colours of the indexed frame after it
inline constexpr uint8_t kTrueColour3D = 4;
inline constexpr uint8_t kTrueColour2D = 5;

// Frames are the image sections; every other code but kPalette is one the tool cannot read.
constexpr bool IsImage(uint8_t formatCode)
{
    return formatCode == kIndexed3D || formatCode == kIndexed2D || formatCode == kTrueColour3D ||
        formatCode == kTrueColour2D;
}

// A point record. The 8-bit picture reads only the high byte of each coordinate and writes
// only that; full resolution reads and writes both.
struct Record {
    size_t size;
    size_t x;
    size_t y;
    size_t z;  // meaningful only where hasZ
    bool hasZ;
    size_t status;
    bool trueColour;
    size_t color;  // the palette index, where !trueColour
    size_t blue;  // the three colour bytes, where trueColour
    size_t green;
    size_t red;
};

inline constexpr Record k3D {8, 0, 2, 4, true, 6, false, 7, 0, 0, 0};
inline constexpr Record k2D {6, 0, 2, 0, false, 4, false, 5, 0, 0, 0};
inline constexpr Record k3DTrueColour {10, 0, 2, 4, true, 6, true, 0, 7, 8, 9};
inline constexpr Record k2DTrueColour {8, 0, 2, 0, false, 4, true, 0, 5, 6, 7};

// The record of an image section's format code.
constexpr const Record& RecordOf(uint8_t formatCode)
{
    switch (formatCode) {
    case kIndexed3D:
        return k3D;
    case kIndexed2D:
        return k2D;
    case kTrueColour3D:
        return k3DTrueColour;
    default:
        return k2DTrueColour;
    }
}

constexpr bool IsIndexed(uint8_t formatCode)
{
    return formatCode == kIndexed3D || formatCode == kIndexed2D;
}

// A palette entry, and an entry of a colour table: red, green, blue.
inline constexpr size_t kPaletteEntrySize = 3;
inline constexpr int32_t kMaxPaletteColours = 256;

// The status bit that marks the last point of a frame.
inline constexpr uint8_t kLastPointBit = 128;

}  // namespace orbivane::layout
