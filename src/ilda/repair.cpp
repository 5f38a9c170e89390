/*
 * Reads an ILDA file twice to write a mended copy of it. Planner walks the sections first, checks
 * them, and fixes in a RepairPlan the number of frames, the size of the output and the position
 * where the kept sections end. Writer then walks the same input up to that position, mends headers
 * and point records on their way into the ByteSink, and closes with an end section. The plan has
 * to come from the same unchanged input, as the second pass takes the frame total and the end from
 * it. What was mended is counted in Mends, whose Lines() turns the counts into messages.
 */
#include "ilda/repair.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "files/errors.h"
#include "ilda/colour_table.h"
#include "ilda/default_palette.h"
#include "ilda/errors.h"
#include "ilda/file_sections.h"
#include "ilda/header_fields.h"
#include "ilda/layout.h"
#include "ilda/numbers.h"
#include "ilda/section_reader.h"
#include "ilda/writer.h"

namespace orbivane {

namespace {

using Header = std::array<uint8_t, layout::kHeaderSize>;

// Writer::Frame casts the frame count to 16 bits without a check of its own, so this limit in the
// first pass is what keeps that cast exact.
constexpr int32_t kMaxFrames = INT16_MAX;
constexpr auto kHeaderBytes = static_cast<int64_t>(layout::kHeaderSize);
// Below this the thread that reads ahead costs more to start than it saves.
constexpr int64_t kReadAheadFrom = 8 << 20;

std::string Number(int64_t value)
{
    return std::to_string(value);
}

std::string Bytes(int64_t count)
{
    return Number(count) + (count == 1 ? " byte" : " bytes");
}

// Names a spot by the frames counted so far: 0 gives "before frame 1", 3 gives "after frame 3".
std::string Place(int32_t frames)
{
    return frames == 0 ? "before frame 1" : "after frame " + Number(frames);
}

// The first pass, section by section: a palette moves the walk behind it, a frame too and
// counts; the walk ends where the frames end or a section is cut short.
class Planner {
public:
    explicit Planner(InputFile& input) : input_(input), sections_(input, HeaderReads::kAlone)
    {
        // Kept in the plan so that the second walk is set up with the same answer as the first.
        plan_.signedFile = sections_.SignedFile();
    }

    // Throws EndsEarly when not one whole frame was found, even if palettes were.
    RepairPlan Run()
    {
        while (NextSection()) { }
        if (plan_.frames == 0)
            throw EndsEarly("it holds no frame");
        // One more header for the end section, which the output gets in either case: the file's
        // own, mended, or an added one.
        plan_.outputSize = size_ + layout::kHeaderSize;
        return plan_;
    }

private:
    // Returns whether the walk goes on. A false leaves plan_.end at the first position that is not
    // copied as a frame or palette.
    bool NextSection()
    {
        const Section section = sections_.Next();
        switch (section.kind) {
        case SectionKind::kFrame:
            return Frame(section);
        case SectionKind::kPalette:
            return Palette(section);
        case SectionKind::kColourTable:
            if (!section.whole)
                return Cut(section, "the colour table " + Place(plan_.frames));
            // A whole colour table that belongs to a frame comes as that frame, with section.table
            // set, so one that arrives by itself cannot be read.
            ThrowUnreadable(section, plan_.frames + 1, 0);
        case SectionKind::kOtherCode:
            ThrowUnreadable(section, plan_.frames + 1, 0);
        case SectionKind::kCutHeader:
            // Where a colour table stands before the cut header, it goes too, as Cut() counts from
            // the start of the table.
            return Cut(section,
                section.table != 0 ? "the colour table " + Place(plan_.frames) + " and its frame"
                                   : "a header " + Place(plan_.frames));
        case SectionKind::kEndSection:
            // Writer::End reads this section's header again at plan_.end.
            plan_.endSection = true;
            break;
        default:
            break;
        }
        plan_.end = section.position;
        return false;
    }

    bool Palette(const Section& section)
    {
        SectionWalk walk {section.position, {}};
        // Colours past the length the file had when it was opened are not the file's.
        bool whole = section.whole;
        // A palette counts as cut if the walk found it not whole or the reading runs out of bytes.
        // Other failures of ReadPalette go through to the caller.
        try {
            ReadPalette(input_, plan_.frames + 1, walk);
        } catch (const EndsEarly&) {
            whole = false;
        }
        if (!whole)
            return Cut(section, "the palette " + Place(plan_.frames));
        // The palette keeps its length in the output: header and colours, so 32 + 3 x 256 = 800
        // bytes for 256 colours.
        size_ += static_cast<uint64_t>(walk.position - section.position);
        return true;
    }

    // The point count is checked before the cut, so a frame announcing more than 32000 points
    // fails even where the file ends inside it.
    bool Frame(const Section& section)
    {
        const int32_t frame = plan_.frames + 1;
        const int16_t count = ReadPointCount(input_, section.position, frame);
        if (count > kMaxPoints)
            ThrowTooManyPoints(frame);
        if (!section.whole) {
            const auto size = static_cast<int64_t>(layout::RecordOf(section.formatCode).size);
            // Positions count from 1, and the division drops a record that is there in part. With
            // 8-byte records from position 33 in a file of 100 bytes, 68 bytes are left, which
            // makes 8 points.
            const int64_t present = (input_.Size() - (section.Records() - 1)) / size;
            return Cut(section,
                "frame " + Number(frame) + (section.table != 0 ? " with its colour table" : "") +
                    ", after " + Number(present) + " of its " + Number(count) + " points");
        }
        // Checked after the cut, so that a cut section behind frame 32767 is left out instead of
        // failing the whole repair.
        if (frame > kMaxFrames)
            throw Overflow("it holds more than 32767 frames");
        plan_.frames = frame;
        // A frame with a colour table is written as one section of true colour.
        const uint8_t written =
            section.table != 0 ? TrueColourCodeOf(section.formatCode) : section.formatCode;
        // The size of the output, not of the input: 100 indexed 2D points with a colour table
        // become 32 + 8 x 100 = 832 bytes, and the table's own section adds nothing.
        size_ += layout::kHeaderSize + layout::RecordOf(written).size * static_cast<size_t>(count);
        return true;
    }

    // Leaves out the section from where it begins, its colour table first.
    bool Cut(const Section& section, std::string what)
    {
        plan_.cut = std::move(what);
        plan_.end = section.Start();
        // Everything from the section's start to the end of the file: with 1000 bytes and a start
        // at position 901, that is 100 bytes.
        plan_.cutBytes = input_.Size() - (plan_.end - 1);
        return false;
    }

    InputFile& input_;
    FileSections sections_;
    RepairPlan plan_;
    // Bytes of the kept sections so far, without the end section.
    uint64_t size_ = 0;
};

// High byte first, as the format stores numbers: 258 becomes the bytes 1 and 2.
void Put16(uint8_t* at, uint16_t value)
{
    at[0] = static_cast<uint8_t>(value >> 8);
    at[1] = static_cast<uint8_t>(value);
}

// The fields of every header: the signature, the reserved bytes, the name and company.
void MendFields(Header& header, Mends& mends)
{
    if (!header_fields::HasSignature(header.data())) {
        std::memcpy(header.data() + layout::kSignature, "ILDA", 4);
        ++mends.signatures;
    }
    // Counts one per header, however many of the four reserved bytes were set.
    if (header_fields::ReservedSet(header.data()) ||
        header_fields::LastReservedSet(header.data())) {
        std::fill_n(header.begin() + header_fields::kFirstReserved, header_fields::kReservedCount, 0);
        header[header_fields::kLastReserved] = 0;
        ++mends.reservedZeroed;
    }
    // Runs over bytes 8 to 23, the name and the company behind it. Unlike the other mends here,
    // this one counts bytes, not headers.
    for (size_t i = 0; i < header_fields::kNameBytes; ++i) {
        uint8_t& byte = header[layout::kFrameName + i];
        if (!header_fields::NameByteKept(byte)) {
            byte = ' ';
            ++mends.nameBytes;
        }
    }
}

// Sets a 16-bit field to value; true when it held another.
bool Mend16(Header& header, size_t field, uint16_t value)
{
    // Leaving an equal value alone is what lets the callers add the result straight to their
    // counts.
    if (header_fields::Unsigned16(header.data() + field) == value)
        return false;
    Put16(header.data() + field, value);
    return true;
}

// What the records of a frame had wrong, counted as they are mended.
struct RecordMends {
    int64_t earlyMarks = 0;
    int64_t lastMissing = 0;
    // Counted only; the index stays in the record as it was.
    int64_t pastPalette = 0;
};

// Records copied into `out`: the last-point bit cleared on each, and set on the frame's last
// where `last`; colour indices past the palette counted. Passes without a branch, as the
// copy runs at the speed of the disk.
template <const layout::Record& kRecord>
void MendRecords(uint8_t* __restrict out, size_t count, bool last, int colours, RecordMends& mends)
{
    // Needs a count of at least 1, or this would point before the piece.
    uint8_t* const lastStatus = out + kRecord.size * (count - 1) + kRecord.status;
    // Taken before the loop, which clears the bit on this record as well.
    const uint8_t lastHad = *lastStatus & layout::kLastPointBit;
    uint32_t marks = 0;
    uint32_t past = 0;
    for (size_t i = 0; i < count; ++i) {
        uint8_t* record = out + kRecord.size * i;
        // The last-point bit is the highest one, so the shift gives 1 or 0: a status of 192 adds
        // 1, one of 64 adds nothing.
        marks += record[kRecord.status] >> 7;
        record[kRecord.status] &= static_cast<uint8_t>(~layout::kLastPointBit);
        if constexpr (!kRecord.trueColour)
            past += record[kRecord.color] >= colours;
    }
    // In a piece that does not end the frame, the last record is an ordinary point, and a mark on
    // it stays counted as early.
    if (last) {
        // The loop counted the mark of the last point too, which is in its right place. With marks
        // on points 3 and 10 of 10, marks goes from 2 to 1.
        marks -= lastHad >> 7;
        mends.lastMissing += lastHad == 0;
        *lastStatus |= layout::kLastPointBit;
    }
    mends.earlyMarks += marks;
    mends.pastPalette += past;
}

// Chooses the record layout once for a whole piece, so that sizes and offsets are constants inside
// the loop.
void MendRecordsOf(uint8_t formatCode, uint8_t* out, size_t count, bool last, int colours,
    RecordMends& mends)
{
    switch (formatCode) {
    case layout::kIndexed3D:
        return MendRecords<layout::k3D>(out, count, last, colours, mends);
    case layout::kIndexed2D:
        return MendRecords<layout::k2D>(out, count, last, colours, mends);
    case layout::kTrueColour3D:
        return MendRecords<layout::k3DTrueColour>(out, count, last, colours, mends);
    default:
        return MendRecords<layout::k2DTrueColour>(out, count, last, colours, mends);
    }
}

// The second pass. The input, plan and output are held by reference and must outlive it; frame_
// and colours_ carry the state from one section to the next.
class Writer {
public:
    Writer(InputFile& input, const RepairPlan& plan, ByteSink& output)
        : input_(input), plan_(plan), output_(output)
    {
    }

    Mends Run()
    {
        if (input_.Size() >= kReadAheadFrom)
            input_.ReadAheadOn();
        FileSections sections(input_, plan_.signedFile);
        // Compares Start(), not the header's position: for a frame with a colour table the plan's
        // end may be the start of the table, and the frame must then stay out as well.
        for (Section section = sections.Next(); section.Start() < plan_.end;
             section = sections.Next())
            NextSection(section);
        End();
        mends_.coloursKept = records_.pastPalette;
        mends_.lastPointsMarked = records_.lastMissing;
        mends_.earlyMarksCleared = records_.earlyMarks;
        return mends_;
    }

private:
    void NextSection(const Section& section)
    {
        // The first pass let only whole frames and palettes stand before plan_.end, so anything
        // else here means that the bytes are no longer the same.
        if (!section.whole ||
            (section.kind != SectionKind::kFrame && section.kind != SectionKind::kPalette))
            throw EndsEarly("it changed since it was first read");
        Header header;
        std::memcpy(header.data(), section.header, header.size());
        MendFields(header, mends_);
        if (section.kind == SectionKind::kPalette)
            return Palette(header, section);
        Frame(header, section);
    }

    void Palette(Header& header, const Section& section)
    {
        const uint16_t count = section.count;
        mends_.paletteTotals += Mend16(header, layout::kFrameTotal, 0);
        mends_.smallPalettes += count < 2;
        output_.PutBytes(header);
        const size_t size = layout::kPaletteEntrySize * count;
        output_.PutBytes({input_.PeekAt(section.Records(), size), size});
        // Stays in effect for the indexed frames that follow, until the next palette.
        colours_ = count;
    }

    void Frame(Header& header, const Section& section)
    {
        // Frames are numbered from 0, so the last one gets the total less 1.
        const auto number = static_cast<uint16_t>(frame_++);
        mends_.framesNumbered += Mend16(header, layout::kFrameNumber, number);
        // The total stands in the very first frame's header, which is why the frames are counted
        // in a pass of their own.
        mends_.totalsWritten +=
            Mend16(header, layout::kFrameTotal, static_cast<uint16_t>(plan_.frames));
        if (section.table != 0) {
            // Must be set before the header goes out, as the records behind it are written in the
            // true-colour layout.
            header[layout::kFormatCode] = TrueColourCodeOf(section.formatCode);
            ++mends_.tablesJoined;
            output_.PutBytes(header);
            return TableFrameRecords(section);
        }
        output_.PutBytes(header);
        const uint8_t code = section.formatCode;
        const size_t size = layout::RecordOf(code).size;
        // True-colour records have no index to compare, so the 256 is not looked at for them.
        const int colours = layout::RecordOf(code).trueColour ? 256 : colours_;
        // Whole records a piece, as many as the output may take at once.
        const size_t most = ByteSink::kMaxReserve / size;
        int64_t position = section.Records();
        for (size_t left = section.count; left > 0;) {
            const InputFile::Run run = input_.RunAt(position, size);
            // Bounded by what the frame has left, the whole records in the input's run and what
            // one reservation takes.
            const size_t records = std::min({left, run.size / size, most});
            uint8_t* out = output_.Reserve(records * size);
            std::memcpy(out, run.data, records * size);
            // Taken off before the mending, so that left == 0 holds for the piece with the frame's
            // last point and for no earlier one.
            left -= records;
            MendRecordsOf(code, out, records, left == 0, colours, records_);
            position += static_cast<int64_t>(records * size);
        }
    }

    // The records of a frame with a colour table as those of its true-colour format, each
    // with its colour from the table.
    void TableFrameRecords(const Section& section)
    {
        const size_t count = section.count;
        const size_t tableSize = layout::kPaletteEntrySize * count;
        const uint8_t* table = input_.PeekAt(section.table + kHeaderBytes, tableSize);
        // A copy of its own, so that the colours do not depend on the input's buffer while the
        // loop below moves on through the records.
        const std::vector<uint8_t> colours(table, table + tableSize);
        const uint8_t code = TrueColourCodeOf(section.formatCode);
        const size_t size = layout::RecordOf(section.formatCode).size;
        const size_t written = layout::RecordOf(code).size;
        // Reckoned with the written size, which is the larger one: 8-byte records become 10 bytes,
        // 6-byte records 8.
        const size_t most = ByteSink::kMaxReserve / written;
        int64_t position = section.Records();
        for (size_t done = 0; done < count;) {
            const InputFile::Run run = input_.RunAt(position, size);
            const size_t records = std::min({count - done, run.size / size, most});
            uint8_t* out = output_.Reserve(records * written);
            // Colours go with points by order: the piece that begins after 100 points takes its
            // colours from byte 300 of the table on.
            WriteTrueColourRecords(section.formatCode, run.data,
                colours.data() + layout::kPaletteEntrySize * done, records, out);
            done += records;
            // Mends the records in the output's layout, after the conversion has filled them.
            MendRecordsOf(code, out, records, done == count, layout::kMaxPaletteColours, records_);
            // Moves by the input's record size, not by the written one.
            position += static_cast<int64_t>(records * size);
        }
    }

    // Closes the output with one end section and notes what of the input was not copied.
    void End()
    {
        if (!plan_.endSection) {
            WriteEndSection(output_);
            mends_.endSectionAdded = true;
            mends_.cut = plan_.cut;
            mends_.cutBytes = plan_.cutBytes;
            // A cut has its own count. Without one, bytes remain here when the walk stopped before
            // the end of the file; a file that ends right behind its last section gives 0.
            if (plan_.cut.empty()) {
                mends_.bytesLeftOut = input_.Size() - (plan_.end - 1);
                mends_.leftOutFromHeader = mends_.bytesLeftOut > 0;
            }
            return;
        }
        // Of the file's own end section the common fields are mended; its count, number and total
        // stay as they are.
        Header header;
        std::memcpy(header.data(), input_.PeekAt(plan_.end, header.size()), header.size());
        MendFields(header, mends_);
        output_.PutBytes(header);
        // What lies behind the end section's header: with 1000 bytes and the header at position
        // 901, 1000 - 900 - 32 = 68.
        mends_.bytesLeftOut = input_.Size() - (plan_.end - 1) - kHeaderBytes;
    }

    InputFile& input_;
    const RepairPlan& plan_;
    ByteSink& output_;
    Mends mends_;
    RecordMends records_;
    int32_t frame_ = 0;
    // Until the file brings a palette, indices are measured against the default one.
    int colours_ = DefaultPalette().count;
};

std::string Times(int64_t count, const std::string& one, const std::string& many)
{
    return Number(count) + " " + (count == 1 ? one : many);
}

}  // namespace

// Writes nothing, so a file that cannot be repaired fails here before there is any output.
RepairPlan PlanRepair(InputFile& input)
{
    return Planner(input).Run();
}

// Takes the plan that PlanRepair made for this input. If it throws, the output may already hold
// part of the sections.
Mends WriteRepair(InputFile& input, const RepairPlan& plan, ByteSink& output)
{
    return Writer(input, plan, output).Run();
}

std::vector<std::string> Mends::Lines() const
{
    std::vector<std::string> lines;
    // The texts are put together even for a count of 0, such as a cut with no name, and dropped
    // here.
    const auto add = [&](int64_t count, const std::string& line) {
        if (count > 0)
            lines.push_back(line);
    };
    add(cutBytes, "left out " + cut + ", cut short by the end of the file (" + Bytes(cutBytes) +
            ")");
    add(bytesLeftOut,
        "left out " + Bytes(bytesLeftOut) +
            (leftOutFromHeader ? " from a header without the \"ILDA\" signature on, where the "
                                 "frames end"
                               : " after the end section"));
    add(endSectionAdded ? 1 : 0, "added 1 end section");
    add(tablesJoined,
        "wrote " + Times(tablesJoined, "frame", "frames") +
            (tablesJoined == 1 ? " and the colour table (format 3) before it as one true-colour "
                                 "frame"
                               : " and the colour tables (format 3) before them as true-colour "
                                 "frames") +
            " (format 4 or 5)");
    add(signatures, "gave " + Times(signatures, "header", "headers") + " the \"ILDA\" signature");
    add(framesNumbered,
        "renumbered " + Times(framesNumbered, "frame", "frames") +
            ", so that the frames count 0, 1, 2, ...");
    add(totalsWritten,
        "wrote the number of frames as the total of " +
            Times(totalsWritten, "header", "headers"));
    add(paletteTotals, "zeroed the frame-total bytes of " +
            Times(paletteTotals, "palette", "palettes"));
    add(lastPointsMarked, "set the last-point bit on the last point of " +
            Times(lastPointsMarked, "frame", "frames"));
    add(earlyMarksCleared, "cleared the last-point bit on " +
            Times(earlyMarksCleared, "point", "points") + " before the last of a frame");
    add(reservedZeroed, "zeroed the reserved bytes of " +
            Times(reservedZeroed, "header", "headers"));
    add(nameBytes, "turned " + Times(nameBytes, "name or company byte", "name and company bytes") +
            " that were not printable ASCII into spaces");
    add(coloursKept, "kept " + Times(coloursKept, "colour index", "colour indices") +
            " past the palette in effect, as no colour is made up for them");
    add(smallPalettes, "kept " + Times(smallPalettes, "palette", "palettes") +
            " of 1 colour, as no colour is made up");
    return lines;
}

}  // namespace orbivane
