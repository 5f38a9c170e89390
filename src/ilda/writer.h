#pragma once

#include <cstdint>

#include "ilda/frame_store.h"
#include "ilda/output_file.h"

namespace orbivane {

// The 32-byte header of a format 0 section, company "Orbivane", frame number index - 1.
void WriteFrameHeader(
    OutputFile& output, int16_t pointCount, int32_t frameIndex, int32_t frameTotal);

// Clamps ScreenX[p] and ScreenY[p] into 1..254 in place and writes the 8-byte record of
// point p; a clamped point is written with status 64 alone.
void WritePoint(OutputFile& output, FrameStore& store, int32_t p);

// A whole frame: its header and the records of points 1 to pointCount.
void WriteFrameSection(OutputFile& output, FrameStore& store, int16_t pointCount,
    int32_t frameIndex, int32_t frameTotal);

// The 32-byte section that ends every output file.
void WriteEndSection(OutputFile& output);

}  // namespace orbivane
