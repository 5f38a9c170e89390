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
    // --fix INPUT OUTPUT: a repaired copy of InputPath to outputPath instead of an export.
    bool fix = false;
};

// The command line of orbivane-render; the values the window's controls can set, and
// only those, or --check and the files to check, or --fix and its two files. Throws std::invalid_argument with a message
// for the user.
RenderOptions ParseRenderOptions(const std::vector<std::string>& arguments);

// The text of --help.
std::string RenderUsage();

}  // namespace orbivane
