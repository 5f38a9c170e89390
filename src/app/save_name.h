#pragma once

#include <QString>

#include "tool/settings.h"

namespace orbivane {

// The name the save dialog suggests: the input's (for a text, its letters and digits, others
// as "-": "HELLO-WORLD"), then one part for each setting that makes
// the output's bytes differ, in a fixed order and apart by "-": the direction, the length
// (the frame count, or "sequence"), the chosen frame ("frame5") or the range ("4to9"), the
// revolutions ("3rev"), "picture" for the picture's centre, "full" for full resolution and
// "fit" for Fit.
// Each is left out at its default (the last frame and the whole file of fileFrames), so
// that the defaults give "cube-right-200.ild". Empty when there is no input.
QString SuggestedSaveName(const Settings& settings, int32_t fileFrames = 0);

// The suggested name in folder, or in the input's folder when folder is empty (for a text,
// the current folder). Empty when there is no input.
QString SuggestedSavePath(
    const Settings& settings, const QString& folder = QString(), int32_t fileFrames = 0);

// The suffix that a dialog filter such as "Animated GIF (*.gif)" stands for, "gif"; empty
// for a filter of no one suffix.
QString SuffixOfFilter(const QString& filter);

// The path with the suffix of filter added when its file name has no suffix at all, as the
// save dialog itself does with a typed name.
QString WithSuffixOf(const QString& path, const QString& filter);

}  // namespace orbivane
