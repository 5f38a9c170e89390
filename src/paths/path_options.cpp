/*
 * One table ties each option's name, description and limits to the PathOptions member that holds
 * its value. FindPathOption looks a name up there, and ValueIn and Set reach the member through
 * the stored pointer, so callers need no code per option. The pointer's type, int or double,
 * decides whether an option is a count.
 */
#include "paths/path_options.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>

namespace orbivane::paths {

namespace {

// The size is written out, so a further entry needs the 11 raised as well.
constexpr std::array<PathOptionInfo, 11> kOptions {{
    {"lit-step", "longest step between lit points", 0.5, 100, &PathOptions::litStep},
    {"curve-turn", "most degrees a curve turns within one lit step", 0.5, 90,
        &PathOptions::curveTurn},
    {"blank-step", "longest step of a blanked move between paths", 1, 1000,
        &PathOptions::blankStep},
    {"corner-angle", "degrees a path turns by at least where a corner dwells", 0, 180,
        &PathOptions::cornerAngle},
    {"corner-dwell", "points held at a right-angled corner", 0, 100, &PathOptions::cornerDwell},
    {"start-dwell", "points held at the start of an open path", 0, 100, &PathOptions::startDwell},
    {"end-dwell", "points held at the end of an open path", 0, 100, &PathOptions::endDwell},
    {"close-dwell", "points held where a closed path comes back to its start", 0, 100,
        &PathOptions::closeDwell},
    {"switch-on-wait", "dark points at a path's start before it is lit", 0, 100,
        &PathOptions::switchOnWait},
    {"switch-off-wait", "dark points at a path's end after it is lit", 0, 100,
        &PathOptions::switchOffWait},
    {"flatness", "how far the lines that stand for a curve may lie from it", 0.01, 10,
        &PathOptions::flatness},
}};

}  // namespace

double PathOptionInfo::ValueIn(const PathOptions& options) const
{
    // The lambda is compiled for both pointer types; a count of 5 comes back as 5.0.
    return std::visit([&](auto field) { return static_cast<double>(options.*field); }, member);
}

void PathOptionInfo::Set(PathOptions& options, double value) const
{
    // Asserts vanish under NDEBUG, so callers must check limits and wholeness first.
    assert(value >= lowest && value <= highest);
    if (IsCount()) {
        assert(value == std::floor(value));
        options.*std::get<int PathOptions::*>(member) = static_cast<int>(value);
    } else {
        options.*std::get<double PathOptions::*>(member) = value;
    }
}

std::span<const PathOptionInfo> PathOptionTable()
{
    return kOptions;
}

const PathOptionInfo* FindPathOption(std::string_view name)
{
    const auto found = std::find_if(kOptions.begin(), kOptions.end(),
        [&](const PathOptionInfo& option) { return option.name == name; });
    // Points into the static table, so callers may keep it.
    return found == kOptions.end() ? nullptr : &*found;
}

}  // namespace orbivane::paths
