#pragma once

// A drawing (an SVG file) opened as the input: turned into one frame of laser points, which
// is loaded as a file of one frame would be.

#include <span>
#include <string>

#include "paths/path.h"
#include "tool/tool_state.h"

namespace orbivane {

// Whether the path names a drawing rather than an ILDA file: it ends in ".svg", in any case.
bool IsDrawingPath(const std::string& path);

// Tells that the input InputPath tells cannot be opened, and why, with what was left out of
// it ("" for nothing); returns false.
bool RefuseToOpen(ToolState& state, const std::string& why, const std::string& leftOut);

// Paths as the input, whatever made them, standing for InputPath as it was when stamp was
// taken: asks how they are to become laser points (remembered in settings.DrawingOptions),
// then loads them with LoadPaths. Returns false when the user cancelled, or when there is no
// path to draw, which is told; throws as LoadPaths does.
bool OpenPaths(ToolState& state, std::span<const paths::Path> paths, const FileStamp& stamp,
    const std::string& leftOut, int32_t frame);

// The same without asking: turns the paths into one frame as settings.DrawingOptions say and
// loads that as OpenILDA loads a file, frame `frame` of its one frame. leftOut (what was left
// out of them, "" for nothing) is told once the load completes. Returns false when there is
// no path to draw, which is told. Throws RunTimeFailure where they need more points than a
// frame holds. Where the load does not complete, state.drawing may hold the new frame; the
// open command puts back what was.
bool LoadPaths(ToolState& state, std::span<const paths::Path> paths, const FileStamp& stamp,
    const std::string& leftOut, int32_t frame);

// Reads the drawing InputPath names and opens its paths with OpenPaths, telling what the
// drawing left out. Throws RunTimeFailure also where it cannot be read or is no SVG drawing.
bool OpenDrawing(ToolState& state, int32_t frame);

}  // namespace orbivane
