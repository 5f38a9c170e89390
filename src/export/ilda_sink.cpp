/*
 * Writes palettes, frames and the end as sections into one output, in call order.
 */
#include "export/ilda_sink.h"

#include "ilda/writer.h"

namespace orbivane {

void IldaSink::Palette(const orbivane::Palette& palette)
{
    WritePaletteSection(output_, palette);
}

void IldaSink::Frame(const TurnedView& frame)
{
    const int16_t pointCount = frame.store.PointCount;
    // full is null except at full resolution, so turned may be read only in the else branch.
    if (frame.full == nullptr)
        WriteFrameSection(output_, frame.store, pointCount, frame.index, frame.total);
    else
        WriteFullFrameSection(
            output_, frame.store, frame.full->turned, pointCount, frame.index, frame.total);
}

void IldaSink::End()
{
    WriteEndSection(output_);
}

}  // namespace orbivane
