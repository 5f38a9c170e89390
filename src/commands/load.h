#pragma once

#include "tool/tool_state.h"

namespace orbivane {

// Walks every section of InputPath, reads frame `frame` (kLastOfFile: the last) into the
// frame store and draws it; settings.Frame, heldFrame and loadedFrames then tell which frame
// of how many. Returns false when the file was refused. Throws RunTimeFailure, BeyondTheFile
// for a frame past the file's; the input is closed then, and the picture is only changed
// when the load completes.
bool OpenILDA(ToolState& state, int32_t frame = kLastOfFile);

// Reads frame `frame` of InputPath into the frame store and draws it, passing the frames
// before it as the load does and reading none after it. Returns false when the file was
// refused; throws as OpenILDA does.
bool ReadFrameOfInput(ToolState& state, int32_t frame);

}  // namespace orbivane
