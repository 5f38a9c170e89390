#pragma once

// Reading ILDA sections from the buffered input into the frame store. Positions are byte
// positions counted from 1; a section begins with its header.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "files/input_file.h"
#include "ilda/codec.h"
#include "ilda/colour_table.h"
#include "ilda/errors.h"
#include "ilda/file_sections.h"
#include "ilda/frame_store.h"
#include "ilda/layout.h"

namespace orbivane {

struct InputHeader {
    uint8_t formatCode = 0;  // of the first section
    // Whether the file begins with "ILDA": only then does a header without it end the frames.
    bool signedFile = true;
};

// The format code of the first header, and whether the file begins with "ILDA". Throws
// EndsEarly when the file is shorter than the header of a frame up to its frame total.
InputHeader ReadFirstHeader(InputFile& input);

// The frame total in the header of the frame at position, 0 to 65535: for messages alone.
int32_t ReadAnnouncedTotal(InputFile& input, int64_t position);

// The point count of the section at position; Overflow names the frame for 32768 or more.
int16_t ReadPointCount(InputFile& input, int64_t position, int32_t frame);

[[noreturn]] void ThrowTooManyPoints(int32_t frame);

// The reason for a read past the end of the input, told in terms of the walk; announced is
// the frame total of the first frame's header, which the message names where it reaches the
// frame, as a file cut short most often is one that its writer did not finish.
[[noreturn]] void ThrowEndsInFrame(int32_t frame, int32_t announced);

// Where a walk over the sections stands: the next section, the palette in effect there
// with the position of its section (0: none), and the colour table of the frame there, where
// the walk has passed one (the position of its header, else 0).
struct SectionWalk {
    int64_t position = 1;
    Palette palette;
    int64_t palettePosition = 0;
    int64_t table = 0;
};

// The format code of the section at position, met on the way to frame `frame`: a frame's, a
// palette's or a colour table's. Throws BadSection for any other, naming the frame it
// follows.
uint8_t ReadSectionCode(InputFile& input, int64_t position, int32_t frame);

// Reads the palette section at walk.position on the way to frame `frame` and moves the walk
// behind it. A palette with colours becomes the one in effect, and true is returned; one
// without changes nothing. Throws BadSection for more than 256 colours.
bool ReadPalette(InputFile& input, int32_t frame, SectionWalk& walk);

// Moves the walk behind the colour table at walk.position, which the frame after it takes
// its colours from.
void PassColourTable(InputFile& input, SectionWalk& walk);

// Passes the palette sections ahead of frame `frame`, onPalette(palette) for each that takes
// effect, and the frame's colour table, and returns the frame's format code. For a walk over
// frames that the file is known to hold (FrameTable).
template <typename OnPalette>
uint8_t PassPalettes(InputFile& input, int32_t frame, SectionWalk& walk, OnPalette&& onPalette)
{
    uint8_t code = 0;
    while ((code = ReadSectionCode(input, walk.position, frame)) == layout::kPalette ||
        code == layout::kColourTable) {
        if (code == layout::kColourTable)
            PassColourTable(input, walk);
        else if (ReadPalette(input, frame, walk))
            onPalette(std::as_const(walk.palette));
    }
    return code;
}

// The same for a walk over the sections that does not know yet whether there is a frame
// `frame`: its section, the palettes ahead of it read into walk; or, where there is none,
// the section met in its place: where the frames end, a header cut short, a format code the
// tool does not read, or a colour table that colours no frame. Throws as ReadPalette does.
Section PassToFrame(InputFile& input, FileSections& sections, int32_t frame, SectionWalk& walk);

// Throws for a section met in the place of frame `frame` that a walk cannot pass: EndsEarly
// for one cut short (ThrowEndsInFrame, with announced), BadSection for a format code the tool
// does not read and for a colour table that colours no frame.
[[noreturn]] void ThrowUnreadable(const Section& section, int32_t frame, int32_t announced);

namespace detail {

// Records first to last of a run in the input's buffer, into the frame store. All of a
// point's bytes are read before any of its values is stored; with no per-point action the
// compiler stores several points at a time.
template <const layout::Record& kRecord, typename AfterPoint>
void StoreRecords(const uint8_t* __restrict records, FrameStore& store, int first, int last,
    AfterPoint&& afterPoint)
{
    for (int j = first; j <= last; ++j) {
        const uint8_t* record = records + kRecord.size * static_cast<size_t>(j - first);
        const uint8_t x = ConvertValue(record[kRecord.x]);
        const uint8_t y = ConvertValue(record[kRecord.y]);
        const uint8_t z = kRecord.hasZ ? ConvertValue(record[kRecord.z]) : 0;
        const uint8_t status = record[kRecord.status];
        // An indexed frame's colours are looked up afterwards, and only with a palette.
        const uint8_t color = kRecord.trueColour ? 0 : record[kRecord.color];
        const uint8_t red = kRecord.trueColour ? record[kRecord.red] : 0;
        const uint8_t green = kRecord.trueColour ? record[kRecord.green] : 0;
        const uint8_t blue = kRecord.trueColour ? record[kRecord.blue] : 0;
        store.PointColor[j] = color;
        store.PointRed[j] = red;
        store.PointGreen[j] = green;
        store.PointBlue[j] = blue;
        store.PointX[j] = x;
        store.PointY[j] = y;
        store.PointZ[j] = z;
        store.PointStatus[j] = status;
        afterPoint(j);
    }
    // The whole coordinates in a pass of their own: in one loop with the rest, the compiler
    // no longer stores several points at a time.
    for (int j = first; j <= last; ++j) {
        const uint8_t* record = records + kRecord.size * static_cast<size_t>(j - first);
        store.FullX[j] = Signed16(record + kRecord.x);
        store.FullY[j] = Signed16(record + kRecord.y);
        store.FullZ[j] = kRecord.hasZ ? Signed16(record + kRecord.z) : int16_t {0};
    }
}

// The colours of points first to last of an indexed frame: from its palette, or from the
// default palette when it has none; white for an index past the palette's last colour.
void LookUpColours(FrameStore& store, int first, int last);

}  // namespace detail

namespace detail {

// Records first to last of a section of the given format code, one after the other from
// `records` on, into the frame store.
// The colours of an indexed frame are looked up unless lookUpColours is false: an ILDA output
// writes the indices alone, and only a frame that is shown needs its colours.
template <typename AfterPoint>
void StoreRun(uint8_t formatCode, const uint8_t* records, FrameStore& store, int first, int last,
    AfterPoint&& afterPoint, bool lookUpColours = true)
{
    switch (formatCode) {
    case layout::kIndexed3D:
        StoreRecords<layout::k3D>(records, store, first, last, afterPoint);
        break;
    case layout::kIndexed2D:
        StoreRecords<layout::k2D>(records, store, first, last, afterPoint);
        break;
    case layout::kTrueColour3D:
        StoreRecords<layout::k3DTrueColour>(records, store, first, last, afterPoint);
        break;
    default:
        StoreRecords<layout::k2DTrueColour>(records, store, first, last, afterPoint);
        break;
    }
    if (lookUpColours && !layout::RecordOf(formatCode).trueColour)
        LookUpColours(store, first, last);
}

// A frame with points takes the kind of its section and, when indexed, the palette in effect.
inline void TakeKind(FrameStore& store, uint8_t formatCode, const Palette& palette)
{
    const bool trueColour = layout::RecordOf(formatCode).trueColour;
    store.TrueColour = trueColour;
    store.FramePalette = trueColour ? Palette {} : palette;
}

}  // namespace detail

// The count records of section `frame`, of the given format code, from `position` on, into
// the frame store; returns the position behind them. Whole records come straight from the
// input's buffer. With points, the frame's kind and, for an indexed frame, palette are kept
// with them; the colours are looked up unless lookUpColours is false. On a failure the points
// stored so far stay, and PointCount counts them.
template <typename AfterPoint>
int64_t ReadRecords(InputFile& input, FrameStore& store, int32_t frame, uint8_t formatCode,
    const Palette& palette, int64_t position, int16_t count, AfterPoint&& afterPoint,
    bool lookUpColours = true)
{
    const size_t size = layout::RecordOf(formatCode).size;
    if (count > 0)
        detail::TakeKind(store, formatCode, palette);
    int32_t j = 1;
    while (j <= count) {
        const InputFile::Run run = input.RunAt(position, size);
        if (j > kMaxPoints)
            ThrowTooManyPoints(frame);
        const int32_t inRun = static_cast<int32_t>(run.size / size);
        const int32_t last = std::min({static_cast<int32_t>(count), j + inRun - 1, kMaxPoints});
        detail::StoreRun(formatCode, run.data, store, j, last, afterPoint, lookUpColours);
        position += static_cast<int64_t>(size) * (last - j + 1);
        j = last + 1;
        store.PointCount = static_cast<int16_t>(last);
    }
    return position;
}

// The colours of the frame in the store, for an indexed frame stored without them.
void LookUpStoredColours(FrameStore& store);

// A frame's section as it lies in the input, its records not yet stored: for storing them on
// another thread, as ReadSection would have stored them. The records of many sections lie one
// after the other in one buffer, so that many frames are handed over at once.
struct SectionCopy {
    uint8_t formatCode = 0;
    int16_t count = 0;
    size_t first = 0;  // where its records begin in the buffer
};

// Copies frame `frame`, a section of the given format code at walk.position, to the end of
// records, and moves the walk behind it. Fails where ReadSection would, but before anything
// is copied of a frame of more than 32000 points: the reading of such a frame, and of any
// other that fails, is left to ReadSection. A failure leaves records as they were.
SectionCopy CopySection(InputFile& input, int32_t frame, uint8_t formatCode, SectionWalk& walk,
    std::vector<uint8_t>& records);

// The copied frame's points, from records (the buffer it was copied into), into the store as
// ReadSection stores them with palette in effect: a frame without points leaves the store as
// it was. The colours of an indexed frame are looked up only when lookUpColours is true.
void StoreSection(const SectionCopy& copy, const uint8_t* records, const Palette& palette,
    FrameStore& store, bool lookUpColours = true);

// Reads frame `frame`, a section of the given format code at walk.position, into the frame
// store with the walk's palette, moves the walk behind it and returns its point count.
// atStart runs once the point count is known, afterPoint(j) after point j is stored. A
// section without points leaves the store as it was. The colours of an indexed frame are
// looked up unless lookUpColours is false; a frame with a colour table (walk.table) takes
// its colours from the table once all its points are stored, and is one of true colour.
template <typename AtStart, typename AfterPoint>
int16_t ReadSection(InputFile& input, FrameStore& store, int32_t frame, uint8_t formatCode,
    SectionWalk& walk, AtStart&& atStart, AfterPoint&& afterPoint, bool lookUpColours = true)
{
    const int16_t count = ReadPointCount(input, walk.position, frame);
    atStart();
    const int64_t table = std::exchange(walk.table, 0);
    walk.position = ReadRecords(input, store, frame, formatCode, walk.palette,
        walk.position + static_cast<int64_t>(layout::kHeaderSize), count, afterPoint,
        lookUpColours && table == 0);
    if (table != 0 && count > 0)
        StoreTableColours(input, table, store);
    return count;
}

// Passes over frame `frame`, a section of the given format code at walk.position, reading
// only its header and its last record, and fails where reading all of it would: at a point
// count of 32768 or more, at the first point that the file does not hold (told with
// ThrowEndsInFrame and announced), or at point 32001. Moves the walk behind it and returns
// its point count. A pass that reads the points all the same gives readRecords, which is
// called with the position of the first record and the count, at most 32000, of the frame
// before its last record is looked at: so the input is read in order, that look finds the
// record in the buffer, and a read past the end fails as above.
int16_t SkipSection(InputFile& input, int32_t frame, int32_t announced, uint8_t formatCode,
    SectionWalk& walk, const std::function<void(int64_t records, int32_t count)>& readRecords = {});

}  // namespace orbivane
