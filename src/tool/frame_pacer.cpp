/*
 * Spaces preview frames by remembering when the last one was shown and waiting on the window's
 * clock for the next.
 */
#include "tool/frame_pacer.h"

#include <cassert>
#include <chrono>

#include "tool/settings.h"

namespace orbivane {

WindowPort::Clock::duration FrameTime(int16_t framesPerSecond)
{
    assert(IsFrameRate(framesPerSecond));
    return std::chrono::duration_cast<WindowPort::Clock::duration>(std::chrono::seconds(1)) /
        framesPerSecond;
}

void FramePacer::WaitForFrame(int16_t framesPerSecond)
{
    const WindowPort::Clock::time_point now = window_.Now();
    if (shown_) {
        const WindowPort::Clock::time_point due = *shown_ + FrameTime(framesPerSecond);
        if (due > now) {
            window_.WaitUntil(due);
            // Keeps the due time, not the time the wait ended, so late wake-ups do not add up: at
            // 25 frames per second the due times stay 40 ms apart.
            shown_ = due;
            return;
        }
    }
    shown_ = now;
}

}  // namespace orbivane
