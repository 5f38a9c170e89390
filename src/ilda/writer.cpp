#include "ilda/writer.h"

#include <algorithm>

#include "ilda/codec.h"
#include "ilda/layout.h"
#include "ilda/numbers.h"

namespace orbivane {

namespace {

constexpr uint8_t kBlanked = 64;
constexpr size_t kRecordSize = layout::k3D.size;

void PutZeros(OutputFile& output, int count)
{
    for (int i = 0; i < count; ++i)
        output.Put(0);
}

void Put16(OutputFile& output, int32_t value)
{
    output.Put(CheckedByte(value / 256));
    output.Put(static_cast<uint8_t>(value & 255));
}

// ConvertValueSave of a value that clamping left in 1..254, as arithmetic without a branch.
inline uint8_t SavedHighByte(int16_t value)
{
    return static_cast<uint8_t>(value + 127 - 254 * (value > 127));
}

// The records of points first to last, each clamped into the square; a clamped point is
// blanked. Written without a branch, as whether a point is clamped is rarely predictable,
// and in 16 bits, so that the compiler can write several records at once.
void WriteRecords(uint8_t* __restrict records, FrameStore& store, int first, int last)
{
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
        constexpr layout::Record kRecord = layout::k3D;
        uint8_t* record = records + kRecord.size * static_cast<size_t>(p - first);
        const uint8_t status = store.PointStatus[p];
        // Low bytes and Z are 0: the picture is written flat, at 8-bit resolution.
        record[kRecord.x] = SavedHighByte(insideX);
        record[kRecord.x + 1] = 0;
        record[kRecord.y] = SavedHighByte(static_cast<int16_t>(255 - insideY));
        record[kRecord.y + 1] = 0;
        record[kRecord.z] = 0;
        record[kRecord.z + 1] = 0;
        record[kRecord.status] = static_cast<uint8_t>(status ^ ((status ^ kBlanked) & -clamped));
        record[kRecord.color] = store.PointColor[p];
    }
}

}  // namespace

void WriteFrameHeader(
    OutputFile& output, int16_t pointCount, int32_t frameIndex, int32_t frameTotal)
{
    output.PutText("ILDA");
    PutZeros(output, 4);  // reserved, then format code 0
    output.PutText("        ");
    output.PutText("Orbivane");
    Put16(output, pointCount);
    Put16(output, frameIndex - 1);
    Put16(output, frameTotal);
    PutZeros(output, 2);  // projector, reserved
}

void WritePoint(OutputFile& output, FrameStore& store, int32_t p)
{
    CheckPointIndex(p);
    WriteRecords(output.Reserve(kRecordSize), store, p, p);
}

void WriteFrameSection(OutputFile& output, FrameStore& store, int16_t pointCount,
    int32_t frameIndex, int32_t frameTotal)
{
    CheckPointIndex(pointCount);
    WriteFrameHeader(output, pointCount, frameIndex, frameTotal);
    WriteRecords(
        output.Reserve(kRecordSize * static_cast<size_t>(pointCount)), store, 1, pointCount);
}

void WriteEndSection(OutputFile& output)
{
    output.PutText("ILDA");
    PutZeros(output, 4);
    output.PutText("End Of File     ");
    PutZeros(output, 8);
}

}  // namespace orbivane
