#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "export/frame_sink.h"
#include "idn/laser_stream.h"

namespace orbivane {

// An export's frames played on a laser, one each frame time: the first at once, each next
// one frame time after the one before was due, and the last held for its time. A frame is
// what its view shows, as the window's laser output sends it; palettes are in the colours of
// the points already. Several exports may be played through one sink, one after the other,
// in step. The first frame of more points than units put together is told, and sent all
// the same.
class LaserSink : public FrameSink {
public:
    using Tell = std::function<void(const std::string&)>;
    LaserSink(idn::LaserStream& stream, int framesPerSecond, Tell tell);

    void Palette(const orbivane::Palette&) override { }
    // Throws RunTimeFailure when the stream fails, before the frame or while it stands.
    void Frame(const TurnedView& frame) override;
    // Waits out the last frame's time.
    void End() override;

private:
    void WaitUntilDue();

    using Clock = std::chrono::steady_clock;
    idn::LaserStream& stream_;
    Clock::duration frameTime_;
    Clock::time_point due_ {};
    std::vector<idn::LaserSample> samples_;
    Tell tell_;
    bool toldTooLarge_ = false;
};

}  // namespace orbivane
