#include "tool/input_walk.h"

namespace orbivane {

namespace {

constexpr char kRefusalTitle[] = "Uuuuups!";

// Whether the file's first section, a colour table, has an indexed frame after it: whether
// it is read as a frame's colours, or refused as a colour table alone.
bool TableBeforeFrame(InputFile& input, const InputHeader& header)
{
    const Section first = FileSections(input, header.signedFile).Next();
    return first.kind == SectionKind::kFrame || first.fault == TableFault::kOtherCount;
}

// A first section that is neither a frame, nor a palette, nor a colour table before a frame.
bool Refuse(ToolState& state, InputFile& input, const InputHeader& header)
{
    if (layout::IsImage(header.formatCode) || header.formatCode == layout::kPalette)
        return false;
    const bool table = header.formatCode == layout::kColourTable;
    if (table && TableBeforeFrame(input, header))
        return false;
    const std::string note = InputNote(state);
    if (table)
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

// Whether the section met in the place of the first frame, after palettes, shows that the
// file holds none: the frames end there, or a section of no frame's kind follows, or a colour
// table that no frame follows, and the palettes before it are a colour table.
bool NoFrameAfterPalettes(const Section& section)
{
    return EndsFrames(section.kind) || section.kind == SectionKind::kOtherCode ||
        (section.kind == SectionKind::kColourTable && section.fault == TableFault::kNoFrame);
}

// The frame total that the first frame's header announces, for messages: also where the
// header is cut short after it.
int32_t AnnouncedBy(InputFile& input, const Section& first)
{
    const bool frame = first.kind == SectionKind::kFrame ||
        (first.kind == SectionKind::kCutHeader && first.table == 0);
    const int64_t totalEnd = first.position + static_cast<int64_t>(layout::kFrameTotal) + 2;
    return frame && totalEnd - 1 <= input.Size() ? ReadAnnouncedTotal(input, first.position) : 0;
}

}  // namespace

bool RefuseNonImageData(ToolState& state, InputFile& input, const InputHeader& header)
{
    if (Refuse(state, input, header))
        return true;
    if (header.formatCode != layout::kPalette)
        return false;
    FileSections sections(input, header.signedFile);
    SectionWalk walk;
    if (!NoFrameAfterPalettes(PassToFrame(input, sections, 1, walk)))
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
    if (Refuse(state, input, header))
        return std::nullopt;
    closingOnRefusal.Release();
    return header;
}

std::optional<FrameTable> IndexFrames(ToolState& state, const InputHeader& header, int32_t upTo)
{
    InputFile& input = state.files.Input(FileTable::kInput);
    FrameTable frames;
    FileSections sections(input, header.signedFile);
    SectionWalk walk;
    for (int32_t i = 1; i <= upTo; ++i) {
        Section section;
        try {
            section = PassToFrame(input, sections, i, walk);
        } catch (const EndsEarly&) {
            ThrowEndsInFrame(i, frames.announced);
        }
        if (i == 1)
            frames.announced = AnnouncedBy(input, section);
        if (section.kind != SectionKind::kFrame) {
            if (EndsFrames(section.kind) || (i == 1 && NoFrameAfterPalettes(section)))
                break;
            ThrowUnreadable(section, i, frames.announced);
        }
        if (i > kMostFramesInFile)
            throw Overflow("its frame total is 32768 or more");
        frames.starts.push_back(
            {section.position, section.table != 0 ? section.table : walk.palettePosition});
        EnterFrame(state, i);
        walk.position = section.position;
        SkipSection(input, i, frames.announced, section.formatCode, walk);
        // Records past the length the file had when it was opened are not the file's.
        if (!section.whole)
            ThrowEndsInFrame(i, frames.announced);
    }
    if (frames.starts.empty()) {
        RefuseNoFrame(state, header);
        return std::nullopt;
    }
    return frames;
}

bool InputAsLoaded(ToolState& state)
{
    // The count is tested first, so without a loaded file the stamp is not read; otherwise file
    // number 1 must be open.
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
    // The pacer is asked once per frame and decides separately on showing the counter and pumping
    // events.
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
        // Leaves the walk at the frame's own section with its points unread; the caller must move
        // it on before entering the next frame.
        return PassPalettes(state.files.Input(FileTable::kInput), frame, walk, IgnorePalette {});
    } catch (const EndsEarly&) {
        ThrowEndsInFrame(frame, frames.announced);
    }
}

}  // namespace orbivane
