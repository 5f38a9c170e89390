#include "ilda/section_reader.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <string>

#include "ilda/default_palette.h"
#include "ilda/numbers.h"

namespace orbivane {

namespace {

constexpr Rgb kWhite {255, 255, 255};

uint16_t ReadUnsigned16(InputFile& input, int64_t position)
{
    const uint8_t* bytes = input.PeekAt(position, 2);
    return static_cast<uint16_t>(bytes[0] * 256 + bytes[1]);
}

int16_t ReadNumber16(InputFile& input, int64_t position)
{
    return Checked16(ReadUnsigned16(input, position));
}

// The byte position of a header field of the section at position.
int64_t FieldAt(int64_t position, size_t offset)
{
    return position + static_cast<int64_t>(offset);
}

int64_t RecordsAt(int64_t position)
{
    return position + static_cast<int64_t>(layout::kHeaderSize);
}

// The section that frame `frame` comes after, for a message.
std::string After(int32_t frame)
{
    return frame <= 1 ? "before frame 1" : "after frame " + std::to_string(frame - 1);
}

[[noreturn]] void ThrowOtherCode(uint8_t code, int32_t frame)
{
    throw BadSection("the section " + After(frame) + " has format code " + std::to_string(code) +
        "; only ILDA formats 0, 1, 2, 4 and 5 can be read");
}

// Where the palette section at position ends; throws BadSection for too many colours and
// EndsEarly when the file does not hold all of them.
int64_t PaletteEnd(InputFile& input, int64_t position, int32_t frame, uint16_t& count)
{
    count = ReadUnsigned16(input, FieldAt(position, layout::kPointCount));
    if (count > layout::kMaxPaletteColours)
        throw BadSection("the palette " + After(frame) + " has " + std::to_string(count) +
            " colours, more than the 256 a palette can hold");
    const int64_t end =
        RecordsAt(position) + static_cast<int64_t>(layout::kPaletteEntrySize) * count;
    if (count > 0)
        input.PeekAt(end - 1, 1);
    return end;
}

// From this size on a skimmed frame's last record is read with the header behind it and
// nothing else: reading all of a large frame would cost more than the one more read per frame.
constexpr int64_t kSmallestLargeFrame = 64 << 10;

// Reads the last of a frame's `reached` records, from `records` on, which are `size` bytes
// each. Of a small frame the next header is most likely in the buffered megabyte anyway.
void PeekLastRecord(InputFile& input, int64_t records, int32_t reached, int64_t size)
{
    const auto length = static_cast<size_t>(size);
    const size_t readLength =
        reached * size >= kSmallestLargeFrame ? length + layout::kHeaderSize : length;
    input.PeekAt(records + (reached - 1) * size, length, readLength);
}

}  // namespace

InputHeader ReadFirstHeader(InputFile& input)
{
    InputHeader header;
    header.signedFile = StartsWithSignature(input);
    header.formatCode = input.ByteAt(FieldAt(1, layout::kFormatCode));
    // A first frame's header must reach its frame total, though the total is not used: a
    // file shorter than that is no ILDA file.
    if (layout::IsImage(header.formatCode))
        ReadAnnouncedTotal(input, 1);
    return header;
}

int32_t ReadAnnouncedTotal(InputFile& input, int64_t position)
{
    return ReadUnsigned16(input, FieldAt(position, layout::kFrameTotal));
}

int16_t ReadPointCount(InputFile& input, int64_t position, int32_t frame)
{
    try {
        return ReadNumber16(input, FieldAt(position, layout::kPointCount));
    } catch (const Overflow&) {
        throw Overflow("frame " + std::to_string(frame) + " has a point count of 32768 or more");
    }
}

void ThrowTooManyPoints(int32_t frame)
{
    throw IndexOutOfRange("frame " + std::to_string(frame) + " has more than 32000 points");
}

void ThrowEndsInFrame(int32_t frame, int32_t announced)
{
    const std::string where = "it ends in frame " + std::to_string(frame);
    if (announced < frame)
        throw EndsEarly(where + ", in the middle of a section");
    throw EndsEarly(
        where + ", before the " + std::to_string(announced) + " frames its first header announces");
}

uint8_t ReadSectionCode(InputFile& input, int64_t position, int32_t frame)
{
    const uint8_t code = input.ByteAt(FieldAt(position, layout::kFormatCode));
    if (!layout::IsImage(code) && code != layout::kPalette && code != layout::kColourTable)
        ThrowOtherCode(code, frame);
    return code;
}

bool ReadPalette(InputFile& input, int32_t frame, SectionWalk& walk)
{
    uint16_t count = 0;
    const int64_t end = PaletteEnd(input, walk.position, frame, count);
    if (count > 0) {
        walk.palettePosition = walk.position;
        const uint8_t* bytes =
            input.PeekAt(RecordsAt(walk.position), layout::kPaletteEntrySize * count);
        walk.palette = Palette {};
        walk.palette.count = static_cast<int16_t>(count);
        for (size_t i = 0; i < count; ++i) {
            const uint8_t* entry = bytes + layout::kPaletteEntrySize * i;
            walk.palette.colours[i] = {entry[0], entry[1], entry[2]};
        }
    }
    walk.position = end;
    return count > 0;
}

void PassColourTable(InputFile& input, SectionWalk& walk)
{
    walk.table = walk.position;
    walk.position = RecordsAt(walk.position) +
        static_cast<int64_t>(layout::kPaletteEntrySize) *
            ReadUnsigned16(input, FieldAt(walk.position, layout::kPointCount));
}

Section PassToFrame(InputFile& input, FileSections& sections, int32_t frame, SectionWalk& walk)
{
    Section section = sections.Next();
    while (section.kind == SectionKind::kPalette) {
        walk.position = section.position;
        ReadPalette(input, frame, walk);
        // Colours past the length the file had when it was opened are not the file's.
        if (!section.whole)
            throw EndsEarly("the file ends in a palette");
        section = sections.Next();
    }
    return section;
}

void ThrowUnreadable(const Section& section, int32_t frame, int32_t announced)
{
    if (!section.whole)
        ThrowEndsInFrame(frame, announced);
    if (section.kind == SectionKind::kColourTable)
        throw BadSection(TableFaultText(section, After(frame)));
    assert(section.kind == SectionKind::kOtherCode);
    ThrowOtherCode(section.formatCode, frame);
}

void detail::LookUpColours(FrameStore& store, int first, int last)
{
    // Every index in one table: the palette's colours, then white past its last one, as a
    // laser shows an index that its palette does not hold.
    const Palette& palette = store.FramePalette.count > 0 ? store.FramePalette : DefaultPalette();
    std::array<Rgb, layout::kMaxPaletteColours> colours;
    colours.fill(kWhite);
    std::copy_n(palette.colours.begin(), palette.count, colours.begin());
    for (int j = first; j <= last; ++j) {
        const Rgb& colour = colours[store.PointColor[j]];
        store.PointRed[j] = colour.red;
        store.PointGreen[j] = colour.green;
        store.PointBlue[j] = colour.blue;
    }
}

void LookUpStoredColours(FrameStore& store)
{
    if (!store.TrueColour && store.PointCount > 0)
        detail::LookUpColours(store, 1, store.PointCount);
}

SectionCopy CopySection(InputFile& input, int32_t frame, uint8_t formatCode, SectionWalk& walk,
    std::vector<uint8_t>& records)
{
    const int16_t count = ReadPointCount(input, walk.position, frame);
    if (count > kMaxPoints)
        ThrowTooManyPoints(frame);
    const size_t size =
        layout::RecordOf(formatCode).size * static_cast<size_t>(std::max<int16_t>(count, 0));
    const SectionCopy copy {formatCode, count, records.size()};
    int64_t position = RecordsAt(walk.position);
    try {
        for (size_t done = 0; done < size;) {
            const InputFile::Run run = input.RunAt(position, 1);
            const size_t piece = std::min(run.size, size - done);
            records.insert(records.end(), run.data, run.data + piece);
            done += piece;
            position += static_cast<int64_t>(piece);
        }
    } catch (...) {
        records.resize(copy.first);
        throw;
    }
    walk.position = position;
    return copy;
}

void StoreSection(const SectionCopy& copy, const uint8_t* records, const Palette& palette,
    FrameStore& store, bool lookUpColours)
{
    if (copy.count <= 0)
        return;
    detail::TakeKind(store, copy.formatCode, palette);
    detail::StoreRun(
        copy.formatCode, records + copy.first, store, 1, copy.count, [](int) {}, lookUpColours);
    store.PointCount = copy.count;
}

int16_t SkipSection(InputFile& input, int32_t frame, int32_t announced, uint8_t formatCode,
    SectionWalk& walk, const std::function<void(int64_t records, int32_t count)>& readRecords)
{
    const auto size = static_cast<int64_t>(layout::RecordOf(formatCode).size);
    const int64_t records = RecordsAt(walk.position);
    int16_t count = 0;
    try {
        count = ReadPointCount(input, walk.position, frame);
        if (readRecords && count > 0)
            readRecords(records, std::min<int32_t>(count, kMaxPoints));
        const int32_t reached = std::min<int32_t>(count, kMaxPoints + 1);
        if (reached > 0)
            PeekLastRecord(input, records, reached, size);
    } catch (const EndsEarly&) {
        ThrowEndsInFrame(frame, announced);
    }
    if (count > kMaxPoints)
        ThrowTooManyPoints(frame);
    walk.position = records + count * size;
    walk.table = 0;
    return count;
}

}  // namespace orbivane
