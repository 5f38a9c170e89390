#pragma once

// A text typed as the input: laid out in a stroke font, its strokes become one frame of laser
// points as a drawing's paths do, which is loaded as a file of one frame would be.

#include <string>

#include "tool/text_input.h"
#include "tool/tool_state.h"

namespace orbivane {

// How the text is told, under Input: and in messages: "Text: HELLO (futural)", its lines
// apart by " / ".
std::string TextCaption(const TextInput& text);

// Lays out the text in its font, read from the font folder, and loads its strokes with
// LoadPaths, in the options of settings.DrawingOptions, asking nothing; the characters that
// had no glyph are told once the load completes. Returns false where the text draws nothing,
// which is told. Throws RunTimeFailure for a font that is not there (naming those that are),
// or cannot be read, and as LoadPaths does.
bool OpenText(ToolState& state, const TextInput& text, int32_t frame);

}  // namespace orbivane
