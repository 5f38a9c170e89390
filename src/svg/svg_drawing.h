#pragma once

// An SVG drawing read into the paths the laser draws: paths with their lines, curves and
// arcs, the basic shapes, groups and their transforms, the view box, and the stroke and fill
// colours. What a laser cannot draw is left out and counted.

#include <string>
#include <string_view>
#include <vector>

#include "files/errors.h"
#include "files/input_file.h"
#include "paths/path.h"

namespace orbivane::svg {

// A text that is no SVG drawing: not XML, or an XML document whose root is not an SVG
// element. What says why, for the user.
class NotADrawing : public RunTimeFailure {
public:
    using RunTimeFailure::RunTimeFailure;
};

// Elements of one kind left out of a drawing, and how many.
struct LeftOut {
    std::string_view singular;  // "text element"
    std::string_view plural;  // "text elements"
    int count = 0;

    bool operator==(const LeftOut&) const = default;
};

struct Drawing {
    // In drawing order, on the page of the outermost SVG element (x to the right, y down). A
    // path is drawn in its stroke colour, or without a stroke as the outline of its fill in
    // the fill colour; black, which a laser cannot show, is drawn white.
    std::vector<paths::Path> paths;
    // Only the kinds left out, in a fixed order: text, images, gradients, filters and the rest.
    std::vector<LeftOut> leftOut;
};

// Reads a drawing from the text of an SVG file. Throws NotADrawing.
Drawing ReadDrawing(std::string_view text);

// The same from a file, read whole; throws ReadError as reading a file does.
Drawing ReadDrawingFile(InputFile& file);

// What was left out, told once: "left out: 2 text elements, 1 image"; "" for nothing.
std::string LeftOutNote(const Drawing& drawing);

}  // namespace orbivane::svg
