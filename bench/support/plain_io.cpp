/*
 * Reads, writes and flushes files with as little work as possible, to give times that other file
 * work can be compared with. The three functions stand alone and share only Fail, which turns
 * errno into an exception. Both PlainRead and PlainWrite move the data in pieces of at most
 * bufferSize bytes.
 */
#include "support/plain_io.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

namespace orbivane::bench {

namespace {

[[noreturn]] void Fail(const std::string& what, const std::string& path)
{
    throw std::runtime_error("cannot " + what + " " + path + ": " + std::strerror(errno));
}

struct FileCloser {
    // unique_ptr calls this only for a non-null pointer, so a failed fopen never reaches fclose.
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

uint64_t PlainRead(const std::string& path, size_t bufferSize)
{
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file)
        Fail("open", path);
    // Turns off stdio's own buffer, leaving the caller's as the only one; this has to precede the
    // first read.
    std::setvbuf(file.get(), nullptr, _IONBF, 0);
    std::vector<uint8_t> buffer(bufferSize);
    uint64_t sum = 0;
    size_t got = 0;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), file.get())) > 0) {
        for (size_t i = 0; i < got; ++i)
            sum += buffer[i];
    }
    // fread returns 0 at the end of the file and on an error alike, and only ferror tells them
    // apart.
    if (std::ferror(file.get()))
        Fail("read", path);
    return sum;
}

// bufferSize must be above 0, since each round takes at most that much off left. A size of 10 with
// a buffer of 4 goes out as 4, 4 and 2 bytes.
void PlainWrite(const std::string& path, uint64_t size, size_t bufferSize, bool sync)
{
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (descriptor < 0)
        Fail("create", path);
    std::vector<uint8_t> buffer(bufferSize);
    uint64_t left = size;
    // Runs on across the pieces and wraps from 255 to 0.
    uint8_t value = 0;
    while (left > 0) {
        const size_t chunk = left < buffer.size() ? static_cast<size_t>(left) : buffer.size();
        // Filling the buffer afresh stands for producing the bytes; it costs next to nothing.
        for (size_t i = 0; i < chunk; ++i)
            buffer[i] = value++;
        size_t done = 0;
        while (done < chunk) {
            const ssize_t wrote = ::write(descriptor, buffer.data() + done, chunk - done);
            if (wrote < 0 && errno == EINTR)
                continue;
            if (wrote <= 0) {
                ::close(descriptor);
                Fail("write", path);
            }
            done += static_cast<size_t>(wrote);
        }
        left -= chunk;
    }
    if (sync && ::fsync(descriptor) != 0) {
        ::close(descriptor);
        Fail("sync", path);
    }
    if (::close(descriptor) != 0)
        Fail("close", path);
}

void SyncFile(const std::string& path)
{
    // Read access is enough here, as fsync flushes the file's data whichever descriptor wrote it.
    const int descriptor = ::open(path.c_str(), O_RDONLY);
    if (descriptor < 0)
        Fail("open", path);
    const bool synced = ::fsync(descriptor) == 0;
    ::close(descriptor);
    if (!synced)
        Fail("sync", path);
}

}  // namespace orbivane::bench
