#include "ilda/writer.h"

#include <algorithm>

#include "ilda/codec.h"
#include "ilda/numbers.h"

namespace orbivane {

namespace {

constexpr uint8_t kBlanked = 64;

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
    const bool clampedX = Clamp(store.ScreenX[p]);
    const bool clampedY = Clamp(store.ScreenY[p]);
    const uint8_t x = ConvertValueSave(store.ScreenX[p]);
    const uint8_t y = ConvertValueSave(static_cast<int16_t>(255 - store.ScreenY[p]));
    uint8_t* record = output.Reserve(8);
    record[0] = x;
    record[1] = 0;
    record[2] = y;
    record[3] = 0;  // Y low byte
    record[4] = 0;  // Z
    record[5] = 0;
    record[6] = clampedX || clampedY ? kBlanked : store.PointStatus[p];
    record[7] = store.PointColor[p];
}

void WriteFrameSection(OutputFile& output, FrameStore& store, int16_t pointCount,
                       int32_t frameIndex, int32_t frameTotal)
{
    WriteFrameHeader(output, pointCount, frameIndex, frameTotal);
    for (int32_t p = 1; p <= pointCount; ++p)
        WritePoint(output, store, p);
}

void WriteEndSection(OutputFile& output)
{
    output.PutText("ILDA");
    PutZeros(output, 4);
    output.PutText("End Of File     ");
    PutZeros(output, 8);
}

}  // namespace orbivane
