/*
 * Turns a drawing's paths into one frame of laser points and loads it through OpenILDA.
 * OpenDrawing reads the file, OpenPaths asks for the drawing options, and LoadPaths makes the
 * points from the options kept in the settings. A refusal or a cancel comes back through these
 * calls as false.
 */
#include "commands/drawing_load.h"

#include <algorithm>
#include <cctype>

#include "commands/load.h"
#include "paths/laser_points.h"
#include "svg/svg_drawing.h"

namespace orbivane {

bool IsDrawingPath(const std::string& path)
{
    constexpr std::string_view kSuffix = ".svg";
    if (path.size() < kSuffix.size())
        return false;
    // The length check above keeps path.end() - 4 inside the string. The path's side alone is
    // lowered, so "A.SVG" matches; the cast is needed because tolower is undefined for negative
    // char values.
    return std::equal(kSuffix.begin(), kSuffix.end(), path.end() - kSuffix.size(),
        [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

bool RefuseToOpen(ToolState& state, const std::string& why, const std::string& leftOut)
{
    state.window.ShowMessage("\"" + state.settings.InputPath + "\" cannot be opened: " + why +
            (leftOut.empty() ? "" : " (" + leftOut + ")") + ".",
        kToolTitle);
    return false;
}

namespace {

bool RefuseNoPath(ToolState& state, const std::string& leftOut)
{
    return RefuseToOpen(state, "the drawing holds no path", leftOut);
}

}  // namespace

bool OpenPaths(ToolState& state, std::span<const paths::Path> paths, const FileStamp& stamp,
    const std::string& leftOut, int32_t frame)
{
    // Checked before asking, so that no options are asked for when there is nothing to draw.
    if (paths.empty())
        return RefuseNoPath(state, leftOut);
    const auto options = state.window.AskDrawingOptions(state.settings.DrawingOptions);
    if (!options)
        return false;
    state.settings.DrawingOptions = *options;
    return LoadPaths(state, paths, stamp, leftOut, frame);
}

bool LoadPaths(ToolState& state, std::span<const paths::Path> paths, const FileStamp& stamp,
    const std::string& leftOut, int32_t frame)
{
    // Paths whose places are no numbers are not drawn.
    const std::vector<paths::LaserPoint> points =
        paths::LaserPointsOf(paths, state.settings.DrawingOptions);
    // Paths can be present and still give no points, so the check in OpenPaths does not cover
    // this.
    if (points.empty())
        return RefuseNoPath(state, leftOut);
    state.drawing = DrawnInput {FrameFileOf(points), stamp};
    if (!OpenILDA(state, frame))
        return false;
    // Told after the load has succeeded; the result stays true.
    if (!leftOut.empty())
        state.window.ShowNotice("\"" + state.settings.InputPath + "\": " + leftOut);
    return true;
}

bool OpenDrawing(ToolState& state, int32_t frame)
{
    InputFile file(state.settings.InputPath);
    const svg::Drawing drawing = svg::ReadDrawingFile(file);
    return OpenPaths(state, drawing.paths, file.Stamp(), svg::LeftOutNote(drawing), frame);
}

}  // namespace orbivane
