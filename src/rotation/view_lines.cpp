/*
 * Splits a projected view into lines drawn lit and moves made dark. Both functions pair each point
 * with the one before it by opposite tests, so for the same view and colours a point lands in
 * exactly one list.
 */
#include "rotation/view_lines.h"

namespace orbivane {

namespace {

constexpr Rgb kBlack {0, 0, 0};

}  // namespace

std::vector<PreviewLine> LinesOfView(const ProjectedView& view, LineColours colours)
{
    // Element 0 is unused but must exist: on an empty span size() - 1 would wrap to a huge count.
    const size_t count = view.screenX.size() - 1;
    const bool laser = colours == LineColours::Laser;
    std::vector<PreviewLine> lines;
    lines.reserve(count);
    for (size_t j = 1; j <= count; ++j) {
        if (IsBlanked(view.status[j]))
            continue;
        const Rgb colour = laser ? Rgb {view.red[j], view.green[j], view.blue[j]} : kGreen;
        if (laser && colour == kBlack)
            continue;
        // A skipped point still moves the pen: with point 2 of 3 blanked, the lines run 1 to 1 and
        // 2 to 3.
        const size_t pen = j == 1 ? 1 : j - 1;
        lines.push_back(
            {view.screenX[pen], view.screenY[pen], view.screenX[j], view.screenY[j], colour});
    }
    return lines;
}

// The moves LinesOfView passes over, by the same tests.
std::vector<PreviewLine> DarkMovesOfView(const ProjectedView& view, LineColours colours)
{
    const size_t count = view.screenX.size() - 1;
    const bool laser = colours == LineColours::Laser;
    std::vector<PreviewLine> moves;
    for (size_t j = 1; j <= count; ++j) {
        const bool black = Rgb {view.red[j], view.green[j], view.blue[j]} == kBlack;
        if (!IsBlanked(view.status[j]) && !(laser && black))
            continue;
        const size_t pen = j == 1 ? 1 : j - 1;
        moves.push_back({view.screenX[pen], view.screenY[pen], view.screenX[j], view.screenY[j],
            kDarkMoveGrey});
    }
    return moves;
}

}  // namespace orbivane
