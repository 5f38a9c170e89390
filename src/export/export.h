#pragma once

#include "export/frame_sink.h"
#include "tool/tool_state.h"

namespace orbivane {

enum class SaveResult { Written, Cancelled, Refused, Failed, Stopped };

// Both exports ask for the output's name and write it whole or not at all: an output
// appears only when it is complete, and a failure removes what was written and tells the
// user. A stop asked in an event pump (ToolState::SaveStopAsked) ends them there, silently,
// with nothing written. They leave files open for the save command to close, which removes
// the unfinished output.

// FrameCount frames of the frame in the store, frame k turned by k angle steps.
SaveResult SaveLastFrameRotation(ToolState& state);

// Every frame of the input file: frames From to To turned one angle step further each, the
// first by one step, every other frame at angle 0.
SaveResult SaveSequenceRotation(ToolState& state);

// The same frames into a sink that writes no file, such as the laser's, each as its view is
// drawn: Written once the sink has its end, Stopped, or Failed (or Refused) with a message
// told. Nothing is asked of the user.
SaveResult SendLastFrameRotation(ToolState& state, FrameSink& sink);
SaveResult SendSequenceRotation(ToolState& state, FrameSink& sink);

}  // namespace orbivane
