#include "tool/input_walk.h"

namespace orbivane {

namespace {

constexpr char kRefusalTitle[] = "Uuuuups!";

// A first section that is neither a frame nor a palette.
bool Refuse(ToolState& state, const InputHeader& header)
{
    if (layout::IsImage(header.formatCode) || header.formatCode == layout::kPalette)
        return false;
    const std::string note = InputNote(state);
    if (header.formatCode == 3)
        state.window.ShowMessage(
            note + "Das scheint eine ILDA Truecolor-Farbtabelle zu sein!", kRefusalTitle);
    else
        state.window.ShowMessage(note + "\"" + state.settings.InputPath +
                "\" cannot be opened: only ILDA formats 0, 1, 2, 4 and 5 can be "
                "opened, and its first section has format code " +
                std::to_string(header.formatCode) + ".",
            kToolTitle);
    return true;
}

// A file of no frame: palettes alone are a colour table.
void RefuseNoFrame(ToolState& state, const InputHeader& header)
{
    const std::string note = InputNote(state);
    if (header.formatCode == layout::kPalette)
        state.window.ShowMessage(
            note + "Das scheint eine ILDA Farbtabelle zu sein!", kRefusalTitle);
    else
        state.window.ShowMessage(note + "\"" + state.settings.InputPath +
                "\" cannot be opened: it holds no frame, its first section being an end "
                "section (a header of 0 records).",
            kToolTitle);
}

}  // namespace

bool RefuseNonImageData(ToolState& state, InputFile& input, const InputHeader& header)
{
    if (Refuse(state, header))
        return true;
    if (header.formatCode != layout::kPalette)
        return false;
    SectionWalk walk;
    std::optional<uint8_t> code;
    try {
        code = PassPalettesToFrame(input, 1, header.signedFile, walk);
    } catch (const BadSection&) {
        // Palettes before a section of no frame's kind are a colour table; an unreadable
        // palette is told as such.
        const int64_t codeAt = walk.position + static_cast<int64_t>(layout::kFormatCode);
        if (input.ByteAt(codeAt) == layout::kPalette)
            throw;
    }
    if (code)
        return false;
    RefuseNoFrame(state, header);
    return true;
}

std::optional<InputHeader> OpenInputFile(ToolState& state)
{
    state.inputLooksLikeIlda = true;
    InputFile& input = state.OpenInput();
    InputClosing closingOnRefusal(state);
    state.window.PumpEvents();
    InputHeader header;
    try {
        header = ReadFirstHeader(input);
    } catch (const EndsEarly&) {
        state.inputLooksLikeIlda = StartsWithSignature(input);
        throw EndsEarly("it is too short for an ILDA header");
    }
    state.inputLooksLikeIlda = header.signedFile;
    if (Refuse(state, header))
        return std::nullopt;
    closingOnRefusal.Release();
    return header;
}

std::optional<FrameTable> IndexFrames(ToolState& state, const InputHeader& header, int32_t upTo)
{
    InputFile& input = state.files.Input(FileTable::kInput);
    FrameTable frames;
    SectionWalk walk;
    for (int32_t i = 1; i <= upTo; ++i) {
        std::optional<uint8_t> code;
        try {
            code = PassPalettesToFrame(input, i, header.signedFile, walk);
        } catch (const EndsEarly&) {
            ThrowEndsInFrame(i, frames.announced);
        } catch (const BadSection&) {
            // Palettes before a section of no frame's kind are a colour table; an unreadable
            // palette is told as such.
            const int64_t codeAt = walk.position + static_cast<int64_t>(layout::kFormatCode);
            if (i > 1 || input.ByteAt(codeAt) == layout::kPalette)
                throw;
        }
        if (!code)
            break;
        if (i > kMostFramesInFile)
            throw Overflow("its frame total is 32768 or more");
        if (i == 1)
            frames.announced = ReadAnnouncedTotal(input, walk.position);
        frames.starts.push_back({walk.position, walk.palettePosition});
        EnterFrame(state, i);
        SkipSection(input, i, frames.announced, *code, walk);
    }
    if (frames.starts.empty()) {
        RefuseNoFrame(state, header);
        return std::nullopt;
    }
    return frames;
}

bool InputAsLoaded(ToolState& state)
{
    return state.loadedFrames > 0 &&
        state.files.Input(FileTable::kInput).Stamp() == state.loadedStamp;
}

std::optional<FrameTable> FramesOfInput(ToolState& state, const InputHeader& header)
{
    if (InputAsLoaded(state))
        return state.loadedTable;
    return IndexFrames(state, header);
}

std::string InputNote(const ToolState& state)
{
    return state.inputLooksLikeIlda
        ? ""
        : "The file does not look like an ILDA file: it does not begin with \"ILDA\". ";
}

void EnterFrame(ToolState& state, int32_t frame)
{
    state.ShowFrameCounter(std::to_string(frame));
    state.window.PumpEvents();
}

SaveLook EnterFrameAtPace(ToolState& state, int32_t frame, SavePacer& pacer, bool last)
{
    const SaveLook look = pacer.Next(last);
    if (look.show)
        state.ShowFrameCounter(std::to_string(frame));
    if (look.pump)
        state.window.PumpEvents();
    return look;
}

uint8_t EnterSectionOfWalk(ToolState& state, int32_t frame, const FrameTable& frames,
    SectionWalk& walk, SavePacer* pacer, bool last)
{
    if (pacer == nullptr)
        EnterFrame(state, frame);
    else
        EnterFrameAtPace(state, frame, *pacer, last);
    try {
        return PassPalettes(state.files.Input(FileTable::kInput), frame, walk, IgnorePalette {});
    } catch (const EndsEarly&) {
        ThrowEndsInFrame(frame, frames.announced);
    }
}

}  // namespace orbivane
