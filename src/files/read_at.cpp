/*
 * Repeats pread until count bytes are there, the file ends or a read fails.
 */
#include "files/read_at.h"

#include <unistd.h>

#include <cerrno>

namespace orbivane {

ReadResult ReadAt(int descriptor, uint8_t* to, size_t count, int64_t offset)
{
    ReadResult result;
    while (result.length < count) {
        const ssize_t got = pread(descriptor, to + result.length, count - result.length,
            offset + static_cast<int64_t>(result.length));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            result.error = errno;
        // Zero is the file's end and leaves error at 0; bytes got before a failure stay counted.
        if (got <= 0)
            break;
        result.length += static_cast<size_t>(got);
    }
    return result;
}

}  // namespace orbivane
