#include "tool/draw_view.h"

#include "rotation/projection.h"

namespace orbivane {

void DrawView(FrameStore& store, WindowPort& window, float angle, uint8_t direction)
{
    window.ClearPreview();
    window.ShowView(ProjectView(store, angle, direction));
}

void DrawFullView(
    FrameStore& store, WindowPort& window, FullView& room, float angle, uint8_t direction)
{
    window.ClearPreview();
    window.ShowView(ProjectFullView(store, room, angle, direction));
}

}  // namespace orbivane
