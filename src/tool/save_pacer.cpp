/*
 * Next keeps separate times for showing and pumping, each restarted only when its own action falls
 * due: with a 16 ms refresh, pumping is due after 10 ms, showing after 16.
 */
#include "tool/save_pacer.h"

#include <algorithm>

namespace orbivane {

SavePacer::SavePacer(WindowPort& window)
    : window_(window), refresh_(window.RefreshInterval()),
      pumpInterval_(std::min(refresh_, kLongestWithoutPump))
{
}

SaveLook SavePacer::Next(bool last)
{
    const WindowPort::Clock::time_point now = window_.Now();
    SaveLook look;
    if (!shown_ || last || now - *shown_ >= refresh_) {
        look.show = true;
        shown_ = now;
    }
    if (!pumped_ || now - *pumped_ >= pumpInterval_) {
        look.pump = true;
        pumped_ = now;
    }
    return look;
}

}  // namespace orbivane
