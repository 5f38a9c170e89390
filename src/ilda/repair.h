#pragma once

// A copy of an ILDA file that keeps the rules of the format and holds the same frames and
// palettes, in order, with every point's coordinates, blanking and colour as they are: only
// what the format fixes around them is mended. The file is read twice, first its headers
// alone, and streamed, so that the memory needed does not grow with it.

#include <cstdint>
#include <string>
#include <vector>

#include "files/byte_sink.h"
#include "files/input_file.h"

namespace orbivane {

// What the first pass found: where the frames end and what the copy leaves out.
struct RepairPlan {
    bool signedFile = true;  // whether the file begins with "ILDA"
    int32_t frames = 0;
    int64_t end = 1;  // where the frames end: the end section, or what the copy leaves out
    bool endSection = false;  // whether a header of 0 records stands at end
    // A section cut short by the end of the file, left out: what it was, and its bytes.
    std::string cut;
    int64_t cutBytes = 0;
    uint64_t outputSize = 0;
};

// What was mended, kind by kind.
struct Mends {
    bool endSectionAdded = false;
    int64_t tablesJoined = 0;  // frames written as one with the colour table before them
    int64_t bytesLeftOut = 0;  // after the end section, or from a header without the signature
    bool leftOutFromHeader = false;  // those bytes begin at a header without the signature
    int64_t signatures = 0;  // headers given "ILDA"
    int64_t framesNumbered = 0;
    int64_t totalsWritten = 0;
    int64_t lastPointsMarked = 0;  // frames whose last point lacked the last-point bit
    int64_t earlyMarksCleared = 0;  // points before a frame's last that had it
    int64_t reservedZeroed = 0;  // headers whose reserved bytes were not 0
    int64_t nameBytes = 0;  // name and company bytes turned into spaces
    int64_t paletteTotals = 0;  // palettes whose frame-total bytes were not 0
    std::string cut;  // the section cut short, left out
    int64_t cutBytes = 0;
    int64_t coloursKept = 0;  // colour indices past their palette, kept as they are
    int64_t smallPalettes = 0;  // palettes of 1 colour, kept

    // One line for each kind, with its count; nothing for a file that conforms.
    std::vector<std::string> Lines() const;
};

// The first pass: the headers and every palette. Throws what the tool refuses to read, as the
// load tells it: BadSection for a format code the tool does not read, a palette of more than
// 256 colours or a colour table that colours no frame, Overflow for a point count of 32768 or
// more or more than 32767 frames, IndexOutOfRange for a frame of more than 32000 points,
// EndsEarly for a file without a frame; ReadError.
RepairPlan PlanRepair(InputFile& input);

// The second pass: the mended copy into output. Throws ReadError, EndsEarly where the file
// shrank since the plan, and what output throws.
Mends WriteRepair(InputFile& input, const RepairPlan& plan, ByteSink& output);

}  // namespace orbivane
