#pragma once

#include <string>
#include <vector>

#include "tool/settings.h"

namespace orbivane {

struct RenderOptions {
    Settings settings;  // InputPath holds INPUT
    std::string outputPath;
    bool help = false;
    // --check FILE...: the files to check instead of an export.
    std::vector<std::string> checkPaths;
};

// The command line of orbivane-render; the values the window's controls can set, and
// only those, or --check and the files to check. Throws std::invalid_argument with a message
// for the user.
RenderOptions ParseRenderOptions(const std::vector<std::string>& arguments);

// The text of --help.
std::string RenderUsage();

}  // namespace orbivane
