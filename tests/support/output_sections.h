#pragma once

// The sections of an output file as a test reads them back, decoded apart from the tool.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace orbivane::testing {

struct Section {
    int formatCode;
    int pointCount;
    int frameNumber;
    int frameTotal;
    std::vector<uint8_t> header;
    std::vector<uint8_t> records;
};

inline int Number16(const std::vector<uint8_t>& bytes, size_t at)
{
    return bytes[at] * 256 + bytes[at + 1];
}

// The bytes of a record of each format code, a palette's colour for format 2.
inline size_t RecordSize(int formatCode)
{
    switch (formatCode) {
    case 1:
        return 6;
    case 2:
        return 3;
    case 4:
        return 10;
    default:
        return 8;
    }
}

// Every section of a file, its end section included; a section cut short keeps the records
// the file holds.
inline std::vector<Section> Sections(const std::vector<uint8_t>& file)
{
    std::vector<Section> sections;
    size_t at = 0;
    while (at + 32 <= file.size()) {
        Section section;
        section.header.assign(
            file.begin() + static_cast<long>(at), file.begin() + static_cast<long>(at + 32));
        section.formatCode = file[at + 7];
        section.pointCount = Number16(file, at + 24);
        section.frameNumber = Number16(file, at + 26);
        section.frameTotal = Number16(file, at + 28);
        at += 32;
        const size_t recordSize = RecordSize(section.formatCode);
        const size_t end = at + recordSize * static_cast<size_t>(section.pointCount);
        section.records.assign(file.begin() + static_cast<long>(at),
            file.begin() + static_cast<long>(std::min(end, file.size())));
        at = end;
        sections.push_back(section);
    }
    return sections;
}

}  // namespace orbivane::testing
