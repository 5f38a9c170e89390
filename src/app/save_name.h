#pragma once

#include <QString>
#include <QStringList>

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

// The suffix that a dialog filter such as "Animated GIF (*.gif)" stands for, "gif"; empty
// for a filter of no one suffix.
QString SuffixOfFilter(const QString& filter);

// The path with the suffix of filter added when its file name has no suffix at all, as the
// save dialog itself does with a typed name.
QString WithSuffixOf(const QString& path, const QString& filter);

// The file name made to follow a newly chosen filter: a name ending in the suffix of one of
// filters gets the chosen filter's instead, so that the suggestion "cube-right-200.ild"
// becomes "cube-right-200.gif"; any other name stays as typed.
QString NameFollowingFilter(const QString& name, const QString& chosen, const QStringList& filters);

}  // namespace orbivane
