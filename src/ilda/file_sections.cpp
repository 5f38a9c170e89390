#include "ilda/file_sections.h"

#include <algorithm>
#include <cstring>

#include "files/errors.h"
#include "ilda/header_fields.h"
#include "ilda/layout.h"

namespace orbivane {

bool StartsWithSignature(InputFile& input)
{
    try {
        return std::memcmp(
                   input.PeekAt(1 + static_cast<int64_t>(layout::kSignature), 4), "ILDA", 4) == 0;
    } catch (const EndsEarly&) {
        return false;
    }
}

// Where fewer bytes than a header are left: the end of the file, or a header cut short; in a
// file that begins with the signature, only bytes that begin as it does are a header, and
// others are a header without it, which ends the frames.
Section FileSections::EndAt(int64_t position, int64_t left)
{
    Section section;
    section.position = position;
    section.end = position;
    if (left <= 0)
        return section;
    const auto signature = static_cast<size_t>(std::min<int64_t>(left, 4));
    section.signature = std::memcmp(input_.PeekAt(position, signature), "ILDA", signature) == 0;
    section.kind =
        signedFile_ && !section.signature ? SectionKind::kUnsigned : SectionKind::kCutHeader;
    section.whole = false;
    return section;
}

// A whole colour table and what follows it: the frame it colours, or the table with the
// reason why it colours none. Where the end of the file comes behind it, within a header or
// right after the table, it cut the table's frame: a header cut short, which takes the table
// along.
Section FileSections::Paired(Section table)
{
    Section next = At(table.end);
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
    table.header = nullptr;
    if (next.kind == SectionKind::kFrame && layout::IsIndexed(next.formatCode)) {
        table.fault = TableFault::kOtherCount;
        table.frameCount = next.count;
    } else {
        table.fault = TableFault::kNoFrame;
    }
    return table;
}

}  // namespace orbivane
