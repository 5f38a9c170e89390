#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "files/read_at.h"

namespace orbivane {

// The next piece of a file, read on a thread of its own while the caller works on the piece
// before it. One piece is read at a time; the caller may take its buffer in exchange for one
// of the same size, in front of whose data kRoom bytes stay free.
class ReadAhead {
public:
    static constexpr size_t kRoom = 64 << 10;

    using Piece = ReadResult;

    // Pieces of pieceSize bytes of the open descriptor, which must outlive this. Throws
    // std::system_error when no thread can be started.
    ReadAhead(int descriptor, size_t pieceSize);
    // Waits for a read that is under way.
    ~ReadAhead();
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // Begins reading the piece at offset, once a read under way has ended.
    void Start(int64_t offset);

    size_t PieceSize() const { return pieceSize_; }

    // Whether a piece was begun and not taken, and at which offset.
    bool Started() const { return started_; }
    int64_t Offset() const { return offset_; }

    // Waits for the piece begun last: its bytes are in Buffer() from kRoom on.
    Piece Take();

    // kRoom + pieceSize bytes; only while no read is under way.
    std::vector<uint8_t>& Buffer() { return buffer_; }

private:
    static std::thread ThreadWithStopsHeld(std::function<void()> run);
    void Run();
    void WaitForRead(std::unique_lock<std::mutex>& lock);

    const int descriptor_;
    const size_t pieceSize_;
    std::vector<uint8_t> buffer_;
    bool started_ = false;  // the caller's alone
    int64_t offset_ = 0;  // the caller's alone
    std::mutex mutex_;
    std::condition_variable changed_;
    bool asked_ = false;  // guarded by mutex_, as are the rest
    bool reading_ = false;
    bool stopping_ = false;
    int64_t askedOffset_ = 0;
    Piece piece_ {0, 0};
    std::thread thread_;  // last, so that it starts when the rest is there
};

}  // namespace orbivane
