#pragma once

#include "tool/tool_state.h"

namespace orbivane {

// The "..." command: asks for an input file and loads it with OpenILDA, or with OpenDrawing
// where it is a drawing, with frame `frame`
// in the store (kLastOfFile: its last, as every load in the window). Returns true when the
// file was loaded. A cancel changes nothing; a refused or failed load tells the user
// and leaves InputPath, Label1, Label9, the frame store, the picture and Preview and Save
// as they were. Every load clears the progress label. While the load runs, "...", Preview
// and Save take no clicks. A loaded frame whose points are all blanked is told in the status
// line.
bool OpenCommand(ToolState& state, int32_t frame = kLastOfFile);

// The load of OpenCommand for a path chosen elsewhere (the command line, a drop), as if it
// had been chosen through the dialog: the same messages, refusals and undo.
bool OpenFileCommand(ToolState& state, const std::string& path, int32_t frame = kLastOfFile);

// The Text... command: asks for a text, offering the one asked for last (kept in
// settings.Text), in one of the fonts there are, and loads it with OpenTextCommand. A cancel
// changes nothing; where there is no font, that is told and nothing asked.
bool TextCommand(ToolState& state);

// The load of a text (with OpenText) as OpenFileCommand loads a path: InputPath and Label1
// tell it as TextCaption does, settings.InputText holds it, and the messages, refusals and
// undo are the same.
bool OpenTextCommand(ToolState& state, const TextInput& text, int32_t frame = kLastOfFile);

// The frame number of the window: reads frame `frame` of the file loaded into the frame
// store and draws it, the frame counter left at the file's number of frames. Returns true
// when the frame was read, and tells it in the status line when its points are all blanked.
// Does nothing before a load and while a walk holds the input. A refused or failed read tells
// the user and leaves the number, the store, the picture and the buttons as they were.
bool ChooseFrameCommand(ToolState& state, int32_t frame);

// What the One-frame preview and Save do first, as a walk over the sequence leaves another
// frame in the store: reads the chosen frame again as ChooseFrameCommand does, where the store
// does not hold it. Returns whether the store then holds it.
bool ReadChosenFrameAgain(ToolState& state);

}  // namespace orbivane
