#pragma once

#include <cstddef>
#include <cstdint>

namespace orbivane {

// What a read at a position brought: fewer bytes than asked only at the end of the file or
// on a failure, whose errno is then kept.
struct ReadResult {
    size_t length = 0;
    int error = 0;
};

// Reads count bytes at offset of the open file into `to`, one system call for each piece the
// system gives, without moving the file's position.
ReadResult ReadAt(int descriptor, uint8_t* to, size_t count, int64_t offset);

}  // namespace orbivane
