/*
 * Turns command line text into path options, and the table of those options into help text.
 * SetDrawingOption finds the name, parses the value and checks it before storing, so a refused
 * value leaves the options unchanged. DrawingOptionsUsage takes its limits from the same table and
 * its defaults from a fresh PathOptions.
 */
#include "render/drawing_options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace orbivane {

namespace {

constexpr size_t kHelpWidth = 80;
constexpr size_t kDescriptionColumn = 20;

// A number as the help shows it: no more digits than it has.
std::string Shown(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

}  // namespace

bool SetDrawingOption(
    paths::PathOptions& options, const std::string& option, const std::string& value)
{
    if (option.rfind("--", 0) != 0)
        return false;
    // A bare "--" leaves an empty name, which no option has.
    const paths::PathOptionInfo* info = paths::FindPathOption(std::string_view(option).substr(2));
    if (info == nullptr)
        return false;
    double number = 0;
    // Parsing can stop early without an error, as at the x of "5x", so end is compared below;
    // "inf" and "nan" parse too, hence isfinite.
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    const bool whole = number == std::floor(number);
    if (error != std::errc() || end != value.data() + value.size() || !std::isfinite(number) ||
        (info->IsCount() && !whole))
        throw std::invalid_argument(option + " needs " +
            (info->IsCount() ? "a whole number" : "a number") + ", not \"" + value + "\"");
    if (number < info->lowest || number > info->highest)
        throw std::invalid_argument(option + " is " + Shown(info->lowest) + " to " +
            Shown(info->highest) + ", not " + value);
    info->Set(options, number);
    return true;
}

std::string DrawingOptionsUsage()
{
    const paths::PathOptions defaults;
    std::string usage;
    for (const paths::PathOptionInfo& info : paths::PathOptionTable()) {
        std::string line = "  --" + std::string(info.name);
        // Pads to the description column: "  --lit-step" is 12 characters and grows to 20. A
        // longer name still gets one space.
        line.resize(std::max<size_t>(line.size() + 1, kDescriptionColumn), ' ');
        const std::string range = Shown(info.lowest) + " to " + Shown(info.highest) + " (" +
            Shown(info.ValueIn(defaults)) + ")";
        line += std::string(info.what) + ":";
        // A range that would run past the help's width goes on a line of its own.
        if (line.size() + 1 + range.size() > kHelpWidth)
            line += "\n" + std::string(kDescriptionColumn, ' ');
        else
            line += " ";
        usage += line + range + "\n";
    }
    return usage;
}

}  // namespace orbivane
