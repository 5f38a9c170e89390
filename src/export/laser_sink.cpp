#include "export/laser_sink.h"

#include <algorithm>
#include <thread>

#include "files/errors.h"
#include "tool/laser_frame.h"
#include "tool/laser_notes.h"

namespace orbivane {

namespace {

// How long a wait sleeps at a time, so that a unit gone is told soon.
constexpr std::chrono::milliseconds kLongestSleep {10};

}  // namespace

LaserSink::LaserSink(idn::LaserStream& stream, int framesPerSecond, Tell tell)
    : stream_(stream),
      frameTime_(std::chrono::duration_cast<Clock::duration>(
          std::chrono::duration<double>(1.0 / std::max(framesPerSecond, 1)))),
      tell_(std::move(tell))
{
}

void LaserSink::Frame(const TurnedView& frame)
{
    WaitUntilDue();
    LaserFrameOf(frame.view, samples_);
    if (!toldTooLarge_) {
        if (const auto note = TooLargeNote("frame " + std::to_string(frame.index), samples_.size())) {
            tell_(*note);
            toldTooLarge_ = true;
        }
    }
    const Clock::time_point now = Clock::now();
    try {
        stream_.Show(samples_);
    } catch (const idn::NetworkError& error) {
        throw RunTimeFailure(error.what());
    }
    // Each frame is due a frame time after the one before was; one a frame time late or more
    // is not made up for, the next coming a whole frame time after it.
    due_ = (now - due_ < frameTime_ ? due_ : now) + frameTime_;
}

void LaserSink::End()
{
    WaitUntilDue();
}

void LaserSink::WaitUntilDue()
{
    for (Clock::time_point now = Clock::now(); now < due_; now = Clock::now()) {
        if (const auto failure = stream_.Failure())
            throw RunTimeFailure(*failure);
        std::this_thread::sleep_for(std::min<Clock::duration>(due_ - now, kLongestSleep));
    }
    if (const auto failure = stream_.Failure())
        throw RunTimeFailure(*failure);
}

}  // namespace orbivane
