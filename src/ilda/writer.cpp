#include "ilda/writer.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstring>

#include "ilda/codec.h"
#include "ilda/layout.h"
#include "ilda/numbers.h"
#include "ilda/wide_loop.h"

namespace orbivane {

namespace {

constexpr uint8_t kBlanked = 64;

// The status a record is written with, without a branch: the point's own, or the blanking bit
// alone where it was clamped, and the last-point bit clear. Players find where a frame ends
// by that bit, so MarkLastRecord then sets it on the frame's last record alone, whatever the
// input had.
inline uint8_t WrittenStatus(uint8_t status, uint8_t clamped)
{
    const auto kept = static_cast<uint8_t>(status ^ ((status ^ kBlanked) & -clamped));
    return static_cast<uint8_t>(kept & ~layout::kLastPointBit);
}

// Sets the last-point bit of point lastPoint's record where records first to last, of the
// given layout, hold it.
template <const layout::Record& kRecord>
void MarkLastRecord(uint8_t* records, int first, int last, int lastPoint)
{
    if (lastPoint >= first && lastPoint <= last)
        records[kRecord.size * static_cast<size_t>(lastPoint - first) + kRecord.status] |=
            layout::kLastPointBit;
}

void PutZeros(ByteSink& output, int count)
{
    for (int i = 0; i < count; ++i)
        output.Put(0);
}

void Put16(ByteSink& output, int32_t value)
{
    output.Put(CheckedByte(value / 256));
    output.Put(static_cast<uint8_t>(value & 255));
}

// ConvertValueSave of a value that clamping left in 1..254, as arithmetic without a branch.
inline uint8_t SavedHighByte(int16_t value)
{
    return static_cast<uint8_t>(value + 127 - 254 * (value > 127));
}

// Records of 8 bytes for points first to last of a frame whose last point is lastPoint, each
// clamped into the square; a clamped point is blanked. Byte 7 is the palette index, or with
// kBlue the point's blue, which is where format 4 has it. Written without a branch, as whether
// a point is clamped is rarely predictable, and in 16 bits, so that the compiler can write
// several records at once.
template <bool kBlue>
ORBIVANE_WIDE_LOOP void WriteFlatRecords(
    uint8_t* __restrict records, FrameStore& store, int first, int last, int lastPoint)
{
    constexpr const layout::Record& kRecord = layout::k3D;
    constexpr int16_t kLowest = 1;
    constexpr int16_t kHighest = 254;
    for (int p = first; p <= last; ++p) {
        const int16_t x = store.ScreenX[p];
        const int16_t y = store.ScreenY[p];
        const int16_t insideX = std::min(std::max(x, kLowest), kHighest);
        const int16_t insideY = std::min(std::max(y, kLowest), kHighest);
        const uint8_t clamped = (insideX != x) | (insideY != y);
        store.ScreenX[p] = insideX;
        store.ScreenY[p] = insideY;
        uint8_t* record = records + kRecord.size * static_cast<size_t>(p - first);
        const uint8_t status = store.PointStatus[p];
        // Low bytes and Z are 0: the picture is written flat, at 8-bit resolution.
        record[kRecord.x] = SavedHighByte(insideX);
        record[kRecord.x + 1] = 0;
        record[kRecord.y] = SavedHighByte(static_cast<int16_t>(255 - insideY));
        record[kRecord.y + 1] = 0;
        record[kRecord.z] = 0;
        record[kRecord.z + 1] = 0;
        record[kRecord.status] = WrittenStatus(status, clamped);
        record[kRecord.color] = kBlue ? store.PointBlue[p] : store.PointColor[p];
    }
    MarkLastRecord<kRecord>(records, first, last, lastPoint);
}

template <const layout::Record& kRecord>
void WriteRecords(
    uint8_t* __restrict records, FrameStore& store, int first, int last, int lastPoint);

template <>
void WriteRecords<layout::k3D>(
    uint8_t* __restrict records, FrameStore& store, int first, int last, int lastPoint)
{
    WriteFlatRecords<false>(records, store, first, last, lastPoint);
}

// A 10-byte record is none that the compiler writes several at a time, and byte by byte
// each costs ten stores. So the first 8 bytes of a run of points are made as format 0 makes
// its records, by writeHeads(heads, start, end), green and red as pairs, and then both are
// copied into place.
template <typename WriteHeads>
void WriteTrueColourRecords(uint8_t* __restrict records, const FrameStore& store, int first,
    int last, WriteHeads&& writeHeads)
{
    constexpr const layout::Record& kRecord = layout::k3DTrueColour;
    static_assert(kRecord.size == 10 && kRecord.status == layout::k3D.status &&
        kRecord.blue == layout::k3D.color && kRecord.green == 8 && kRecord.red == 9);
    constexpr int kRun = 512;
    constexpr size_t kHead = layout::k3D.size;
    alignas(16) uint8_t heads[kRun * kHead];
    alignas(16) uint8_t tails[kRun * 2];
    for (int start = first; start <= last; start += kRun) {
        const int end = std::min(last, start + kRun - 1);
        const auto count = static_cast<size_t>(end - start + 1);
        writeHeads(heads, start, end);
        for (size_t i = 0; i < count; ++i) {
            tails[2 * i] = store.PointGreen[static_cast<size_t>(start) + i];
            tails[2 * i + 1] = store.PointRed[static_cast<size_t>(start) + i];
        }
        uint8_t* out = records + kRecord.size * static_cast<size_t>(start - first);
        for (size_t i = 0; i < count; ++i) {
            std::memcpy(out + kRecord.size * i, heads + kHead * i, kHead);
            std::memcpy(out + kRecord.size * i + kHead, tails + 2 * i, 2);
        }
    }
}

template <>
void WriteRecords<layout::k3DTrueColour>(
    uint8_t* __restrict records, FrameStore& store, int first, int last, int lastPoint)
{
    WriteTrueColourRecords(records, store, first, last, [&](uint8_t* heads, int start, int end) {
        WriteFlatRecords<true>(heads, store, start, end, lastPoint);
    });
}

void WriteRecordsOf(uint8_t formatCode, uint8_t* __restrict records, FrameStore& store, int first,
    int last, int lastPoint)
{
    if (formatCode == layout::kTrueColour3D)
        WriteRecords<layout::k3DTrueColour>(records, store, first, last, lastPoint);
    else
        WriteRecords<layout::k3D>(records, store, first, last, lastPoint);
}

// The 16-bit word that, stored in the machine's byte order, puts first and then second.
inline uint16_t WordOfBytes(uint8_t first, uint8_t second)
{
    if constexpr (std::endian::native == std::endian::little)
        return static_cast<uint16_t>(first | second << 8);
    return static_cast<uint16_t>(first << 8 | second);
}

// The word that stores value high byte first.
inline uint16_t HighByteFirst(int16_t value)
{
    const auto bits = static_cast<uint16_t>(value);
    return WordOfBytes(static_cast<uint8_t>(bits >> 8), static_cast<uint8_t>(bits & 255));
}

inline void PutWord(uint8_t* bytes, uint16_t word)
{
    std::memcpy(bytes, &word, sizeof word);
}

// The 8-byte records of points first to last of a frame at full resolution, already turned
// and clamped, of a frame whose last point is lastPoint; the status is that of the 8-bit
// records, byte 7 the palette index or with kBlue the point's blue. Each record is stored as
// four 16-bit words, which the compiler stores for several points at once by interleaving
// four rows of words. Inlined into each caller, so that the callers' vector widths hold for
// the loop.
template <bool kBlue>
[[gnu::always_inline]] inline void WriteFullHeads(uint8_t* __restrict records,
    const FrameStore& store, const TurnedFrame& turned, int first, int last, int lastPoint)
{
    constexpr const layout::Record& kRecord = layout::k3D;
    static_assert(kRecord.hasZ && kRecord.x == 0 && kRecord.y == 2 && kRecord.z == 4 &&
        kRecord.status == 6 && kRecord.color == 7 && kRecord.size == 8);
    for (int p = first; p <= last; ++p) {
        uint8_t* record = records + kRecord.size * static_cast<size_t>(p - first);
        const uint8_t written = WrittenStatus(store.PointStatus[p], turned.clamped[p]);
        const uint8_t eighth = kBlue ? store.PointBlue[p] : store.PointColor[p];
        PutWord(record + kRecord.x, HighByteFirst(turned.x[p]));
        PutWord(record + kRecord.y, HighByteFirst(turned.y[p]));
        PutWord(record + kRecord.z, HighByteFirst(turned.z[p]));
        PutWord(record + kRecord.status, WordOfBytes(written, eighth));
    }
    MarkLastRecord<kRecord>(records, first, last, lastPoint);
}

// WriteFullHeads as wide as the machine runs it.
template <bool kBlue>
ORBIVANE_WIDE_LOOP void WriteFullHeadsAtWidth(uint8_t* __restrict records, const FrameStore& store,
    const TurnedFrame& turned, int first, int last, int lastPoint)
{
    WriteFullHeads<kBlue>(records, store, turned, first, last, lastPoint);
}

void WriteFullRecords(uint8_t formatCode, uint8_t* __restrict records, const FrameStore& store,
    const TurnedFrame& turned, int pointCount)
{
    if (formatCode != layout::kTrueColour3D)
        return WriteFullHeadsAtWidth<false>(records, store, turned, 1, pointCount, pointCount);
    WriteTrueColourRecords(records, store, 1, pointCount, [&](uint8_t* heads, int start, int end) {
        WriteFullHeadsAtWidth<true>(heads, store, turned, start, end, pointCount);
    });
}

size_t RecordSizeOf(uint8_t formatCode)
{
    return layout::RecordOf(formatCode).size;
}

void WriteHeader(ByteSink& output, uint8_t formatCode, int32_t count, int32_t number, int32_t total)
{
    output.PutText("ILDA");
    PutZeros(output, 3);  // reserved
    output.Put(formatCode);
    output.PutText("        ");
    output.PutText("Orbivane");
    Put16(output, count);
    Put16(output, number);
    Put16(output, total);
    PutZeros(output, 2);  // projector, reserved
}

}  // namespace

uint8_t OutputFormatOf(const FrameStore& store)
{
    return store.TrueColour ? layout::kTrueColour3D : layout::kIndexed3D;
}

void WriteFrameHeader(ByteSink& output, uint8_t formatCode, int16_t pointCount, int32_t frameIndex,
    int32_t frameTotal)
{
    assert(formatCode == layout::kIndexed3D || formatCode == layout::kTrueColour3D ||
        formatCode == layout::kTrueColour2D);
    WriteHeader(output, formatCode, pointCount, frameIndex - 1, frameTotal);
}

void WriteDrawnFrameSection(ByteSink& output, std::span<const DrawnPoint> points)
{
    constexpr const layout::Record& kRecord = layout::k2DTrueColour;
    CheckPointIndex(static_cast<int32_t>(points.size()));
    const auto count = static_cast<int16_t>(points.size());
    WriteFrameHeader(output, layout::kTrueColour2D, count, 1, 1);
    uint8_t* records = output.Reserve(kRecord.size * points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        const DrawnPoint& point = points[i];
        uint8_t* record = records + kRecord.size * i;
        PutWord(record + kRecord.x, HighByteFirst(point.x));
        PutWord(record + kRecord.y, HighByteFirst(point.y));
        record[kRecord.status] = point.blanked ? kBlanked : 0;
        record[kRecord.blue] = point.colour.blue;
        record[kRecord.green] = point.colour.green;
        record[kRecord.red] = point.colour.red;
    }
    MarkLastRecord<kRecord>(records, 1, count, count);
}

void WritePoint(
    ByteSink& output, FrameStore& store, uint8_t formatCode, int32_t p, int16_t pointCount)
{
    CheckPointIndex(p);
    WriteRecordsOf(formatCode, output.Reserve(RecordSizeOf(formatCode)), store, p, p, pointCount);
}

void WriteFrameSection(
    ByteSink& output, FrameStore& store, int16_t pointCount, int32_t frameIndex, int32_t frameTotal)
{
    CheckPointIndex(pointCount);
    const uint8_t formatCode = OutputFormatOf(store);
    WriteFrameHeader(output, formatCode, pointCount, frameIndex, frameTotal);
    WriteRecordsOf(formatCode,
        output.Reserve(RecordSizeOf(formatCode) * static_cast<size_t>(pointCount)), store, 1,
        pointCount, pointCount);
}

void WriteFullFrameSection(ByteSink& output, const FrameStore& store, const TurnedFrame& turned,
    int16_t pointCount, int32_t frameIndex, int32_t frameTotal)
{
    CheckPointIndex(pointCount);
    const uint8_t formatCode = OutputFormatOf(store);
    WriteFrameHeader(output, formatCode, pointCount, frameIndex, frameTotal);
    WriteFullRecords(formatCode,
        output.Reserve(RecordSizeOf(formatCode) * static_cast<size_t>(pointCount)), store, turned,
        pointCount);
}

void WritePaletteSection(ByteSink& output, const Palette& palette)
{
    assert(palette.count >= 0 && palette.count <= layout::kMaxPaletteColours);
    WriteHeader(output, layout::kPalette, palette.count, 0, 0);
    const auto count = static_cast<size_t>(palette.count);
    uint8_t* bytes = output.Reserve(layout::kPaletteEntrySize * count);
    for (size_t i = 0; i < count; ++i) {
        const Rgb& colour = palette.colours[i];
        bytes[layout::kPaletteEntrySize * i] = colour.red;
        bytes[layout::kPaletteEntrySize * i + 1] = colour.green;
        bytes[layout::kPaletteEntrySize * i + 2] = colour.blue;
    }
}

void WriteEndSection(ByteSink& output)
{
    output.PutText("ILDA");
    PutZeros(output, 4);
    output.PutText("End Of File     ");
    PutZeros(output, 8);
}

}  // namespace orbivane
