#pragma once

#include <QString>

class QLabel;

namespace orbivane {

// The text as a word-wrapped label shows it within its box: whole when it fits, else with
// its middle left out, so that the start of a path and its file name stay visible. The
// wrap may use every line the box has room for.
QString ElidedToFit(const QLabel& label, const QString& text);

}  // namespace orbivane
