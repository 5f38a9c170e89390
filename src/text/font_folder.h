#pragma once

// The stroke fonts to be had: the .jhf files of one folder, each named by its file's name
// without the suffix ("futural").

#include <string>
#include <vector>

#include "files/errors.h"
#include "text/stroke_font.h"

namespace orbivane::text {

// Where the fonts' package puts them.
inline constexpr char kSystemFontFolder[] = "/usr/share/hershey-fonts";

// The folder the fonts are read from: the one HERSHEY_FONTS_DIR names, where it is set, as
// other readers of these fonts take it; kSystemFontFolder otherwise.
std::string FontFolder();

// The names of the fonts in folder, sorted; none where it cannot be read.
std::vector<std::string> FontNames(const std::string& folder);

// A name that no font in the folder has; what names the fonts that are there.
class NoSuchFont : public RunTimeFailure {
public:
    using RunTimeFailure::RunTimeFailure;
};

// The font of that name in folder. Throws NoSuchFont; NotAFont, naming it, where its file is
// no font; what reading a file throws.
StrokeFont LoadFont(const std::string& name, const std::string& folder);

}  // namespace orbivane::text
