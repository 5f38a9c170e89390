/*
 * Decides whether a walk over the sections stops at a position: at the end of the input, at a
 * missing signature in a signed file, or at a header of 0 records.
 */
#include "ilda/frames_in_file.h"

#include <cstring>

#include "ilda/layout.h"

namespace orbivane {

bool EndsFrames(InputFile& input, int64_t position, bool signedFile)
{
    // Positions count from 1: in a 32-byte file, position 33 leaves 0.
    const int64_t left = input.Size() - (position - 1);
    if (left <= 0)
        return true;
    constexpr size_t kSignatureSize = 4;
    if (signedFile &&
        (left < static_cast<int64_t>(kSignatureSize) ||
            std::memcmp(input.PeekAt(position + static_cast<int64_t>(layout::kSignature),
                            kSignatureSize),
                "ILDA", kSignatureSize) != 0))
        return true;
    if (left < static_cast<int64_t>(layout::kHeaderSize))
        return false;
    const uint8_t* count = input.PeekAt(position + static_cast<int64_t>(layout::kPointCount), 2);
    return count[0] == 0 && count[1] == 0;
}

}  // namespace orbivane
