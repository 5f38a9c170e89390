#include "tool/draw_view.h"

#include "rotation/projection.h"

namespace orbivane {

void DrawView(FrameStore& store, WindowPort& window, float angle, uint8_t direction)
{
    window.ClearPreview();
    window.ShowView(ProjectView(store, angle, direction));
}

}  // namespace orbivane
