#pragma once

// A drawing (an SVG file) opened as the input: turned into one frame of laser points, which
// is loaded as a file of one frame would be.

#include <string>

#include "tool/tool_state.h"

namespace orbivane {

// Whether the path names a drawing rather than an ILDA file: it ends in ".svg", in any case.
bool IsDrawingPath(const std::string& path);

// Reads the drawing InputPath names, asks how it is to become laser points (remembered in
// settings.DrawingOptions), turns it into one frame and loads that as OpenILDA loads a file,
// frame `frame` of its one frame. What the drawing left out is told once the load completes.
// Returns false when the user cancelled, or when the drawing holds no path to draw, which is
// told. Throws RunTimeFailure where it cannot be read, is no SVG drawing or needs more points
// than a frame holds. Where the load does not complete, state.drawing may hold the new
// drawing; the open command puts back what was.
bool OpenDrawing(ToolState& state, int32_t frame);

}  // namespace orbivane
