#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orbivane {

class ReadAhead;

// What tells one state of a file from another: the file, its length and its times of
// change, as the system keeps them.
struct FileStamp {
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = -1;
    int64_t changedSeconds = 0;
    int64_t changedNanoseconds = 0;
    int64_t modifiedSeconds = 0;
    int64_t modifiedNanoseconds = 0;

    bool operator==(const FileStamp&) const = default;
};

// An input file read at absolute byte positions counted from 1, through a large buffer so
// that a walk costs one system call per megabyte, not one per byte. Never creates a file.
class InputFile {
public:
    // Throws CannotOpen when the path names no readable regular file.
    explicit InputFile(const std::string& path);
    // Bytes made in memory read as a file would be, stamped as the file they were made from.
    InputFile(std::vector<uint8_t> bytes, const FileStamp& stamp);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // The file's length in bytes when it was opened.
    int64_t Size() const { return size_; }

    // The file as it was when it was opened.
    const FileStamp& Stamp() const { return stamp_; }

    // Throws EndsEarly when the file holds no byte there, ReadError when reading fails.
    uint8_t ByteAt(int64_t position) { return *RunAt(position, 1).data; }

    struct Run {
        const uint8_t* data;
        size_t size;
    };

    // As many bytes from position on as the buffer holds, at least count of them.
    Run RunAt(int64_t position, size_t count) { return At(position, count, kBufferSize); }

    // The count bytes from position on, for a look far ahead: when they are not buffered,
    // only they are read.
    const uint8_t* PeekAt(int64_t position, size_t count)
    {
        return At(position, count, count).data;
    }

    // The same, reading up to readLength bytes when they are not buffered, for a look far
    // ahead that the next one will follow closely.
    const uint8_t* PeekAt(int64_t position, size_t count, size_t readLength)
    {
        return At(position, count, std::max(count, readLength)).data;
    }

    // From now on the megabyte behind the buffer is read on a thread of its own while the
    // buffer is used, for a walk through the whole file. What is read, and how a read fails,
    // stays the same. Without a thread to be had, the file is read as before.
    void ReadAheadOn();

private:
    static constexpr size_t kBufferSize = 1 << 20;
    // Larger, so that the thread that reads ahead is woken less often.
    static constexpr size_t kAheadPieceSize = 4 << 20;

    Run At(int64_t position, size_t count, size_t readLength)
    {
        const int64_t offset = position - 1;
        if (offset < start_ || offset + static_cast<int64_t>(count) > start_ + length_)
            Fill(offset, count, readLength);
        return {buffer_.data() + base_ + (offset - start_),
            static_cast<size_t>(start_ + length_ - offset)};
    }

    void Fill(int64_t offset, size_t count, size_t readLength);
    bool TakeAhead(int64_t offset, size_t count);

    std::string path_;
    int descriptor_ = -1;
    std::vector<uint8_t> buffer_;
    int64_t size_ = 0;
    FileStamp stamp_;
    size_t base_ = 0;  // where in buffer_ the byte at start_ is
    int64_t start_ = 0;
    int64_t length_ = 0;
    std::unique_ptr<ReadAhead> ahead_;
};

}  // namespace orbivane
