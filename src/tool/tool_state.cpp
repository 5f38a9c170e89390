/*
 * Passes control states and the frame counter on to the window, keeping copies to answer from, and
 * opens the input from a drawing's bytes or a path.
 */
#include "tool/tool_state.h"

namespace orbivane {

void ToolState::SetEnabled(Control control, bool enabled)
{
    enabled_[control] = enabled;
    window.SetEnabled(control, enabled);
}

bool ToolState::IsEnabled(Control control) const
{
    const auto it = enabled_.find(control);
    // A control never set counts as enabled; Preview and Save start in the map as disabled.
    return it == enabled_.end() || it->second;
}

void ToolState::ShowFrameCounter(const std::string& text)
{
    frameCounter_ = text;
    window.ShowFrameCounter(text);
}

InputFile& ToolState::OpenInput()
{
    if (drawing)
        return files.OpenInputBytes(FileTable::kInput, drawing->bytes, drawing->stamp);
    return files.OpenInput(FileTable::kInput, settings.InputPath);
}

void ToolState::ShowLoadedFrames()
{
    const std::string frames = std::to_string(loadedFrames);
    if (loadedFrames > 0 && frameCounter_ != frames)
        ShowFrameCounter(frames);
}

}  // namespace orbivane
