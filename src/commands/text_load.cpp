#include "commands/text_load.h"

#include <algorithm>

#include "commands/drawing_load.h"
#include "text/font_folder.h"
#include "text/text_layout.h"

namespace orbivane {

namespace {

constexpr paths::Colour kBlack {0, 0, 0};

// A laser cannot show black: a black text is drawn white, as a black drawing is.
paths::Colour DrawnColour(paths::Colour chosen)
{
    return chosen == kBlack ? paths::Colour {} : chosen;
}

bool DrawsSomething(const std::vector<paths::Path>& strokes)
{
    return std::any_of(strokes.begin(), strokes.end(),
        [](const paths::Path& stroke) { return !stroke.segments.empty(); });
}

}  // namespace

std::string TextCaption(const TextInput& text)
{
    std::string lines;
    for (size_t i = 0; i < text.text.size(); ++i) {
        const char letter = text.text[i];
        if (letter == '\r' && i + 1 < text.text.size() && text.text[i + 1] == '\n')
            continue;
        lines += letter == '\n' || letter == '\r' ? std::string(" / ") : std::string(1, letter);
    }
    return "Text: " + lines + " (" + text.font + ")";
}

bool OpenText(ToolState& state, const TextInput& text, int32_t frame)
{
    const text::StrokeFont font = text::LoadFont(text.font, text::FontFolder());
    const text::LaidOutText laidOut = text::LayOutText(text.text, font, DrawnColour(text.colour));
    const std::string leftOut = text::LeftOutNote(laidOut);
    if (!DrawsSomething(laidOut.paths))
        return RefuseToOpen(state, "the text draws nothing", leftOut);
    // No file stands behind the text: its frame, once made, stays as it is, and so does the
    // stamp of no file that it carries.
    return LoadPaths(state, laidOut.paths, FileStamp {}, leftOut, frame);
}

}  // namespace orbivane
