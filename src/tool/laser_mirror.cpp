/*
 * Each call reaches the window first, then the laser output. A progress text names the views after
 * it, and a failure kept by the output is fetched after each view and event pump.
 */
#include "tool/laser_mirror.h"

namespace orbivane {

namespace {

// "frame 12" for the progress " 12/ 20" of a preview or a save, or "12"; "the picture" for
// any other.
std::string FrameNameOf(const std::string& progress)
{
    const size_t first = progress.find_first_not_of(' ');
    if (first == std::string::npos || progress[first] < '0' || progress[first] > '9')
        return "the picture";
    // For " 12/ 20" first is 1 and end is 3, giving "12". Without a character after the digits,
    // substr takes the rest.
    const size_t end = progress.find_first_not_of("0123456789", first);
    return "frame " + progress.substr(first, end - first);
}

}  // namespace

void LaserMirror::ShowProgress(const std::string& text)
{
    window_.ShowProgress(text);
    laser_.NameViews(FrameNameOf(text));
}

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
