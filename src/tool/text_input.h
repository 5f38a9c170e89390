#pragma once

// A text typed as the input, and how it is drawn.

#include <string>

#include "paths/path.h"

namespace orbivane {

inline constexpr char kDefaultFont[] = "futural";

struct TextInput {
    // Its lines in UTF-8, a line break starting each after the first.
    std::string text;
    // The stroke font it is drawn in, by its name.
    std::string font = kDefaultFont;
    // Of the whole text; white unless chosen.
    paths::Colour colour;

    bool operator==(const TextInput&) const = default;
};

}  // namespace orbivane
