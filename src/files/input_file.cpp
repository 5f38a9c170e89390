#include "files/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "files/errors.h"
#include "files/read_ahead.h"
#include "files/read_at.h"

namespace orbivane {

namespace {

std::string Reason()
{
    return std::strerror(errno);
}

}  // namespace

InputFile::InputFile(const std::string& path) : path_(path)
{
    if (path.empty())
        throw CannotOpen("cannot be opened: no file name");
    // A FIFO or a device is refused before it is opened, as an open of one may wait for ever
    // or have effects; the open itself does not wait either, and what it opened is checked
    // again in case the name changed in between.
    struct stat info { };
    if (stat(path.c_str(), &info) != 0)
        throw CannotOpen("cannot be opened: " + Reason());
    if (!S_ISREG(info.st_mode))
        throw CannotOpen("cannot be opened: not a regular file");
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        throw CannotOpen("cannot be opened: " + Reason());
    if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(descriptor);
        throw CannotOpen("cannot be opened: not a regular file");
    }
    size_ = static_cast<int64_t>(info.st_size);
    stamp_ = {static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino), size_,
        info.st_ctim.tv_sec, info.st_ctim.tv_nsec, info.st_mtim.tv_sec, info.st_mtim.tv_nsec};
    const int flags = fcntl(descriptor, F_GETFL);
    if (flags < 0 || fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        const std::string reason = Reason();
        ::close(descriptor);
        throw CannotOpen("cannot be opened: " + reason);
    }
    descriptor_ = descriptor;
    // No larger than the file: a small one costs no more memory than its bytes.
    buffer_.resize(static_cast<size_t>(std::min<int64_t>(size_, kBufferSize)));
}

InputFile::InputFile(std::vector<uint8_t> bytes, const FileStamp& stamp)
    : buffer_(std::move(bytes)), size_(static_cast<int64_t>(buffer_.size())), stamp_(stamp),
      length_(size_)
{
}

InputFile::~InputFile()
{
    ahead_.reset();  // before the file it reads is closed
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

void InputFile::ReadAheadOn()
{
    if (ahead_ || descriptor_ < 0)
        return;
    try {
        ahead_ = std::make_unique<ReadAhead>(descriptor_, kAheadPieceSize);
    } catch (const std::system_error&) {
        return;
    }
    buffer_.resize(ReadAhead::kRoom + kAheadPieceSize);
}

// The piece read ahead becomes the buffer when it begins where the buffer ends and the bytes
// asked for begin in the buffer's last kRoom bytes, which are put in front of it. A piece that
// failed is read again as a plain read, which tells the failure as without the thread.
bool InputFile::TakeAhead(int64_t offset, size_t count)
{
    const int64_t end = start_ + length_;
    const int64_t tail = end - offset;
    if (!ahead_->Started() || ahead_->Offset() != end || offset < start_ || tail < 0 ||
        tail > static_cast<int64_t>(ReadAhead::kRoom))
        return false;
    const ReadAhead::Piece piece = ahead_->Take();
    if (piece.error != 0)
        return false;
    std::vector<uint8_t>& next = ahead_->Buffer();
    const auto kept = static_cast<size_t>(tail);
    std::copy_n(
        buffer_.data() + base_ + (offset - start_), kept, next.data() + ReadAhead::kRoom - kept);
    buffer_.swap(next);
    base_ = ReadAhead::kRoom - kept;
    start_ = offset;
    length_ = tail + static_cast<int64_t>(piece.length);
    if (length_ < static_cast<int64_t>(count))
        throw EndsEarly("the file ends early, at byte " + std::to_string(offset + length_));
    if (piece.length == ahead_->PieceSize())
        ahead_->Start(start_ + length_);
    return true;
}

void InputFile::Fill(int64_t offset, size_t count, size_t readLength)
{
    if (offset < 0)
        throw EndsEarly("a read before the start of the file");
    if (descriptor_ < 0)
        throw EndsEarly("the file ends early, at byte " + std::to_string(size_));
    if (ahead_ && TakeAhead(offset, count))
        return;
    // Beyond the length the file had when it was opened, only the bytes asked for are read.
    const auto left = static_cast<size_t>(std::max<int64_t>(size_ - offset, 0));
    readLength = std::max(count, std::min(readLength, left));
    if (buffer_.size() < readLength)
        buffer_.resize(readLength);
    base_ = 0;
    start_ = offset;
    const ReadResult read = ReadAt(descriptor_, buffer_.data(), readLength, offset);
    if (read.error != 0) {
        length_ = 0;
        throw ReadError(std::string("read error: ") + std::strerror(read.error));
    }
    length_ = static_cast<int64_t>(read.length);
    if (length_ < static_cast<int64_t>(count))
        throw EndsEarly("the file ends early, at byte " + std::to_string(offset + length_));
    if (ahead_ && readLength == kBufferSize && length_ == static_cast<int64_t>(kBufferSize))
        ahead_->Start(start_ + length_);
}

}  // namespace orbivane
