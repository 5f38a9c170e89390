#pragma once

#include <optional>
#include <string>
#include <vector>

#include "idn/endpoint.h"
#include "tool/settings.h"

namespace orbivane {

struct RenderOptions {
    Settings settings;  // InputPath holds INPUT
    // --text TEXT: settings.Text, with --font and --colour, is the input in place of INPUT.
    bool text = false;
    std::string outputPath;
    bool help = false;
    // --check FILE...: the files to check instead of an export.
    std::vector<std::string> checkPaths;
    // --fix INPUT OUTPUT: a repaired copy of InputPath to outputPath instead of an export.
    bool fix = false;
    // --points INPUT.svg OUTPUT (or --points --text TEXT OUTPUT): the frame of the drawing or
    // text alone, unturned, instead of an export.
    bool points = false;
    // --send HOST[:PORT]: the laser that plays the animation, in place of OUTPUT; settings
    // hold --pps as ScanRate and --fps as PictureRate.
    std::optional<idn::Endpoint> sendTo;
    uint8_t serviceId = 0;  // --service; 0 for the unit's default
    bool loop = false;  // --loop: played until a stop signal
    // --list-lasers [HOST[:PORT]...]: the units to list instead of an export, asked at these
    // addresses, or on every interface's broadcast address when none is given.
    bool listLasers = false;
    std::vector<idn::Endpoint> scanTargets;
};

// The command line of orbivane-render; the values the window's controls can set, and
// only those, or --check and the files to check, or --fix and its two files, or
// --list-lasers and its addresses. Throws std::invalid_argument with a message for the user.
RenderOptions ParseRenderOptions(const std::vector<std::string>& arguments);

// The text of --help.
std::string RenderUsage();

}  // namespace orbivane
