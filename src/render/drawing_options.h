#pragma once

// The batch command's options of how a drawing becomes laser points, one for each of
// paths::PathOptions.

#include <string>

#include "paths/path_options.h"

namespace orbivane {

// Sets the option of that name ("--lit-step") from its value and returns true; false for a
// name that is no such option. Throws std::invalid_argument, with a message for the user, for
// a value that is no number or lies past the option's limits.
bool SetDrawingOption(
    paths::PathOptions& options, const std::string& option, const std::string& value);

// The lines of --help that tell them, with their limits and defaults.
std::string DrawingOptionsUsage();

}  // namespace orbivane
