#pragma once

// Whether an ILDA file keeps the rules of the format that players and projectors rely on. The
// file is read section by section through the buffered input, so that the memory needed does
// not grow with the file.

#include <cstdint>
#include <functional>
#include <string>

#include "files/input_file.h"

namespace orbivane {

// A rule the file breaks. frame counts the frames from 1 as the frame counter does, palettes
// not counted; 0 where the finding is about the file as a whole.
struct Finding {
    int64_t frame = 0;
    std::string what;
};

// Walks the whole input from its first section to its end section and hands each finding to
// onFinding, in the order of the file, but for differing frame totals, which are known only
// at its end and come last, and only where the walk reached the end of the file. Returns the number
// of findings. Throws ReadError, and EndsEarly when the file shrinks while it is read.
int64_t CheckConformance(InputFile& input, const std::function<void(const Finding&)>& onFinding);

}  // namespace orbivane
