/*
 * Each function clears the preview before it projects the store, so if the projection throws, the
 * area stays empty and the window gets no view. The view returned is the one the window was shown.
 */
#include "tool/draw_view.h"

#include "rotation/projection.h"

namespace orbivane {

ProjectedView DrawView(
    FrameStore& store, WindowPort& window, float angle, uint8_t direction, const Pivot& pivot)
{
    window.ClearPreview();
    const ProjectedView view = ProjectView(store, angle, direction, pivot);
    window.ShowView(view);
    return view;
}

ProjectedView DrawFullView(FrameStore& store, WindowPort& window, FullView& room, float angle,
    uint8_t direction, const Pivot& pivot)
{
    window.ClearPreview();
    const ProjectedView view = ProjectFullView(store, room, angle, direction, pivot);
    window.ShowView(view);
    return view;
}

}  // namespace orbivane
