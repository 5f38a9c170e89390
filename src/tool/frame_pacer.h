#pragma once

#include <cstdint>
#include <optional>

#include "tool/window_port.h"

namespace orbivane {

// How long one frame of a preview stays on screen at this rate, in frames per second.
WindowPort::Clock::duration FrameTime(int16_t framesPerSecond);

// Paces the frames of a preview by the window's clock. Each frame is due one frame time
// after the one before was shown, with the rate as it is when the frame is due, so that a
// change of the rate takes effect at the next frame. A frame that is ready only after it was
// due is shown at once, and the next is timed from it: none is skipped, none hurried.
class FramePacer {
public:
    explicit FramePacer(WindowPort& window) : window_(window) { }

    // Waits until the next frame is due; the first is due at once.
    void WaitForFrame(int16_t framesPerSecond);

private:
    WindowPort& window_;
    std::optional<WindowPort::Clock::time_point> shown_;  // when the last frame was shown
};

}  // namespace orbivane
