#include "ilda/writer.h"

#include <algorithm>
#include <array>

#include "ilda/codec.h"
#include "ilda/numbers.h"

namespace orbivane {

namespace {

constexpr uint8_t kBlanked = 64;
constexpr size_t kRecordSize = 8;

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

// Pulls value into 1..254; returns whether it had to.
bool Clamp(int16_t& value)
{
    const int16_t inside = std::clamp<int16_t>(value, 1, 254);
    const bool clamped = inside != value;
    value = inside;
    return clamped;
}

// ConvertValueSave of every value that clamping leaves, 1 to 254, looked up: an export
// converts long runs of unpredictable values.
constexpr auto kSavedHighByte = [] {
    std::array<uint8_t, 256> bytes {};
    for (int16_t value = 1; value <= 254; ++value)
        bytes[static_cast<size_t>(value)] = ConvertValueSave(value);
    return bytes;
}();

// The record of point p, clamped into the square; a clamped point is blanked.
void WriteRecord(uint8_t* record, FrameStore& store, int32_t p)
{
    int16_t x = store.ScreenX[p];
    int16_t y = store.ScreenY[p];
    const bool clampedX = Clamp(x);
    const bool clampedY = Clamp(y);
    store.ScreenX[p] = x;
    store.ScreenY[p] = y;
    // A mask rather than a branch: whether a point is clamped is rarely predictable.
    const auto keep = static_cast<uint8_t>(-static_cast<int>(!(clampedX | clampedY)));
    const auto status = static_cast<uint8_t>((store.PointStatus[p] & keep) | (kBlanked & ~keep));
    const uint8_t color = store.PointColor[p];
    record[0] = kSavedHighByte[static_cast<size_t>(x)];
    record[1] = 0;
    record[2] = kSavedHighByte[static_cast<size_t>(255 - y)];
    record[3] = 0;  // Y low byte
    record[4] = 0;  // Z
    record[5] = 0;
    record[6] = status;
    record[7] = color;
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
    WriteRecord(output.Reserve(kRecordSize), store, p);
}

void WriteFrameSection(OutputFile& output, FrameStore& store, int16_t pointCount,
    int32_t frameIndex, int32_t frameTotal)
{
    CheckPointIndex(pointCount);
    WriteFrameHeader(output, pointCount, frameIndex, frameTotal);
    uint8_t* record = output.Reserve(kRecordSize * static_cast<size_t>(pointCount));
    for (int32_t p = 1; p <= pointCount; ++p, record += kRecordSize)
        WriteRecord(record, store, p);
}

void WriteEndSection(OutputFile& output)
{
    output.PutText("ILDA");
    PutZeros(output, 4);
    output.PutText("End Of File     ");
    PutZeros(output, 8);
}

}  // namespace orbivane
