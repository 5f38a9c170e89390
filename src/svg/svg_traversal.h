#pragma once

// The walk over the elements of an SVG document that collects its paths; the one place that
// holds the SVG library's templates, which are slow to compile.

#include <libxml/tree.h>

#include <vector>

#include "paths/path.h"

namespace orbivane::svg {

// The paths of the document whose root element is the outermost SVG element, in drawing
// order, as Drawing tells them. Elements that are not drawn (those inside defs, text,
// images) are passed over; so are elements whose values cannot be read, as a browser does.
std::vector<paths::Path> PathsOfDocument(xmlNode* root);

}  // namespace orbivane::svg
