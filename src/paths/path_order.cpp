#include "paths/path_order.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orbivane::paths {

namespace {

struct Entry {
    size_t line = 0;
    size_t node = 0;
    double distance = std::numeric_limits<double>::infinity();
};

double SquaredDistance(Point a, Point b)
{
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// The nodes a line can be entered at: the ends of an open one, every node of a closed one
// (its last being its first).
void ConsiderEntries(const Polyline& line, size_t index, Point from, Entry& best)
{
    const auto consider = [&](size_t node) {
        const double distance = SquaredDistance(from, line.nodes[node]);
        if (distance < best.distance)
            best = {index, node, distance};
    };
    if (!line.closed || line.nodes.size() == 1) {
        consider(0);
        consider(line.nodes.size() - 1);
        return;
    }
    for (size_t node = 0; node + 1 < line.nodes.size(); ++node)
        consider(node);
}

// The line drawn from its node `node`: an open line from its end reversed, a closed one
// round from there.
void EnterAt(Polyline& line, size_t node)
{
    if (node == 0)
        return;
    if (!line.closed) {
        std::reverse(line.nodes.begin(), line.nodes.end());
        return;
    }
    line.nodes.pop_back();
    std::rotate(line.nodes.begin(), line.nodes.begin() + static_cast<std::ptrdiff_t>(node),
        line.nodes.end());
    line.nodes.push_back(line.nodes.front());
}

}  // namespace

std::vector<Polyline> DrawingOrder(std::vector<Polyline> lines)
{
    std::vector<Polyline> ordered;
    ordered.reserve(lines.size());
    std::vector<bool> drawn(lines.size(), false);
    for (size_t count = 0; count < lines.size(); ++count) {
        Entry best;
        if (ordered.empty()) {
            best.line = 0;
        } else {
            const Point from = ordered.back().nodes.back();
            for (size_t i = 0; i < lines.size(); ++i)
                if (!drawn[i])
                    ConsiderEntries(lines[i], i, from, best);
        }
        drawn[best.line] = true;
        EnterAt(lines[best.line], best.node);
        ordered.push_back(std::move(lines[best.line]));
    }
    return ordered;
}

}  // namespace orbivane::paths
