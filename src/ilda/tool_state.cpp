/*
 * Setters record each value, then pass it to the window; getters answer from that record alone.
 */
#include "ilda/tool_state.h"

namespace orbivane {

void ToolState::SetEnabled(Control control, bool enabled)
{
    enabled_[control] = enabled;
    window.SetEnabled(control, enabled);
}

bool ToolState::IsEnabled(Control control) const
{
    const auto it = enabled_.find(control);
    // A control without an entry counts as enabled; cmdPreview, entered as false from the start,
    // does not.
    return it == enabled_.end() || it->second;
}

void ToolState::SetCaption(Control control, const std::string& caption)
{
    captions_[control] = caption;
    window.SetCaption(control, caption);
}

std::string ToolState::Caption(Control control) const
{
    const auto it = captions_.find(control);
    // Empty until a caption is set through SetCaption.
    return it == captions_.end() ? std::string() : it->second;
}

}  // namespace orbivane
