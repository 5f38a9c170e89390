/*
 * Opens a regular file and refills one 1 MiB window over it. Fill sets start_ and length_ to say
 * which bytes of the file the buffer holds.
 */
#include "ilda/input_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "ilda/errors.h"

namespace orbivane {

namespace {

constexpr size_t kBufferSize = 1 << 20;

std::string Reason()
{
    return std::strerror(errno);
}

}  // namespace

InputFile::InputFile(const std::string& path) : path_(path)
{
    if (path.empty())
        throw CannotOpen("cannot be opened: no file name");
    file_ = std::fopen(path.c_str(), "rb");
    if (file_ == nullptr)
        throw CannotOpen("cannot be opened: " + Reason());
    struct stat info { };
    if (fstat(fileno(file_), &info) != 0 || !S_ISREG(info.st_mode)) {
        // A constructor that throws gets no destructor call, so the file is closed here.
        std::fclose(file_);
        throw CannotOpen("cannot be opened: not a regular file");
    }
    // buffer_ does the buffering, so stdio needs none.
    std::setvbuf(file_, nullptr, _IONBF, 0);
    buffer_.resize(kBufferSize);
}

InputFile::~InputFile()
{
    std::fclose(file_);
}

void InputFile::Fill(int64_t offset, size_t count, size_t readLength)
{
    if (offset < 0)
        throw EndsEarly("a read before the start of the file");
    if (fseeko(file_, offset, SEEK_SET) != 0)
        throw ReadError("read error: " + Reason());
    start_ = offset;
    length_ = static_cast<int64_t>(std::fread(buffer_.data(), 1, readLength, file_));
    if (std::ferror(file_)) {
        length_ = 0;
        throw ReadError("read error: " + Reason());
    }
    // Fewer bytes than readLength will do, as long as count arrived: at offset 100 with 20 of 32
    // needed bytes, the message names byte 120.
    if (length_ < static_cast<int64_t>(count))
        throw EndsEarly("the file ends early, at byte " + std::to_string(offset + length_));
}

}  // namespace orbivane
