#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace orbivane {

// The controls that the commands touch.
enum class Control { Form1, cmdOpen, cmdPreview, cmdSave, Label1, Label9, Label10 };

// A straight line of picPreview, in its pixels; the ends may lie outside the area.
struct PreviewLine {
    int16_t x1, y1, x2, y2;
};

// One view of the frame store as projected: screen points 1 to count (element 0 of each
// span is not used), with a line towards every point whose whole status byte is 0, from the
// point before it, the first point from itself. LinesOfView gives those lines.
struct ProjectedView {
    std::span<const int16_t> screenX;
    std::span<const int16_t> screenY;
    std::span<const uint8_t> status;
};

struct FileFilter {
    std::string description;
    std::string pattern;
};

inline const FileFilter kIldaFilter {".ild", "*.ild"};

// All that the commands need of the window. The desktop window implements it; tests use a
// scripted double, the batch command a silent one.
class WindowPort {
public:
    virtual ~WindowPort() = default;

    // Handle every waiting event, then return. Other handlers may run inside.
    virtual void PumpEvents() = 0;
    virtual void SetCaption(Control control, const std::string& caption) = 0;
    virtual void SetEnabled(Control control, bool enabled) = 0;

    // picPreview: a persistent 265 x 265 picture in pixels, origin top left.
    virtual void ClearPreview() = 0;
    virtual void DrawLines(std::span<const PreviewLine> lines) = 0;
    // Views come as points, so that a window turns them into lines only when it shows them.
    virtual void DrawProjectedView(const ProjectedView& view) = 0;

    virtual void ShowMessage(const std::string& prompt, const std::string& title) = 0;
    // The chosen path, or nothing when the user cancelled.
    virtual std::optional<std::string> AskOpenFileName(const FileFilter& filter) = 0;
    virtual std::optional<std::string> AskSaveFileName(const FileFilter& filter) = 0;

    // A preview's pause between views, given in counts; no events are handled during it.
    virtual void Pause(int32_t counts) = 0;
};

}  // namespace orbivane
