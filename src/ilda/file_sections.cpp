#include "ilda/file_sections.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "files/errors.h"
#include "ilda/header_fields.h"
#include "ilda/layout.h"

namespace orbivane {

namespace {

constexpr auto kHeaderBytes = static_cast<int64_t>(layout::kHeaderSize);

SectionKind KindOfCode(uint8_t formatCode)
{
    if (layout::IsImage(formatCode))
        return SectionKind::kFrame;
    if (formatCode == layout::kPalette)
        return SectionKind::kPalette;
    if (formatCode == layout::kColourTable)
        return SectionKind::kColourTable;
    return SectionKind::kOtherCode;
}

bool HasRecords(SectionKind kind)
{
    return kind == SectionKind::kFrame || kind == SectionKind::kPalette ||
        kind == SectionKind::kColourTable;
}

// Whether the walk goes on behind a section of this kind.
bool GoesOn(const Section& section)
{
    return section.whole && HasRecords(section.kind);
}

}  // namespace

int64_t Section::Records() const
{
    return position + kHeaderBytes;
}

int64_t Section::End() const
{
    assert(HasRecords(kind));
    const size_t size = kind == SectionKind::kFrame ? layout::RecordOf(formatCode).size
                                                    : layout::kPaletteEntrySize;
    return Records() + static_cast<int64_t>(size) * count;
}

bool StartsWithSignature(InputFile& input)
{
    try {
        return std::memcmp(input.PeekAt(1 + static_cast<int64_t>(layout::kSignature), 4), "ILDA",
                   4) == 0;
    } catch (const EndsEarly&) {
        return false;
    }
}

Section FileSections::Next()
{
    Section section = At(position_);
    if (section.kind == SectionKind::kColourTable && section.whole)
        section = Paired(section);
    if (GoesOn(section))
        position_ = section.End();
    return section;
}

Section FileSections::At(int64_t position)
{
    Section section;
    section.position = position;
    const int64_t left = input_.Size() - (position - 1);
    if (left <= 0)
        return section;
    if (left < kHeaderBytes) {
        // In a file that begins with the signature, only bytes that begin as it does are a
        // header, cut short; others are a header without it, which ends the frames.
        const auto signature = static_cast<size_t>(std::min<int64_t>(left, 4));
        section.signature = std::memcmp(input_.PeekAt(position, signature), "ILDA", signature) == 0;
        section.kind = signedFile_ && !section.signature ? SectionKind::kUnsigned
                                                          : SectionKind::kCutHeader;
        section.whole = false;
        return section;
    }
    const uint8_t* header = input_.PeekAt(position, layout::kHeaderSize);
    section.formatCode = header[layout::kFormatCode];
    section.count = header_fields::PointCount(header);
    section.signature = header_fields::HasSignature(header);
    if (section.count == 0)
        section.kind = SectionKind::kEndSection;
    else if (signedFile_ && !section.signature)
        section.kind = SectionKind::kUnsigned;
    else
        section.kind = KindOfCode(section.formatCode);
    if (HasRecords(section.kind))
        section.whole = section.End() - 1 <= input_.Size();
    return section;
}

// A whole colour table and what follows it: the frame it colours, or the table with the
// reason why it colours none. Where the end of the file comes behind it, within a header or
// right after the table, it cut the table's frame: a header cut short, which takes the table
// along.
Section FileSections::Paired(Section table)
{
    Section next = At(table.End());
    if (next.kind == SectionKind::kFileEnd) {
        next.kind = SectionKind::kCutHeader;
        next.whole = false;
    }
    if (next.kind == SectionKind::kCutHeader ||
        (next.kind == SectionKind::kFrame && layout::IsIndexed(next.formatCode) &&
            next.count == table.count)) {
        next.table = table.position;
        return next;
    }
    if (next.kind == SectionKind::kFrame && layout::IsIndexed(next.formatCode)) {
        table.fault = TableFault::kOtherCount;
        table.frameCount = next.count;
    } else {
        table.fault = TableFault::kNoFrame;
    }
    return table;
}

}  // namespace orbivane
