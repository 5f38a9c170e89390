#include "rotation/view_lines.h"

namespace orbivane {

std::vector<PreviewLine> LinesOfView(const ProjectedView& view)
{
    const size_t count = view.screenX.size() - 1;
    std::vector<PreviewLine> lines;
    lines.reserve(count);
    for (size_t j = 1; j <= count; ++j) {
        const size_t pen = j == 1 ? 1 : j - 1;
        if (view.status[j] == 0)
            lines.push_back(
                {view.screenX[pen], view.screenY[pen], view.screenX[j], view.screenY[j]});
    }
    return lines;
}

}  // namespace orbivane
