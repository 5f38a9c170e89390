#pragma once

#include <cstdint>
#include <span>

#include "files/byte_sink.h"
#include "ilda/frame_store.h"

namespace orbivane {

// The format code of the section that writes the frame in the store: an indexed frame is
// written as format 0, a true-colour one as format 4.
uint8_t OutputFormatOf(const FrameStore& store);

// The 32-byte header of a frame section of format code 0, 4 or 5, company "Orbivane", frame
// number index - 1.
void WriteFrameHeader(ByteSink& output, uint8_t formatCode, int16_t pointCount, int32_t frameIndex,
    int32_t frameTotal);

// Every record is written with the last-point bit (128) of its status set on the frame's last
// point and clear on every other; the other bits are the point's own, or the blanking bit
// (64) alone where the point was clamped.

// Clamps ScreenX[p] and ScreenY[p] into 1..254 in place and writes the record of point p of a
// frame of pointCount points in the layout of format code 0 (8 bytes) or 4 (10 bytes, with
// the point's red, green and blue); a clamped point is blanked.
void WritePoint(
    ByteSink& output, FrameStore& store, uint8_t formatCode, int32_t p, int16_t pointCount);

// A whole frame in the format of OutputFormatOf: its header and the records of points 1 to
// pointCount.
void WriteFrameSection(ByteSink& output, FrameStore& store, int16_t pointCount, int32_t frameIndex,
    int32_t frameTotal);

// A frame's points turned at full resolution, numbered from 1 as in the store: the 16-bit
// coordinates to write, and 1 in clamped where x or y was held at a 16-bit end. Made once
// per export and filled for each frame.
struct TurnedFrame {
    FrameStore::Points<int16_t> x {};
    FrameStore::Points<int16_t> y {};
    FrameStore::Points<int16_t> z {};
    FrameStore::Points<uint8_t> clamped {};
};

// A whole frame at full resolution, in the format of OutputFormatOf: the header of
// WriteFrameHeader and the records of points 1 to pointCount, each with the turned X, Y and
// Z as 16-bit signed numbers, the store's status (blanked where a point was clamped) and
// colours.
void WriteFullFrameSection(ByteSink& output, const FrameStore& store, const TurnedFrame& turned,
    int16_t pointCount, int32_t frameIndex, int32_t frameTotal);

// A point made for a 2D true-colour frame rather than read: its 16-bit coordinates, and
// whether it is blanked, else lit in its colour.
struct DrawnPoint {
    int16_t x = 0;
    int16_t y = 0;
    bool blanked = true;
    Rgb colour;
};

// The section of format 5 that holds points as frame 1 of 1: each record with the point's
// coordinates and colour, its status the blanking bit (64) where it is blanked and the
// last-point bit on the last point alone.
void WriteDrawnFrameSection(ByteSink& output, std::span<const DrawnPoint> points);

// A palette section of the palette's colours, company "Orbivane", palette number 0. It is no
// frame: it counts towards no frame number and no total.
void WritePaletteSection(ByteSink& output, const Palette& palette);

// The 32-byte section that ends every output file.
void WriteEndSection(ByteSink& output);

}  // namespace orbivane
