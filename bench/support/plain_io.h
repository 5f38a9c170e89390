#pragma once

#include <cstdint>
#include <string>

namespace orbivane::bench {

// The yardsticks: what the machine does with the same bytes and no work on them.

// Reads the whole file through a buffer of bufferSize bytes with fread and returns the sum
// of its bytes, so that the reading cannot be left out. Throws std::runtime_error.
uint64_t PlainRead(const std::string& path, size_t bufferSize);

// Writes size bytes of a varied pattern through a buffer of bufferSize bytes with write(),
// then fsyncs when asked, and closes. Throws std::runtime_error.
void PlainWrite(const std::string& path, uint64_t size, size_t bufferSize, bool sync);

// Flushes a written file to the disk, the way an export's commit does.
void SyncFile(const std::string& path);

}  // namespace orbivane::bench
