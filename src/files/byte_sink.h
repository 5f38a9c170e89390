#pragma once

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

namespace orbivane {

// Where the writer puts its bytes: a buffer that is filled in place and, when full, made
// room in by the kind of sink: a file writes it out, a memory sink grows.
class ByteSink {
public:
    ByteSink(const ByteSink&) = delete;
    ByteSink& operator=(const ByteSink&) = delete;

    void Put(uint8_t byte)
    {
        if (used_ == buffer_.size())
            MakeRoom(1);
        buffer_[used_++] = byte;
    }

    // Room for count bytes behind what is written, to be filled at once; count is at most
    // kMaxReserve. Where a file makes room, its bytes are written out before the room.
    uint8_t* Reserve(size_t count)
    {
        assert(count <= kMaxReserve);
        if (used_ + count > buffer_.size())
            MakeRoom(count);
        uint8_t* room = buffer_.data() + used_;
        used_ += count;
        return room;
    }

    void PutText(std::string_view text)
    {
        for (char c : text)
            Put(static_cast<uint8_t>(c));
    }

    // The bytes as Put puts them one by one, in whole runs.
    void PutBytes(std::span<const uint8_t> bytes)
    {
        while (!bytes.empty()) {
            if (used_ == buffer_.size())
                MakeRoom(1);
            const size_t run = std::min(bytes.size(), buffer_.size() - used_);
            std::memcpy(buffer_.data() + used_, bytes.data(), run);
            used_ += run;
            bytes = bytes.subspan(run);
        }
    }

    static constexpr size_t kMaxReserve = 1 << 20;

protected:
    ByteSink() = default;
    ~ByteSink() = default;

    // Makes room for at least count more bytes behind those put so far.
    virtual void MakeRoom(size_t count) = 0;

    std::vector<uint8_t> buffer_;
    size_t used_ = 0;
};

}  // namespace orbivane
