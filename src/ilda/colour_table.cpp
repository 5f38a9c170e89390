/*
 * Joins a colour table to the indexed frame after it, by two paths: StoreTableColours recolours a
 * frame already in the store, and WriteTrueColourRecords turns raw records into true-colour ones
 * without a store. Both pair table entry and point by position and check no counts, so the caller
 * must have matched them first.
 */
#include "ilda/colour_table.h"

#include <cassert>
#include <cstring>

#include "ilda/layout.h"

namespace orbivane {

namespace {

constexpr auto kHeaderBytes = static_cast<int64_t>(layout::kHeaderSize);

std::string Times(int64_t count, const std::string& one, const std::string& many)
{
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

uint8_t TrueColourCodeOf(uint8_t indexedCode)
{
    assert(layout::IsIndexed(indexedCode));
    return indexedCode == layout::kIndexed3D ? layout::kTrueColour3D : layout::kTrueColour2D;
}

void StoreTableColours(InputFile& input, int64_t table, FrameStore& store)
{
    // The frame's points must be in the store already, as their number tells how much of the table
    // to read.
    const int count = store.PointCount;
    const uint8_t* colours =
        input.PeekAt(table + kHeaderBytes, layout::kPaletteEntrySize * static_cast<size_t>(count));
    store.TrueColour = true;
    store.FramePalette = Palette {};
    // Points count from 1 and table entries from 0: point 3 takes bytes 6 to 8.
    for (int j = 1; j <= count; ++j) {
        const uint8_t* colour = colours + layout::kPaletteEntrySize * static_cast<size_t>(j - 1);
        store.PointColor[j] = 0;
        store.PointRed[j] = colour[0];
        store.PointGreen[j] = colour[1];
        store.PointBlue[j] = colour[2];
    }
}

void WriteTrueColourRecords(
    uint8_t indexedCode, const uint8_t* records, const uint8_t* colours, size_t count, uint8_t* out)
{
    // Records of the two formats differ in size, so source and target advance by different steps
    // and must not overlap.
    const layout::Record& from = layout::RecordOf(indexedCode);
    const layout::Record& to = layout::RecordOf(TrueColourCodeOf(indexedCode));
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* record = records + from.size * i;
        const uint8_t* colour = colours + layout::kPaletteEntrySize * i;
        uint8_t* written = out + to.size * i;
        // The coordinates and the status lie in the same places in both.
        std::memcpy(written, record, from.status + 1);
        // The target offsets come from the layout, as a record need not keep the table's order of
        // red, green, blue.
        written[to.red] = colour[0];
        written[to.green] = colour[1];
        written[to.blue] = colour[2];
    }
}

std::string TableFaultText(const Section& table, const std::string& place)
{
    const std::string what = "the colour table (format 3) " + place;
    if (table.fault == TableFault::kOtherCount)
        return what + " has " + Times(table.count, "colour", "colours") +
            ", but the frame after it has " + Times(table.frameCount, "point", "points");
    return what + " is followed by no indexed frame (format 0 or 1) to take its colours";
}

}  // namespace orbivane
