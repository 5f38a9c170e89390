#pragma once

#include "tool/tool_state.h"

namespace orbivane {

// The "..." command: asks for an input file and loads it with OpenILDA. Returns true when
// the file was loaded. A cancel changes nothing; a refused or failed load tells the user
// and leaves InputPath, Label1, Label9, the frame store, the picture and Preview and Save
// as they were. Every load clears the progress label. While the load runs, "...", Preview
// and Save take no clicks.
bool OpenCommand(ToolState& state);

// The load of OpenCommand for a path chosen elsewhere (the command line, a drop), as if it
// had been chosen through the dialog: the same messages, refusals and undo.
bool OpenFileCommand(ToolState& state, const std::string& path);

}  // namespace orbivane
