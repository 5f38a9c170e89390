#pragma once

// How paths become laser points. Lengths are in thousandths of the width of the drawing
// space (1000: the whole width), angles in degrees, waits and dwells in points. The defaults
// suit a scanner of 30000 points per second.

#include <span>
#include <string_view>
#include <variant>

namespace orbivane::paths {

struct PathOptions {
    // How far the straight lines that stand for a curve may lie from it.
    double flatness = 0.1;
    // The longest step between two lit points.
    double litStep = 10;
    // On a curve, the most the path may turn within one lit step, so that the beam does not
    // cut inside it.
    double curveTurn = 8;
    // The longest step of a blanked move between paths.
    double blankStep = 40;
    // Where a path turns by less than this it is smooth there, and no point dwells.
    double cornerAngle = 30;
    // The points held at a right-angled corner; a sharper corner holds more in proportion to
    // its angle (twice as many where the path turns back), a blunter one fewer.
    int cornerDwell = 5;
    // The points held at the start and at the end of an open path.
    int startDwell = 3;
    int endDwell = 3;
    // The points held at the end of a closed path, where it comes back to its start.
    int closeDwell = 3;
    // The dark points at a path's start before the beam is switched on, and at its end after
    // it is switched off.
    int switchOnWait = 8;
    int switchOffWait = 3;

    bool operator==(const PathOptions&) const = default;
};

// One option as the front ends offer it: its name (the batch command's option without its
// "--"), what it sets, its limits and the member that holds it.
struct PathOptionInfo {
    std::string_view name;
    std::string_view what;
    double lowest;
    double highest;
    std::variant<double PathOptions::*, int PathOptions::*> member;

    bool IsCount() const { return std::holds_alternative<int PathOptions::*>(member); }
    double ValueIn(const PathOptions& options) const;
    // Value must lie within the limits, and be whole for a count.
    void Set(PathOptions& options, double value) const;
};

// Every option, in the order the batch command's help tells them.
std::span<const PathOptionInfo> PathOptionTable();

// The option of that name; nullptr for none.
const PathOptionInfo* FindPathOption(std::string_view name);

}  // namespace orbivane::paths
