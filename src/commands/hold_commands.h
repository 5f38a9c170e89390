#pragma once

#include "tool/tool_state.h"

namespace orbivane {

// Disables "..." and Save, and Preview too when holdPreview, so that a command is not
// started again inside its own event pumps. A running preview keeps Preview: it is the
// Stop button then.
inline void HoldCommands(ToolState& state, bool holdPreview)
{
    state.SetEnabled(Control::cmdOpen, false);
    if (holdPreview)
        state.SetEnabled(Control::cmdPreview, false);
    state.SetEnabled(Control::cmdSave, false);
}

}  // namespace orbivane
