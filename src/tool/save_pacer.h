#pragma once

#include <optional>

#include "tool/window_port.h"

namespace orbivane {

// What an export does with the window before a frame: pump its events, and show the frame
// (its number, its progress and its view).
struct SaveLook {
    bool pump = false;
    bool show = false;
};

// Paces an export's looks at the window by the window's clock, so that the window costs the
// export next to nothing: a frame is shown once a refresh of the window has passed since the
// last one shown, and the last frame always, so that the window ends on it; events are pumped
// as often, and at least every kLongestWithoutPump, so that a Stop acts at once. The first
// frame is both shown and pumped for. A window whose refresh takes no time is looked at for
// every frame.
class SavePacer {
public:
    static constexpr WindowPort::Clock::duration kLongestWithoutPump =
        std::chrono::milliseconds(10);

    explicit SavePacer(WindowPort& window);

    SaveLook Next(bool last);

private:
    WindowPort& window_;
    WindowPort::Clock::duration refresh_;
    WindowPort::Clock::duration pumpInterval_;
    std::optional<WindowPort::Clock::time_point> shown_;
    std::optional<WindowPort::Clock::time_point> pumped_;
};

}  // namespace orbivane
