#pragma once

// Whether an ILDA file keeps the rules of the format that players and projectors rely on. The
// file is read section by section through the buffered input, so that the memory needed does
// not grow with the file.

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "files/input_file.h"

namespace orbivane {

// The rules of the format that a file can break.
enum class Rule : uint8_t {
    kSignature,  // a header without "ILDA"
    kFormatCode,  // a section of a code other than 0, 1, 2, 4 and 5
    kCutShort,  // a section that the end of the file cuts
    kLastPointMissing,  // a frame's last point without the last-point bit
    kLastPointEarly,  // the bit on a point before the last
    kColourPastPalette,
    kTooManyPoints,  // more than the 32000 the tool reads
    kPointCountTooLarge,  // 32768 or more
    kTooManyFrames,  // more than 32767
    kNoFrame,
    kPaletteTooLarge,  // more than 256 colours
    kNoEndSection,
    kBytesAfterEnd,
    kReservedBytes,  // header bytes 4 to 6
    kLastHeaderByte,  // header byte 31
    kNameBytes,  // neither printable ASCII nor 0
    kPaletteTooSmall,  // fewer than 2 colours
    kPaletteTotal,  // a palette's frame-total bytes
    kFrameNumber,
    kFrameTotal,
    kColourTable,  // a frame's colours in a colour table (format 3) before it
    kColourTableCount,  // a colour table of another count than the frame after it
    kColourTableAlone,  // a colour table that no indexed frame follows
};

// What breaking a rule costs: an error makes players and projectors refuse or garble the
// file (or the tool refuse it); a warning is a writer's slip that they pass over.
enum class Kind : uint8_t { kError, kWarning };

Kind KindOf(Rule rule);

// A rule the file breaks, in one section or in the file as a whole.
struct Finding {
    Rule rule;
    // The frame, counted from 1 as the frame counter does, palettes not counted, or the
    // palette, counted from 1 among the palettes; both 0 where the finding is about the file.
    int64_t frame = 0;
    int64_t palette = 0;
    std::string what;  // told of that one section
    int64_t count = 1;  // how many points or bytes of the section break it
    int64_t value = 0;  // the number it is about, where there is one (a total, a count)
};

// Walks the whole input from its first section to the end of its frames and hands each
// finding to onFinding, in the order of the file, but for differing frame totals, which are
// known only at its end and come last, and only where the walk reached the end of the frames.
// Returns the number of findings. Throws ReadError, and EndsEarly when the file shrinks while
// it is read. Where stop is given and set, the walk ends at the next section, its findings
// then incomplete.
int64_t CheckConformance(InputFile& input, const std::function<void(const Finding&)>& onFinding,
    const std::atomic<bool>* stop = nullptr);

}  // namespace orbivane
