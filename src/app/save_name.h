#pragma once

#include <QString>

#include "tool/settings.h"

namespace orbivane {

// The name the save dialog suggests: the input's, then one part for each setting that makes
// the output's bytes differ, in a fixed order and apart by "-": the direction, the length
// (the frame count, or "sequence"), the revolutions ("3rev") and "full" for full resolution.
// Revolutions and full resolution are left out at their defaults, so that the defaults give
// "cube-right-200.ild". Empty when there is no input.
QString SuggestedSaveName(const Settings& settings);

// The suggested name in folder, or in the input's folder when folder is empty. Empty when
// there is no input.
QString SuggestedSavePath(const Settings& settings, const QString& folder = QString());

// The path with ".ild" added when its file name has no suffix at all, as the save dialog
// itself does with a typed name.
QString WithIldaSuffix(const QString& path);

}  // namespace orbivane
