#pragma once

#include "tool/tool_state.h"

namespace orbivane {

// Walks the frames of InputPath, keeping where each begins, reads frame `frame` (kLastOfFile:
// the last) into the frame store and draws it; settings.Frame, heldFrame, loadedFrames and
// loadedTable then tell which frame of how many, and where they lie. Returns false when the
// file was refused. Throws RunTimeFailure, BeyondTheFile for a frame past the file's; the
// input is closed then, and the picture is only changed when the load completes.
bool OpenILDA(ToolState& state, int32_t frame = kLastOfFile);

// Reads frame `frame` of InputPath into the frame store and draws it: straight from where the
// load found it while the file is as the load found it, else after walking the frames before
// it as the load does, reading none after it. Returns false when the file was refused;
// throws as OpenILDA does.
bool ReadFrameOfInput(ToolState& state, int32_t frame);

}  // namespace orbivane
