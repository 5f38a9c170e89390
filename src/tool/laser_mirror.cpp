/*
 * Passes each call to the window first and then to the laser output. Clearing does not look for a
 * failure, so one is reported at the next view or event pump.
 */
#include "tool/laser_mirror.h"

namespace orbivane {

void LaserMirror::PumpEvents()
{
    window_.PumpEvents();
    CheckLaser();
}

void LaserMirror::ClearPreview()
{
    window_.ClearPreview();
    laser_.Clear();
}

void LaserMirror::ShowView(const ProjectedView& view)
{
    window_.ShowView(view);
    laser_.Show(view);
    CheckLaser();
}

void LaserMirror::CheckLaser()
{
    if (const auto why = laser_.TakeFailure())
        window_.ShowLaserStopped(*why);
}

}  // namespace orbivane
