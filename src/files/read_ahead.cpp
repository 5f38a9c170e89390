/*
 * Hands pieces of a file from a reader thread to the caller through one buffer. Start posts an
 * offset, Run reads there with the mutex released, and Take waits for the result. The flags kept
 * under the mutex tell whose turn the buffer is.
 */
#include "files/read_ahead.h"

#include <utility>

#include "files/stop_signals.h"

namespace orbivane {

ReadAhead::ReadAhead(int descriptor, size_t pieceSize)
    : descriptor_(descriptor), pieceSize_(pieceSize), buffer_(kRoom + pieceSize),
      thread_(ThreadWithStopsHeld([this] { Run(); }))
{
}

// The thread starts with the stop signals held, and keeps them so: a stop is taken on the
// thread that reads the file, as without this one.
std::thread ReadAhead::ThreadWithStopsHeld(std::function<void()> run)
{
    const StopSignalsHeld held;
    return std::thread(std::move(run));
}

ReadAhead::~ReadAhead()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void ReadAhead::WaitForRead(std::unique_lock<std::mutex>& lock)
{
    // Both flags are needed: asked_ covers the time before the thread wakes and sets reading_.
    changed_.wait(lock, [this] { return !asked_ && !reading_; });
}

void ReadAhead::Start(int64_t offset)
{
    {
        std::unique_lock lock(mutex_);
        WaitForRead(lock);
        asked_ = true;
        askedOffset_ = offset;
    }
    changed_.notify_all();
    started_ = true;
    offset_ = offset;
}

ReadAhead::Piece ReadAhead::Take()
{
    std::unique_lock lock(mutex_);
    WaitForRead(lock);
    started_ = false;
    return piece_;
}

void ReadAhead::Run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || asked_; });
        // Tested before asked_, so a piece asked for but not begun is dropped at the end.
        if (stopping_)
            return;
        asked_ = false;
        reading_ = true;
        const int64_t offset = askedOffset_;
        // The destructor can set stopping_ during a long read; reading_ still marks the buffer as
        // in use.
        lock.unlock();
        const Piece piece = ReadAt(descriptor_, buffer_.data() + kRoom, pieceSize_, offset);
        lock.lock();
        piece_ = piece;
        reading_ = false;
        changed_.notify_all();
    }
}

}  // namespace orbivane
