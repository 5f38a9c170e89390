#pragma once

// The sections of a file as they come, one header after the other: the one walk that the
// load, the check and the repair follow, so that they cannot disagree on what a file holds.
//
// The frames of a file are its image sections (formats 0, 1, 4 and 5) from its start up to its
// end section (the first header of 0 records), up to its end where it ends right after a
// section, or, in a file that begins with the "ILDA" signature, up to a header that lacks it.
// Fewer bytes than a header at the end of the file end nothing: they are a header cut short,
// whatever count they hold, unless the file begins with the signature and they do not begin
// as it does. Palettes are not frames. A colour table (format 3) holds the true colours of
// the indexed frame right after it, one for each of its points: the two are one frame, of
// true colour. The frame totals in the headers do not count: writers often get them wrong,
// where the sections themselves say how many there are.

#include <cstdint>

#include "files/input_file.h"
#include "ilda/header_fields.h"
#include "ilda/layout.h"

namespace orbivane {

enum class SectionKind : uint8_t {
    kFrame,  // an image section, with the colour table before it where there is one
    kPalette,
    kColourTable,  // a colour table that colours no frame (TableFault), or one cut short
    kOtherCode,  // a format code the tool does not read, so that the walk cannot go on
    kEndSection,  // a header of 0 records
    kUnsigned,  // in a file that begins with "ILDA", a header without it, whole or not
    kFileEnd,  // the end of the file, right after a section
    kCutHeader,  // the end of the file, within a header
};

// Why a colour table colours no frame.
enum class TableFault : uint8_t {
    kNone,
    kOtherCount,  // the indexed frame after it has another number of points
    kNoFrame,  // no indexed frame follows it
};

struct Section {
    SectionKind kind = SectionKind::kFileEnd;
    int64_t position = 0;  // of its header
    uint8_t formatCode = 0;
    uint16_t count = 0;  // its records: points, or colours
    bool signature = true;  // whether its header begins with "ILDA"
    // Whether the file holds all its records, and those of its colour table: false for a
    // section cut short.
    bool whole = true;
    // The header of the colour table it goes with, 0 for none: of a frame, the table of its
    // colours; of a header cut short, a table whose frame the end of the file cut, even where
    // it comes right after the table.
    int64_t table = 0;
    TableFault fault = TableFault::kNone;  // of a colour table that colours no frame
    uint16_t frameCount = 0;  // with TableFault::kOtherCount, the points of the frame after it
    // Its header in the input's buffer, until the input is read again; nullptr for less than
    // a whole header, and for a colour table, as the walk read on to the section after it.
    const uint8_t* header = nullptr;
    // Behind its last record, for a frame, a palette or a colour table; else its position.
    int64_t end = 0;

    // Where it begins, its colour table first.
    int64_t Start() const { return table != 0 ? table : position; }
    int64_t Records() const { return position + static_cast<int64_t>(layout::kHeaderSize); }
};

// Whether the frames of a file end at a section of this kind.
constexpr bool EndsFrames(SectionKind kind)
{
    return kind == SectionKind::kEndSection || kind == SectionKind::kUnsigned ||
        kind == SectionKind::kFileEnd;
}

// Whether the file begins with the signature "ILDA". It is never required, but a file
// without it is most likely no ILDA file at all, which is worth telling with a failure.
bool StartsWithSignature(InputFile& input);

// How a walk reads a header that is not in the input's buffer: with the megabyte after it,
// for a walk that reads on through the records or passes many small sections, or alone, for a
// walk over the headers of large frames, which would read a megabyte for each.
enum class HeaderReads : uint8_t { kOnward, kAlone };

// A walk over the sections of a file from its first on. It reads their headers, and asks
// the file's length, as it was opened, whether the records behind them are there.
class FileSections {
public:
    FileSections(InputFile& input, bool signedFile, HeaderReads reads = HeaderReads::kOnward)
        : input_(input), signedFile_(signedFile), reads_(reads)
    {
    }
    explicit FileSections(InputFile& input, HeaderReads reads = HeaderReads::kOnward)
        : FileSections(input, StartsWithSignature(input), reads)
    {
    }

    // The section where the walk stands, and the walk moved behind it: the first section,
    // then the one after the last returned. Where the walk cannot go on (the frames end, a
    // section is cut short, a format code of records unknown), it stays, and the same comes
    // again.
    Section Next();

    bool SignedFile() const { return signedFile_; }

private:
    Section At(int64_t position);
    Section EndAt(int64_t position, int64_t left);
    Section Paired(Section table);

    InputFile& input_;
    bool signedFile_;
    HeaderReads reads_;
    int64_t position_ = 1;
};

namespace detail {

inline SectionKind KindOfCode(uint8_t formatCode)
{
    if (layout::IsImage(formatCode))
        return SectionKind::kFrame;
    if (formatCode == layout::kPalette)
        return SectionKind::kPalette;
    if (formatCode == layout::kColourTable)
        return SectionKind::kColourTable;
    return SectionKind::kOtherCode;
}

}  // namespace detail

// Inline, as the load and the check meet a header every few hundred bytes.
inline Section FileSections::Next()
{
    Section section = At(position_);
    if (section.kind == SectionKind::kColourTable && section.whole)
        section = Paired(section);
    if (section.whole)
        position_ = section.end;
    return section;
}

inline Section FileSections::At(int64_t position)
{
    const int64_t left = input_.Size() - (position - 1);
    if (left < static_cast<int64_t>(layout::kHeaderSize))
        return EndAt(position, left);
    Section section;
    section.position = position;
    section.end = position;
    section.header = reads_ == HeaderReads::kOnward
        ? input_.RunAt(position, layout::kHeaderSize).data
        : input_.PeekAt(position, layout::kHeaderSize);
    section.formatCode = section.header[layout::kFormatCode];
    section.count = header_fields::PointCount(section.header);
    section.signature = header_fields::HasSignature(section.header);
    if (section.count == 0) {
        section.kind = SectionKind::kEndSection;
        return section;
    }
    if (signedFile_ && !section.signature) {
        section.kind = SectionKind::kUnsigned;
        return section;
    }
    section.kind = detail::KindOfCode(section.formatCode);
    if (section.kind == SectionKind::kOtherCode)
        return section;
    const size_t size = section.kind == SectionKind::kFrame
        ? layout::RecordOf(section.formatCode).size
        : layout::kPaletteEntrySize;
    section.end = section.Records() + static_cast<int64_t>(size) * section.count;
    section.whole = section.end - 1 <= input_.Size();
    return section;
}

}  // namespace orbivane
