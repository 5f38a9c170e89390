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

// The enabled states of "...", Preview and Save before a command holds them, to give back.
struct CommandsBefore {
    explicit CommandsBefore(const ToolState& state)
        : open(state.IsEnabled(Control::cmdOpen)), preview(state.IsEnabled(Control::cmdPreview)),
          save(state.IsEnabled(Control::cmdSave))
    {
    }

    void Restore(ToolState& state) const
    {
        state.SetEnabled(Control::cmdOpen, open);
        state.SetEnabled(Control::cmdPreview, preview);
        state.SetEnabled(Control::cmdSave, save);
    }

    bool open;
    bool preview;
    bool save;
};

}  // namespace orbivane
