/*
 * Checks the bytes that the ILDA writer functions produce for headers, points, whole frames,
 * palettes and the end section. A test passes such a call to Written, which commits a real file
 * and reads it back, and compares the result with literal bytes or with a second calculation made
 * in the test. Points count from 1 in the frame store. The 8-bit point writers also put clamped
 * coordinates back into the store they are given, so the order of writing and looking matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>

#include "ilda/writer.h"
#include "support/tool_fixture.h"

namespace orbivane {
namespace {

using Bytes = std::vector<uint8_t>;

class Writer : public testing::ToolFixture {
protected:
    Bytes Written(const std::function<void(OutputFile&)>& write)
    {
        // Calls within one test share this name, and a later commit must replace the earlier file:
        // FrameHeaderFields and the full-resolution test both write twice and check exact sizes.
        const std::string path = PathOf("out.ild");
        {
            // The inner scope destroys the output before the file is read. Commit has to come
            // first, because an output destroyed without it leaves no file to read.
            OutputFile output(path);
            write(output);
            output.Commit();
        }
        return testing::ReadAll(path);
    }

    Bytes Header(int16_t count, int32_t index, int32_t total)
    {
        // Writes a header with no records after it, so the result is 32 bytes and its number
        // fields stand at offsets 24 to 31.
        return Written([&](OutputFile& out) { WriteFrameHeader(out, 0, count, index, total); });
    }

    // Point 1 of a frame of pointCount points: the last of a frame of one.
    Bytes Point(int16_t x, int16_t y, uint8_t status, int16_t pointCount, uint8_t color = 5)
    {
        // A reference, not a copy: the table test looks at this same store afterwards to see the
        // coordinates the writer put back.
        FrameStore& store = state->store;
        store.ScreenX[1] = x;
        store.ScreenY[1] = y;
        store.PointStatus[1] = status;
        store.PointColor[1] = color;
        return Written([&](OutputFile& out) { WritePoint(out, store, 0, 1, pointCount); });
    }
};

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

Bytes Ascii(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

TEST_F(Writer, FrameHeaderOfFrame1Of200With300Points)
{
    // Numbers go high byte first, and the frame number is written one lower than the index passed:
    // 300 points give 0x01 0x2C, frame 1 gives 0, and 200 frames give 0x00 0xC8.
    EXPECT_EQ(Header(300, 1, 200),
        Concat({{0x49, 0x4C, 0x44, 0x41, 0, 0, 0, 0}, Bytes(8, 0x20), Ascii("Orbivane"),
            {0x01, 0x2C, 0x00, 0x00, 0x00, 0xC8, 0x00, 0x00}}));
}

TEST_F(Writer, FrameHeaderFields)
{
    const Bytes header = Header(32000, 257, 1000);
    // Stops the test on a wrong size, since the iterator arithmetic below needs at least 24 bytes.
    ASSERT_EQ(header.size(), 32u);
    // 32000 is 0x7D00, index 257 is written as 256 or 0x0100, and 1000 is 0x03E8, so a lost or
    // swapped high byte shows in each field.
    EXPECT_EQ(Bytes(header.begin() + 24, header.end()),
        (Bytes {0x7D, 0x00, 0x01, 0x00, 0x03, 0xE8, 0, 0}));
    const Bytes empty = Header(0, 1, 1);
    EXPECT_EQ(Bytes(empty.begin() + 24, empty.end()), (Bytes {0, 0, 0, 0, 0, 1, 0, 0}));
}

// The record is x, y and z in two bytes each, then status and colour index. storedX and storedY
// are what the store holds after the write: clamped, but with y not turned over as it is in the
// record.
struct PointCase {
    const char* name;
    int16_t x, y;
    uint8_t status;
    int16_t pointCount;  // 1: the point is the frame's last
    Bytes record;
    int16_t storedX, storedY;
};

void PrintTo(const PointCase& row, std::ostream* out)
{
    *out << row.name;
}

// Takes the parameter through WithParamInterface, because Writer already has the gtest Test class
// as a base and TestWithParam would bring in a second one.
class WritePointTable : public Writer, public ::testing::WithParamInterface<PointCase> { };

// A clamped point is blanked, and only the frame's last point has the last-point bit, whether
// the input had it there, earlier or nowhere.
TEST_P(WritePointTable, ClampsIntoTheSquareBlanksWhatItClampedAndMarksTheLastPoint)
{
    const PointCase& c = GetParam();
    // This write has to come before the two checks below, as it is what clamps the stored
    // coordinates.
    EXPECT_EQ(Point(c.x, c.y, c.status, c.pointCount), c.record);
    EXPECT_EQ(state->store.ScreenX[1], c.storedX);
    EXPECT_EQ(state->store.ScreenY[1], c.storedY);
}

// A high byte is the value plus 127 up to 127, and minus 127 above, with y first turned over as
// 255 - y. For y = 100 that is 155 - 127 = 28, or 0x1C. A point inside keeps its lower seven
// status bits, so 0x85 becomes 0x05 early in a frame and 0x47 becomes 0xC7 at its end. A clamped
// point's status is replaced by 64, which loses a 3 that was there.
INSTANTIATE_TEST_SUITE_P(Records, WritePointTable,
    ::testing::Values(
        PointCase {"above_and_below", 300, -5, 0, 2, {127, 0, 127, 0, 0, 0, 64, 5}, 254, 1},
        PointCase {"below_and_above", 0, 255, 0, 2, {128, 0, 128, 0, 0, 0, 64, 5}, 1, 254},
        PointCase {"centre", 127, 128, 0, 2, {0xFE, 0, 0xFE, 0, 0, 0, 0, 5}, 127, 128},
        PointCase {"edges_are_inside", 1, 254, 3, 2, {0x80, 0, 0x80, 0, 0, 0, 3, 5}, 1, 254},
        PointCase {
            "last_point_outside", 255, 100, 128, 1, {127, 0, 0x1C, 0, 0, 0, 192, 5}, 254, 100},
        PointCase {
            "last_point_inside", 254, 100, 128, 1, {127, 0, 0x1C, 0, 0, 0, 128, 5}, 254, 100},
        PointCase {"last_point_without_the_bit", 254, 100, 0x47, 1,
            {127, 0, 0x1C, 0, 0, 0, 0xC7, 5}, 254, 100},
        PointCase {"last_point_without_the_bit_outside", 254, 300, 3, 1,
            {127, 0, 128, 0, 0, 0, 192, 5}, 254, 254},
        PointCase {
            "early_bit_inside", 254, 100, 0x85, 2, {127, 0, 0x1C, 0, 0, 0, 0x05, 5}, 254, 100},
        PointCase {"early_bit_outside", 100, 0, 192, 2, {0xE3, 0, 127, 0, 0, 0, 64, 5}, 100, 1}),
    [](const ::testing::TestParamInfo<PointCase>& row) { return std::string(row.param.name); });

TEST_F(Writer, ATrueColourFrameIsWrittenAsFormatFourWithItsColoursBlueGreenRed)
{
    FrameStore& store = state->store;
    store.TrueColour = true;
    store.PointCount = 2;
    store.ScreenX[1] = 127;
    store.ScreenY[1] = 128;
    store.PointStatus[1] = 128;  // the last-point bit, early
    store.ScreenX[2] = 300;  // clamped and blanked, and the last
    store.ScreenY[2] = 100;
    store.PointStatus[2] = 0;
    for (int p : {1, 2}) {
        store.PointBlue[p] = static_cast<uint8_t>(10 + p);
        store.PointGreen[p] = static_cast<uint8_t>(20 + p);
        store.PointRed[p] = static_cast<uint8_t>(30 + p);
        store.PointColor[p] = 99;  // not written
    }
    // Frame 3 of 7 is written as number 2 with total 7. Point 1 loses its early 128 and has status
    // 0. Point 2 is clamped from 300 to 254, giving 127, and its status is 64 + 128 = 192.
    const Bytes section = Written([&](OutputFile& out) { WriteFrameSection(out, store, 2, 3, 7); });
    EXPECT_EQ(section,
        Concat({{0x49, 0x4C, 0x44, 0x41, 0, 0, 0, 4}, Bytes(8, 0x20), Ascii("Orbivane"),
            {0, 2, 0, 2, 0, 7, 0, 0}, {0xFE, 0, 0xFE, 0, 0, 0, 0, 11, 21, 31},
            {127, 0, 0x1C, 0, 0, 0, 192, 12, 22, 32}}));
}

// Long enough that the records are made in several pieces: each record must still be the
// one of its own point, clamped and coloured as a single point is.
TEST_F(Writer, EveryRecordOfALongTrueColourFrameIsItsOwnPoints)
{
    FrameStore& store = state->store;
    store.TrueColour = true;
    constexpr int kCount = 1300;
    store.PointCount = kCount;
    for (int p = 1; p <= kCount; ++p) {
        // x runs from -20 to 279 and y from -10 to 269, so points fall beyond both limits, 1 and
        // 254, on each axis.
        store.ScreenX[p] = static_cast<int16_t>((p * 37) % 300 - 20);
        store.ScreenY[p] = static_cast<int16_t>((p * 53) % 280 - 10);
        // The cast keeps p * 7 modulo 256, so over 1300 points every status value occurs, with the
        // last-point bit at many wrong places.
        store.PointStatus[p] = static_cast<uint8_t>(p * 7);
        store.PointBlue[p] = static_cast<uint8_t>(p);
        store.PointGreen[p] = static_cast<uint8_t>(p >> 3);
        store.PointRed[p] = static_cast<uint8_t>(255 - p);
    }
    // Copied before the write, which overwrites the store's coordinates with clamped ones; the
    // expectations need the originals.
    FrameStore before = store;
    const Bytes section =
        Written([&](OutputFile& out) { WriteFrameSection(out, store, kCount, 1, 1); });
    ASSERT_EQ(section.size(), 32u + 10u * kCount);
    const auto highByte = [](int value) {
        return static_cast<uint8_t>(value <= 127 ? value + 127 : value - 127);
    };
    for (int p = 1; p <= kCount; ++p) {
        const int x = std::clamp<int>(before.ScreenX[p], 1, 254);
        const int y = std::clamp<int>(before.ScreenY[p], 1, 254);
        const bool clamped = x != before.ScreenX[p] || y != before.ScreenY[p];
        // A clamped point has exactly 64; any other keeps its bits below 128. The last-point bit
        // is then added for point kCount alone.
        const auto kept = static_cast<uint8_t>(clamped ? 64 : before.PointStatus[p] & 127);
        const Bytes expected {highByte(x), 0, highByte(255 - y), 0, 0, 0,
            static_cast<uint8_t>(p == kCount ? kept | 128 : kept), before.PointBlue[p],
            before.PointGreen[p], before.PointRed[p]};
        // Records follow the 32-byte header and points count from 1, so point 1 is at offset 32
        // and point 1300 at 32 + 12990 = 13022.
        const auto record = section.begin() + 32 + 10 * (p - 1);
        ASSERT_EQ(Bytes(record, record + 10), expected) << "point " << p;
        EXPECT_EQ(store.ScreenX[p], x) << "point " << p;
        EXPECT_EQ(store.ScreenY[p], y) << "point " << p;
    }
}

// At full resolution, in both formats and long enough that the records are made in several
// pieces: each record holds its own point's turned coordinates high byte first, its status
// (blanked where it was held) and its colour.
TEST_F(Writer, EveryRecordOfALongFullResolutionFrameIsItsOwnPoints)
{
    FrameStore& store = state->store;
    constexpr int kCount = 1300;
    // The extremes and the neighbours of zero show slips in sign, and 0x1234 has two different
    // bytes, so it shows a swapped order.
    constexpr std::array<int16_t, 6> kEnds {INT16_MIN, -1, 0, 1, 0x1234, INT16_MAX};
    const auto turned = std::make_unique<TurnedFrame>();
    for (int p = 1; p <= kCount; ++p) {
        // x repeats over 7 points and z over 6, while y changes with each point, so mixed-up axes
        // or shifted records do not match. Where p % 7 is 6, x is p * 4099 cut to 16 bits: p = 13
        // gives 53287, stored as -12249.
        turned->x[p] = p % 7 < 6 ? kEnds[p % 7] : static_cast<int16_t>(p * 4099);
        turned->y[p] = static_cast<int16_t>(p * -3001);
        turned->z[p] = kEnds[p % 6];
        // Here the flag alone decides the blanking: the coordinates are expected unchanged whether
        // or not it is set.
        turned->clamped[p] = p % 5 == 0;
        store.PointStatus[p] = static_cast<uint8_t>(p * 7);
        store.PointColor[p] = static_cast<uint8_t>(p * 3);
        store.PointBlue[p] = static_cast<uint8_t>(p);
        store.PointGreen[p] = static_cast<uint8_t>(p >> 3);
        store.PointRed[p] = static_cast<uint8_t>(255 - p);
    }
    const auto bytesOf = [](int16_t value) {
        // The unsigned type lets the shift work on the bit pattern: -1 gives 0xFF 0xFF and
        // INT16_MIN gives 0x80 0x00.
        const auto bits = static_cast<uint16_t>(value);
        return std::array<uint8_t, 2> {static_cast<uint8_t>(bits >> 8), static_cast<uint8_t>(bits)};
    };
    for (const bool trueColour : {false, true}) {
        SCOPED_TRACE(trueColour ? "format 4" : "format 0");
        store.TrueColour = trueColour;
        const Bytes section = Written(
            [&](OutputFile& out) { WriteFullFrameSection(out, store, *turned, kCount, 1, 1); });
        const size_t size = trueColour ? 10 : 8;
        ASSERT_EQ(section.size(), 32u + size * kCount);
        for (int p = 1; p <= kCount; ++p) {
            const auto kept =
                static_cast<uint8_t>(turned->clamped[p] ? 64 : store.PointStatus[p] & 127);
            const auto [x0, x1] = bytesOf(turned->x[p]);
            const auto [y0, y1] = bytesOf(turned->y[p]);
            const auto [z0, z1] = bytesOf(turned->z[p]);
            // The eighth byte is blue in format 4 and the colour index in format 0. Format 4 then
            // adds green and red, which makes its records 10 bytes instead of 8.
            Bytes expected {x0, x1, y0, y1, z0, z1,
                static_cast<uint8_t>(p == kCount ? kept | 128 : kept),
                trueColour ? store.PointBlue[p] : store.PointColor[p]};
            if (trueColour)
                expected.insert(expected.end(), {store.PointGreen[p], store.PointRed[p]});
            const auto record = section.begin() + 32 + static_cast<ptrdiff_t>(size) * (p - 1);
            ASSERT_EQ(Bytes(record, record + static_cast<ptrdiff_t>(size)), expected)
                << "point " << p;
        }
    }
}

TEST_F(Writer, PaletteSectionBytes)
{
    Palette palette;
    palette.count = 2;
    palette.colours[0] = {1, 2, 3};
    palette.colours[1] = {250, 251, 252};
    palette.colours[2] = {7, 7, 7};  // beyond the count: not written
    // The colour count stands where a frame has its point count, and the frame number and total
    // stay 0.
    EXPECT_EQ(Written([&](OutputFile& out) { WritePaletteSection(out, palette); }),
        Concat({{0x49, 0x4C, 0x44, 0x41, 0, 0, 0, 2}, Bytes(8, 0x20), Ascii("Orbivane"),
            {0, 2, 0, 0, 0, 0, 0, 0}, {1, 2, 3, 250, 251, 252}}));
}

TEST_F(Writer, EndSectionBytes)
{
    EXPECT_EQ(Written([](OutputFile& out) { WriteEndSection(out); }),
        (Bytes {0x49, 0x4C, 0x44, 0x41, 0x00, 0x00, 0x00, 0x00, 0x45, 0x6E, 0x64, 0x20, 0x4F, 0x66,
            0x20, 0x46, 0x69, 0x6C, 0x65, 0x20, 0x20, 0x20, 0x20, 0x20, 0x00, 0x00, 0x00, 0x00,
            0x00, 0x00, 0x00, 0x00}));
}

TEST_F(Writer, AnUncommittedFileLeavesNothingBehind)
{
    {
        // A whole section is written but Commit is not called, so the destructor must leave
        // neither the target nor a temporary file.
        OutputFile output(PathOf("out.ild"));
        WriteEndSection(output);
    }
    EXPECT_TRUE(FolderEntries().empty());
}

}  // namespace
}  // namespace orbivane
