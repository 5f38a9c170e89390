#pragma once

// The colour table (format 3): N records of 3 bytes, red, green and blue, that give each of
// the N points of the indexed frame after it its own colour. The two make one frame of true
// colour, which reads, shows and is written as a frame of format 4 (or 5, for a 2D frame)
// with the same points would be.

#include <cstdint>
#include <string>

#include "files/input_file.h"
#include "ilda/file_sections.h"
#include "ilda/frame_store.h"

namespace orbivane {

// The true-colour format of an indexed frame's records: 4 for 0, 5 for 1.
uint8_t TrueColourCodeOf(uint8_t indexedCode);

// The colours of the table whose header is at `table`, as points 1 to store.PointCount of
// the indexed frame after it: the frame in the store becomes one of true colour.
void StoreTableColours(InputFile& input, int64_t table, FrameStore& store);

// count records of an indexed frame of indexedCode, from `records` on, as the records of its
// true-colour format, into `out`: the same coordinates and status, and the colours of the
// table from `colours` on (3 bytes each) in place of the indices.
void WriteTrueColourRecords(uint8_t indexedCode, const uint8_t* records, const uint8_t* colours,
    size_t count, uint8_t* out);

// Why a colour table colours no frame, told of the table at place ("after frame 2").
std::string TableFaultText(const Section& table, const std::string& place);

}  // namespace orbivane
