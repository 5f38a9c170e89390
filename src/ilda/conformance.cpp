#include "ilda/conformance.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "ilda/colour_table.h"
#include "ilda/default_palette.h"
#include "ilda/file_sections.h"
#include "ilda/header_fields.h"
#include "ilda/layout.h"
#include "ilda/numbers.h"

namespace orbivane {

namespace {

using header_fields::Unsigned16;

constexpr int64_t kMaxFrames = INT16_MAX;

std::string Number(int64_t value)
{
    return std::to_string(value);
}

// What the records of one frame break, gathered run by run. Points count from 1.
struct RecordTally {
    int64_t earlyMarks = 0;  // points before the last with the last-point bit
    int64_t firstEarly = 0;
    int64_t pastPalette = 0;  // points whose colour index lies past the palette
    int64_t firstPast = 0;
    uint8_t firstPastIndex = 0;
};

// Points first to first + count - 1 of a frame of pointCount points, from a run of the input's
// buffer. Passes without a branch count the last-point bits and the colour indices past the
// palette; only where there are any is the first of them looked for.
template <const layout::Record& kRecord>
void TallyRecords(const uint8_t* __restrict records, int64_t first, int64_t count,
    int64_t pointCount, int colours, RecordTally& tally)
{
    const auto at = [records](
                        int64_t i) { return records + kRecord.size * static_cast<size_t>(i); };
    uint32_t marks = 0;
    uint32_t past = 0;
    for (int64_t i = 0; i < count; ++i) {
        marks += at(i)[kRecord.status] >> 7;
        if constexpr (!kRecord.trueColour)
            past += at(i)[kRecord.color] >= colours;
    }
    // Points before the frame's last: the bit belongs on the last.
    const int64_t early = std::min(count, pointCount - first);
    if (early < count)
        marks -= at(count - 1)[kRecord.status] >> 7;
    if (marks > 0 && tally.earlyMarks == 0) {
        int64_t i = 0;
        while ((at(i)[kRecord.status] & layout::kLastPointBit) == 0)
            ++i;
        tally.firstEarly = first + i;
    }
    tally.earlyMarks += marks;
    if (past > 0 && tally.pastPalette == 0) {
        int64_t i = 0;
        while (at(i)[kRecord.color] < colours)
            ++i;
        tally.firstPast = first + i;
        tally.firstPastIndex = at(i)[kRecord.color];
    }
    tally.pastPalette += past;
}

void TallyRecordsOf(uint8_t formatCode, const uint8_t* records, int64_t first, int64_t count,
    int64_t pointCount, int colours, RecordTally& tally)
{
    switch (formatCode) {
    case layout::kIndexed3D:
        return TallyRecords<layout::k3D>(records, first, count, pointCount, colours, tally);
    case layout::kIndexed2D:
        return TallyRecords<layout::k2D>(records, first, count, pointCount, colours, tally);
    case layout::kTrueColour3D:
        return TallyRecords<layout::k3DTrueColour>(
            records, first, count, pointCount, colours, tally);
    default:
        return TallyRecords<layout::k2DTrueColour>(
            records, first, count, pointCount, colours, tally);
    }
}

std::string Bytes(int64_t count)
{
    return Number(count) + (count == 1 ? " byte" : " bytes");
}

class ConformanceCheck {
public:
    ConformanceCheck(InputFile& input, const std::function<void(const Finding&)>& onFinding,
        const std::atomic<bool>* stop)
        : input_(input), onFinding_(onFinding), stop_(stop), sections_(input)
    {
    }

    int64_t Run()
    {
        while (NextSection()) {
            if (stop_ != nullptr && stop_->load(std::memory_order_relaxed))
                return findings_;
        }
        // Where the walk could not reach the end of the frames, they are not known.
        if (!reachedEnd_)
            return findings_;
        if (frames_ == 0)
            Find(Rule::kNoFrame, 0, "the file holds no frame");
        if (frames_ > kMaxFrames)
            Find(Rule::kTooManyFrames, 0,
                "the file holds " + Number(frames_) + " frames, more than the 32767 the tool reads");
        if (lowestTotal_ != frames_ || highestTotal_ != frames_)
            FindDifferingTotals();
        return findings_;
    }

private:
    // Checks the next section of the walk; false where the walk ends.
    bool NextSection()
    {
        const Section section = sections_.Next();
        switch (section.kind) {
        case SectionKind::kFileEnd:
            Find(Rule::kNoEndSection, 0, "no end section (a header of 0 records) at the end");
            return false;
        case SectionKind::kCutHeader:
            return CutShort(0,
                (section.table != 0 ? "the frame of the colour table (format 3) "
                                    : "the section ") +
                    Place() + " is cut short by the end of the file");
        case SectionKind::kUnsigned:
            return EndsWithoutSignature();
        default:
            break;
        }
        const uint8_t* header = section.header;
        if (section.kind == SectionKind::kEndSection)
            return EndSection(header, section);
        if (!section.signature)
            LacksSignature(section.formatCode);
        switch (section.kind) {
        case SectionKind::kOtherCode:
            return CutShort(0,
                "the section " + Place() + " has format code " + Number(section.formatCode) +
                    ", not one of 0, 1, 2, 4 and 5; the rest of the file is not checked",
                Rule::kFormatCode);
        case SectionKind::kPalette:
            return Palette(header, section);
        case SectionKind::kColourTable:
            return ColourTable(section);
        default:
            return Frame(header, section);
        }
    }

    // In a file that begins with the signature, a header without it ends the frames, as the
    // end section does: what follows is not read as frames.
    bool EndsWithoutSignature()
    {
        Find(Rule::kSignature, 0,
            "the section " + Place() +
                " lacks the \"ILDA\" signature, so the frames end there; the rest of the file is "
                "not checked");
        return false;
    }

    // A file that does not begin with it is read all the same; a frame's header is told with
    // the frame, any other section by its place.
    void LacksSignature(uint8_t code)
    {
        if (layout::IsImage(code))
            Find(Rule::kSignature, frames_ + 1, "its header lacks the \"ILDA\" signature");
        else
            Find(Rule::kSignature, 0,
                (code == layout::kPalette ? "the palette " : "the section ") + Place() +
                    " lacks the \"ILDA\" signature");
    }

    // The fields of any header that no walk reads; where names the section in a finding
    // about the file, for the end section.
    void CheckFields(const uint8_t* header, int64_t frame, int64_t palette, const char* its)
    {
        const std::string whose = its;
        if (header_fields::ReservedSet(header))
            Find(Rule::kReservedBytes, frame, palette, whose + " header bytes 4 to 6 are not 0");
        if (header_fields::LastReservedSet(header))
            Find(Rule::kLastHeaderByte, frame, palette, whose + " last header byte (31) is not 0");
        const int names = header_fields::NameBytesToMend(header);
        if (names > 0)
            Find(Rule::kNameBytes, frame, palette,
                whose + " name or company holds " + Bytes(names) +
                    (names == 1 ? " that is" : " that are") + " neither printable ASCII nor 0",
                names);
    }

    bool EndSection(const uint8_t* header, const Section& section)
    {
        if (!section.signature)
            Find(Rule::kSignature, 0, "the end section lacks the \"ILDA\" signature");
        CheckFields(header, 0, 0, "the end section's");
        const int64_t after = input_.Size() - (section.Records() - 1);
        if (after > 0)
            Find(Rule::kBytesAfterEnd, 0, Bytes(after) + " after the end section");
        return false;
    }

    bool Palette(const uint8_t* header, const Section& section)
    {
        const uint16_t count = section.count;
        const int64_t palette = ++palettes_;
        CheckFields(header, 0, palette, "its");
        if (count < 2)
            Find(Rule::kPaletteTooSmall, 0, palette, "it has 1 colour, fewer than 2");
        if (count > layout::kMaxPaletteColours)
            Find(Rule::kPaletteTooLarge, 0, palette,
                "it has " + Number(count) + " colours, more than the 256 a palette can hold", 1,
                count);
        const uint16_t total = Unsigned16(header + layout::kFrameTotal);
        if (total != 0)
            Find(Rule::kPaletteTotal, 0, palette,
                "its frame-total bytes are not 0 (they give " + Number(total) + ")", 1, total);
        if (!section.whole)
            return CutShort(0, "the palette " + Place() + " is cut short by the end of the file");
        colours_ = std::min<int>(count, layout::kMaxPaletteColours);
        paletteRead_ = true;
        return true;
    }

    // A colour table that colours no frame; the walk goes on at the section after it.
    bool ColourTable(const Section& section)
    {
        if (!section.whole)
            return CutShort(0,
                "the colour table (format 3) " + Place() + " is cut short by the end of the file");
        Find(section.fault == TableFault::kOtherCount ? Rule::kColourTableCount
                                                      : Rule::kColourTableAlone,
            0, TableFaultText(section, Place()));
        return true;
    }

    bool Frame(const uint8_t* header, const Section& section)
    {
        const uint8_t code = section.formatCode;
        const uint16_t count = section.count;
        const int64_t frame = ++frames_;
        if (section.table != 0)
            Find(Rule::kColourTable, frame, 0,
                "its colours come from a colour table (format 3) before it, a section outside "
                "the format's codes 0, 1, 2, 4 and 5, which most players refuse");
        CheckFields(header, frame, 0, "its");
        CheckCount(frame, count);
        const uint16_t number = Unsigned16(header + layout::kFrameNumber);
        if (number != frame - 1)
            Find(Rule::kFrameNumber, frame, 0,
                "its frame number is " + Number(number) + ", not " + Number(frame - 1), 1,
                number);
        const uint16_t total = Unsigned16(header + layout::kFrameTotal);
        lowestTotal_ = std::min<int64_t>(lowestTotal_, total);
        highestTotal_ = std::max<int64_t>(highestTotal_, total);
        const auto size = static_cast<int64_t>(layout::RecordOf(code).size);
        const int64_t records = section.Records();
        const int64_t present = std::min<int64_t>(count, (input_.Size() - (records - 1)) / size);
        // The colours of a colour table take the place of the indices.
        const int colours = section.table != 0 ? layout::kMaxPaletteColours : Colours(code);
        RecordTally tally;
        uint8_t lastStatus = 0;
        for (int64_t j = 1; j <= present;) {
            const InputFile::Run run =
                input_.RunAt(records + (j - 1) * size, static_cast<size_t>(size));
            const int64_t inRun = std::min(present - j + 1, static_cast<int64_t>(run.size) / size);
            TallyRecordsOf(code, run.data, j, inRun, count, colours, tally);
            lastStatus =
                run.data[static_cast<size_t>(size * (inRun - 1)) + layout::RecordOf(code).status];
            j += inRun;
        }
        Report(frame, count, tally);
        if (present < count)
            return CutShort(frame,
                "cut short by the end of the file, after " + Number(present) + " of its " +
                    Number(count) + " points");
        if ((lastStatus & layout::kLastPointBit) == 0)
            Find(Rule::kLastPointMissing, frame, 0,
                "its last point lacks the last-point bit (128)");
        return true;
    }

    // What the tool refuses to read: the frame store holds 32000 points, a count is 16 bits
    // signed.
    void CheckCount(int64_t frame, uint16_t count)
    {
        if (count > INT16_MAX)
            Find(Rule::kPointCountTooLarge, frame, 0,
                "its point count of " + Number(count) +
                    " is 32768 or more, which the tool does not read",
                1, count);
        else if (count > kMaxPoints)
            Find(Rule::kTooManyPoints, frame, 0,
                "it has " + Number(count) + " points, more than the 32000 the tool reads", 1,
                count);
    }

    void Report(int64_t frame, uint16_t count, const RecordTally& tally)
    {
        if (tally.earlyMarks > 0)
            Find(Rule::kLastPointEarly, frame, 0,
                "point " + Number(tally.firstEarly) + " of " + Number(count) +
                    " has the last-point bit (128)" + More(tally.earlyMarks, "before the last"),
                tally.earlyMarks);
        if (tally.pastPalette > 0)
            Find(Rule::kColourPastPalette, frame, 0,
                "colour index " + Number(tally.firstPastIndex) + " at point " +
                    Number(tally.firstPast) + " is past the " + Number(colours_) +
                    (colours_ == 1 ? " colour of " : " colours of ") +
                    (paletteRead_ ? "its palette" : "the default palette") +
                    More(tally.pastPalette, "past it"),
                tally.pastPalette);
    }

    static std::string More(int64_t all, const std::string& where)
    {
        return all == 1 ? "" : ", and " + Number(all - 1) + " more " + where;
    }

    // The colours an indexed frame may use; a true-colour frame has no index.
    int Colours(uint8_t code) const { return layout::RecordOf(code).trueColour ? 256 : colours_; }

    // The frame totals come last, as the number they must give is known only at the end: the
    // headers are walked again, each one alone.
    void FindDifferingTotals()
    {
        FileSections sections(input_, sections_.SignedFile(), HeaderReads::kAlone);
        for (int64_t frame = 1; frame <= frames_;) {
            const Section section = sections.Next();
            if (!section.whole)
                return;  // the file changed since its first walk
            if (section.kind == SectionKind::kPalette || section.kind == SectionKind::kColourTable)
                continue;
            if (section.kind != SectionKind::kFrame)
                return;
            const uint16_t total = Unsigned16(section.header + layout::kFrameTotal);
            if (total != frames_)
                Find(Rule::kFrameTotal, frame, 0,
                    "its header gives a frame total of " + Number(total) + ", but the file holds " +
                        Number(frames_),
                    frames_, total);
            ++frame;
        }
    }

    // Where the section the walk met stands, for a finding about it.
    std::string Place() const
    {
        return frames_ == 0 ? "before frame 1" : "after frame " + Number(frames_);
    }

    // A finding after which the walk cannot go on; returns false, to end it.
    bool CutShort(int64_t frame, std::string what, Rule rule = Rule::kCutShort)
    {
        Find(rule, frame, 0, std::move(what));
        reachedEnd_ = false;
        return false;
    }

    void Find(Rule rule, int64_t frame, std::string what)
    {
        Find(rule, frame, 0, std::move(what));
    }

    void Find(Rule rule, int64_t frame, int64_t palette, std::string what, int64_t count = 1,
        int64_t value = 0)
    {
        ++findings_;
        onFinding_(Finding {rule, frame, palette, std::move(what), count, value});
    }

    InputFile& input_;
    const std::function<void(const Finding&)>& onFinding_;
    const std::atomic<bool>* stop_;
    FileSections sections_;
    int64_t frames_ = 0;
    int64_t palettes_ = 0;
    int colours_ = DefaultPalette().count;
    bool paletteRead_ = false;
    int64_t lowestTotal_ = std::numeric_limits<int64_t>::max();
    int64_t highestTotal_ = std::numeric_limits<int64_t>::min();
    int64_t findings_ = 0;
    bool reachedEnd_ = true;  // false once a section could not be read to its end
};

}  // namespace

Kind KindOf(Rule rule)
{
    switch (rule) {
    case Rule::kSignature:
    case Rule::kFormatCode:
    case Rule::kCutShort:
    case Rule::kLastPointMissing:
    case Rule::kLastPointEarly:
    case Rule::kColourPastPalette:
    case Rule::kTooManyPoints:
    case Rule::kPointCountTooLarge:
    case Rule::kTooManyFrames:
    case Rule::kNoFrame:
    case Rule::kPaletteTooLarge:
    case Rule::kColourTableCount:
    case Rule::kColourTableAlone:
        return Kind::kError;
    default:
        return Kind::kWarning;
    }
}

int64_t CheckConformance(InputFile& input, const std::function<void(const Finding&)>& onFinding,
    const std::atomic<bool>* stop)
{
    return ConformanceCheck(input, onFinding, stop).Run();
}

}  // namespace orbivane
