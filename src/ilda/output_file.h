#pragma once

#include <cassert>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orbivane {

// An output file that appears under its name only when it is complete. The bytes go to a
// temporary file beside the chosen one; Commit() flushes, closes and moves it over the
// name. Destroying an uncommitted file removes the temporary, so a failed or interrupted
// export leaves the folder as it was and an existing file untouched. An existing file is
// replaced only once the new bytes are on the disk, so that not even a power cut costs the
// user both; a new file does not wait for the disk.
class OutputFile {
public:
    // Throws CannotOpen when no temporary file can be made in the target's folder.
    explicit OutputFile(const std::string& path);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void Put(uint8_t byte)
    {
        if (used_ == buffer_.size())
            Flush();
        buffer_[used_++] = byte;
    }

    // Room for count bytes behind what is written, to be filled at once; count is at most
    // kMaxReserve.
    uint8_t* Reserve(size_t count)
    {
        assert(count <= kMaxReserve);
        if (used_ + count > buffer_.size())
            Flush();
        uint8_t* room = buffer_.data() + used_;
        used_ += count;
        return room;
    }

    void PutText(std::string_view text)
    {
        for (char c : text)
            Put(static_cast<uint8_t>(c));
    }

    static constexpr size_t kMaxReserve = 1 << 20;

    // Throws WriteError; the temporary is removed and the target left as it was.
    void Commit();

private:
    void Flush();
    void Discard() noexcept;

    std::string path_;
    std::string temporaryPath_;
    int descriptor_ = -1;
    std::vector<uint8_t> buffer_;
    size_t used_ = 0;
};

}  // namespace orbivane
