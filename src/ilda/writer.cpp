#include "ilda/writer.h"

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
    bool clamped = false;
    if (value > 254) {
        value = 254;
        clamped = true;
    }
    if (value < 1) {
        value = 1;
        clamped = true;
    }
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
    uint8_t status = store.PointStatus[p];
    const bool clampedX = Clamp(store.ScreenX[p]);
    const bool clampedY = Clamp(store.ScreenY[p]);
    if (clampedX || clampedY)
        status = kBlanked;
    output.Put(ConvertValueSave(store.ScreenX[p]));
    output.Put(0);
    output.Put(ConvertValueSave(static_cast<int16_t>(255 - store.ScreenY[p])));
    PutZeros(output, 3);  // Y low byte, Z
    output.Put(status);
    output.Put(store.PointColor[p]);
}

void WriteEndSection(OutputFile& output)
{
    output.PutText("ILDA");
    PutZeros(output, 4);
    output.PutText("End Of File     ");
    PutZeros(output, 8);
}

}  // namespace orbivane
