#pragma once

#include <algorithm>
#include <cstdint>
#include <span>

#include "files/byte_sink.h"

namespace orbivane {

// A sink that holds all its bytes in memory, for a section made on one thread and written
// out on another.
class MemorySink final : public ByteSink {
public:
    MemorySink() = default;

    std::span<const uint8_t> Bytes() const { return std::span(buffer_).first(used_); }
    size_t Size() const { return used_; }
    void Clear() { used_ = 0; }

private:
    void MakeRoom(size_t count) override
    {
        buffer_.resize(std::max(2 * buffer_.size(), used_ + count));
    }
};

}  // namespace orbivane
