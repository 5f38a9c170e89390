#pragma once

#include <QString>

#include "tool/settings.h"

namespace orbivane {

// Where the save dialog starts: the input's folder, and a name made from the input's and
// the settings, "cube-right-200.ild" for the last frame, "cube-right-sequence.ild" for the
// sequence. Empty when there is no input.
QString SuggestedSavePath(const Settings& settings);

// The path with ".ild" added when its file name has no suffix at all, as the save dialog
// itself does with a typed name.
QString WithIldaSuffix(const QString& path);

}  // namespace orbivane
