/*
 * Runs the conformance check and the repair of ILDA files against files built byte by byte, and
 * compares the findings, exit statuses, messages and copies with what is written out here. One
 * table of cases feeds two tests: the check must print the listed lines, and the repair must keep
 * the sections that a separate small reader finds in the input. Further tests cut a good file at
 * each length, build files too large for a table row, and run the batch program as a child
 * process. The repair takes its input path from the settings and its output name from a queued
 * answer, so both are set before each call.
 */
#include <gtest/gtest.h>
#include <stdio.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>

#include "commands/fix_command.h"
#include "ilda/conformance.h"
#include "render/file_check.h"
#include "render/render_options.h"
#include "support/child_program.h"
#include "support/tool_fixture.h"

namespace orbivane {
namespace {

using testing::IldaBytes;

// A well-made frame of format 0: the last-point bit on its last point alone, blanked and
// lower status bits on the others, colour indices within the default palette.
IldaBytes Frame(IldaBytes bytes, uint16_t number, uint16_t total, uint16_t points = 3)
{
    // The header comes first and its count must equal the records that follow, since a reader
    // finds the next section by that count alone. With the default 3 points the frame takes 32 + 3
    // * 8 = 56 bytes, an offset that later cases rely on.
    bytes.Header(0, points, number, total);
    // For 3 points the colour indices are 20, 40 and 60, all below the 64 of the default palette,
    // and the statuses are 0x3F, 64 and 128. A fourth point would get index 80 and break the
    // palette rule, so longer frames need another builder.
    for (uint16_t j = 1; j <= points; ++j)
        bytes.Point3D(static_cast<uint8_t>(j * 40), static_cast<uint8_t>(j * 20), 7,
            j == points ? 128 : (j % 2 == 0 ? 64 : 0x3F), static_cast<uint8_t>(j * 20));
    return bytes;
}

// A header whose signature is given.
IldaBytes HeaderSigned(IldaBytes bytes, const std::string& signature, uint8_t formatCode,
    uint16_t count, uint16_t number, uint16_t total)
{
    // Lays the 32 bytes out by hand: signature at 0, three reserved bytes, format code at 7, name
    // and company at 8 to 23, count at 24, number at 26, total at 28, then two zero bytes. The
    // signature must be 4 characters long or everything after it shifts. Number and total keep
    // their low byte only, so they must stay below 256.
    return bytes.Text(signature)
        .Bytes({0, 0, 0, formatCode})
        .Text("frame   fixture ")
        .Bytes({static_cast<uint8_t>(count >> 8), static_cast<uint8_t>(count), 0,
            static_cast<uint8_t>(number), 0, static_cast<uint8_t>(total), 0, 0});
}

// One row serves both parameterised tests. The lines must stand in the order in which the check
// prints them, as they are compared as a whole list, and a file without findings has the single
// line "conforms".
struct CheckCase {
    const char* name;
    IldaBytes file;
    std::vector<std::string> lines;  // after "FILE: "
    bool fixRefused = false;  // a file the tool cannot read, which --fix refuses
};

// GoogleTest finds this overload by the type of its argument and prints the name in failure
// messages, where it would otherwise dump the raw bytes of the struct.
void PrintTo(const CheckCase& row, std::ostream* out)
{
    *out << row.name;
}

// The fixture serves plain TEST_F tests as well as the table; those have no row, so they must not
// call GetParam.
class FileCheck : public testing::ToolFixture, public ::testing::WithParamInterface<CheckCase> {
protected:
    // The lines CheckFiles prints for the files, and its exit status.
    std::pair<std::vector<std::string>, int> Checked(const std::vector<std::string>& paths)
    {
        // CheckFiles writes to a C stream, so it is given one that collects in memory.
        char* text = nullptr;
        size_t size = 0;
        std::FILE* out = open_memstream(&text, &size);
        const int status = CheckFiles(paths, out);
        // The stream must be closed before text and size are read, as open_memstream promises
        // their values only after a flush or a close.
        std::fclose(out);
        const std::string all(text, size);
        // The buffer was allocated by the C library and belongs to the caller, so it is freed once
        // its content is copied.
        std::free(text);
        return {Lines(all), status};
    }

    // Splits at newlines and drops them. Each line must end in a newline, as the loop moves on to
    // just past the one it finds; empty text gives no lines.
    static std::vector<std::string> Lines(const std::string& text)
    {
        std::vector<std::string> lines;
        for (size_t at = 0; at < text.size();) {
            const size_t end = text.find('\n', at);
            lines.push_back(text.substr(at, end - at));
            at = end + 1;
        }
        return lines;
    }
};

// The frames and palettes of a file as a player finds them, read here apart from the tool's
// code: each section up to the end section, a section cut short or, in a file that begins
// with "ILDA", a header without it; a palette as its colours, a frame as its format code and
// records with the last-point bit left out, as it marks only where the frame ends.
std::vector<std::vector<uint8_t>> Decoded(const std::vector<uint8_t>& file)
{
    // For each format code, the size of a record and the offset of its status byte. Format 0 has
    // three 2-byte coordinates, so its status is at 6 of 8 bytes; format 1 has two, so it is at 4
    // of 6. A palette record has no status, and its 3 is never used as an offset.
    const std::map<uint8_t, std::pair<size_t, size_t>> records {
        {0, {8, 6}}, {1, {6, 4}}, {2, {3, 3}}, {4, {10, 6}}, {5, {8, 4}}};
    // A file that begins with the signature must carry it on each section that is to be read; one
    // that does not begin with it is read by its counts alone, whatever its sections are signed.
    const bool signedFile = file.size() >= 4 && std::memcmp(file.data(), "ILDA", 4) == 0;
    std::vector<std::vector<uint8_t>> sections;
    // A header needs 32 whole bytes, so fewer left over at the end stop the walk, and so does an
    // empty file.
    for (size_t at = 0; at + 32 <= file.size();) {
        const uint8_t* header = file.data() + at;
        // The count is stored with its high byte first: bytes 1 and 44 give 300.
        const size_t count = header[24] * 256u + header[25];
        // This test comes before the lookup of the format, so that bytes which are no section at
        // all never reach the table.
        if (count == 0 || (signedFile && std::memcmp(header, "ILDA", 4) != 0))
            break;
        // Throws std::out_of_range for a code that is not in the table, such as 3 or 6. The cases
        // that hold such sections are refused by the repair, so they are not decoded.
        const auto [size, status] = records.at(header[7]);
        // A section whose records run past the end is dropped whole; no part of it is returned.
        if (at + 32 + count * size > file.size())
            break;
        // The format code goes in front of the records, so two sections with equal records but
        // different formats still compare as different. It also shifts each record by one byte,
        // hence the 1 in the index below.
        std::vector<uint8_t> section {header[7]};
        section.insert(section.end(), header + 32, header + 32 + count * size);
        // Only bit 128 is cleared, so blanking and the lower bits still have to match: 0xC0
        // becomes 0x40. Palettes are skipped, as their bytes are colours in which that bit counts.
        for (size_t j = 0; header[7] != 2 && j < count; ++j)
            section[1 + j * size + status] &= 0x7F;
        sections.push_back(std::move(section));
        at += 32 + count * size;
    }
    return sections;
}

// The rules a repaired copy still breaks: those it keeps so as not to make up a colour.
std::vector<Rule> RulesBroken(const std::string& path)
{
    // A rule is added for each finding, so it may stand here more than once. The tests compare the
    // list with an empty one, and the rule names then show in the failure.
    std::vector<Rule> rules;
    InputFile input(path);
    CheckConformance(input, [&](const Finding& finding) {
        if (finding.rule != Rule::kColourPastPalette && finding.rule != Rule::kPaletteTooSmall)
            rules.push_back(finding.rule);
    });
    return rules;
}

TEST_P(FileCheck, TellsEachFindingOnALineOfItsOwn)
{
    // The path is put before each expected line here, since the test folder is not known when the
    // table is built.
    const CheckCase& row = GetParam();
    const std::string path = Write("file.ild", row.file);
    const auto [lines, status] = Checked({path});
    std::vector<std::string> expected;
    for (const std::string& line : row.lines)
        expected.push_back(path + ": " + line);
    EXPECT_EQ(lines, expected);
    // The exit status is 0 for a conforming file alone; a warning gives 1 just as an error does.
    EXPECT_EQ(status, row.lines == std::vector<std::string> {"conforms"} ? 0 : 1);
}

// --fix of each: the same frames, palettes and points, a copy that conforms but for colours
// it keeps, the same bytes where the file conformed, and nothing more to mend in the copy.
TEST_P(FileCheck, FixKeepsEveryFrameAndConforms)
{
    const CheckCase& row = GetParam();
    const std::string input = Write("in.ild", row.file);
    // Queues the answer to the save dialog before the command asks for it, one answer for each
    // run.
    const auto fix = [&](const std::string& in, const std::string& out) {
        state->settings.InputPath = in;
        window.saveAnswers.push_back(out);
        return FixCommand(*state);
    };
    const FixOutcome outcome = fix(input, PathOf("out.ild"));
    // A refused file must leave nothing behind but the input, neither a copy nor a partly written
    // file, and be told in one message. The empty list of suggested names shows that the user was
    // not asked for a name in vain.
    if (row.fixRefused) {
        EXPECT_EQ(outcome.result, SaveResult::Failed);
        EXPECT_EQ(FolderEntries(), std::vector<std::string> {"in.ild"});
        ASSERT_EQ(window.messages.size(), 1u);
        EXPECT_TRUE(window.suggestedNames.empty()) << "refused before the name is asked for";
        return;
    }
    // The message is looked up only when the assertion fails, as GoogleTest evaluates what is
    // streamed only then; after a success the list may be empty.
    ASSERT_EQ(outcome.result, SaveResult::Written) << window.messages.at(0).prompt;
    const auto fixed = testing::ReadAll(PathOf("out.ild"));
    // Both sides are read by Decoded, not by the tool's own reader, so a mistake shared by the
    // tool's reader and writer would still show.
    EXPECT_EQ(Decoded(fixed), Decoded(row.file.Data()));
    EXPECT_EQ(RulesBroken(PathOf("out.ild")), std::vector<Rule> {});
    // A conforming file must come through byte for byte, which also covers what Decoded leaves
    // out, such as names, projector numbers and the last-point bits.
    if (row.lines == std::vector<std::string> {"conforms"}) {
        EXPECT_EQ(fixed, row.file.Data());
        EXPECT_EQ(outcome.mends.Lines(), std::vector<std::string> {});
    }
    // The copy is repaired once more: a second pass must change no byte, or the first one left
    // something undone.
    const FixOutcome again = fix(PathOf("out.ild"), PathOf("again.ild"));
    ASSERT_EQ(again.result, SaveResult::Written);
    EXPECT_EQ(testing::ReadAll(PathOf("again.ild")), fixed);
    // Lines that begin with "kept " tell of faults left in place, such as a colour index past the
    // palette, so they come again on the second run. With 0 as the start, rfind matches only at
    // the beginning of the line.
    for (const std::string& line : again.mends.Lines())
        EXPECT_EQ(line.rfind("kept ", 0), 0u) << line;
    // The suggestion is the input's name with "-fixed" before the extension. Both runs were
    // answered with another name, so this checks what was offered and not what was written.
    EXPECT_EQ(window.suggestedNames, (std::vector<std::string> {"in-fixed.ild", "out-fixed.ild"}));
}

// Four frames in formats 0, 1, 4 and 5 and one palette, which is not counted in the total of 4.
// The sections take 56, 800, 40, 42 and 48 bytes and the end section 32, 1018 in all; the tests
// that cut the file depend on a frame standing first.
IldaBytes Clean()
{
    IldaBytes bytes = Frame(IldaBytes(), 0, 4);
    bytes.Palette(256);
    // Any colour index of a 256-colour palette, and true colours of any value.
    bytes.Header(1, 2, 1, 4).Point2D(1, 2, 0, 255).Point2D(3, 4, 128, 200);
    // This frame has a single point, so 0xFF both sets the last-point bit it needs and shows that
    // the other status bits are free.
    bytes.Header(4, 1, 2, 4).Point3DTrueColour(1, 2, 3, 0xFF, 250, 251, 252);
    bytes.Header(5, 2, 3, 4)
        .Point2DTrueColour(1, 2, 0x40, 99, 98, 97)
        .Point2DTrueColour(1, 2, 0x80, 99, 98, 97);
    return bytes.EndSection();
}

// A frame of format 0 with one byte of its header (from 0) set to value.
IldaBytes FrameWithByte(size_t at, uint8_t value)
{
    // The frame is the first section, so an offset in its header is also an offset in the file,
    // which is how Set counts.
    return Frame(IldaBytes(), 0, 1).Set(at, value).EndSection();
}

// A palette of the given colours before a frame that uses its first.
IldaBytes PaletteOf(uint16_t colours)
{
    // The frame begins at byte 32 + 3 * colours, so at 38 for two colours; cases that set a byte
    // of its header count from there. Its only point uses index 0, which even a palette of one
    // colour holds.
    return IldaBytes().Palette(colours).Header(0, 1, 0, 1).Point3D(1, 2, 3, 128, 0).EndSection();
}

// Each row breaks as few rules as it can, so that a stray finding shows. Offsets are worked out
// from the sections: 56 is the end section after a 3-point frame, and 32 + 8 * 32000 + 6 is the
// status of point 32001, marked as last so that only the count is at fault. In the rows
// "frame_without_signature" and "several" the finding on totals comes last, as the number of
// frames is known only once the reading ends. The names become parts of test names, so they may
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Files, FileCheck,
    ::testing::Values(CheckCase {"clean", Clean(), {"conforms"}},
        CheckCase {"frame_without_signature",
            HeaderSigned(Frame(IldaBytes(), 0, 2), "ILDX", 0, 1, 1, 2)
                .Point3D(1, 2, 3, 128)
                .EndSection(),
            {"the section after frame 1 lacks the \"ILDA\" signature, so the frames end there; "
             "the rest of the file is not checked (error)",
                "frame 1: its header gives a frame total of 2, but the file holds 1 (warning)"}},
        // A file that does not begin with the signature is read all the same.
        CheckCase {"palette_and_end_without_signature",
            HeaderSigned(IldaBytes(), "ilda", 2, 1, 0, 0)
                .Bytes({1, 2, 3})
                .Append(HeaderSigned(IldaBytes(), "ILDX", 0, 1, 0, 1).Point3D(1, 2, 3, 128, 0))
                .Append(HeaderSigned(IldaBytes(), std::string(4, '\0'), 0, 0, 0, 0)),
            {"the palette before frame 1 lacks the \"ILDA\" signature (error)",
                "palette 1: it has 1 colour, fewer than 2 (warning)",
                "frame 1: its header lacks the \"ILDA\" signature (error)",
                "the end section lacks the \"ILDA\" signature (error)"}},
        CheckCase {"frames_without_signature",
            HeaderSigned(IldaBytes(), "ILDX", 1, 1, 0, 2)
                .Point2D(1, 2, 128)
                .Append(HeaderSigned(IldaBytes(), "ILDX", 1, 1, 1, 2))
                .Point2D(1, 2, 128)
                .EndSection(),
            {"frames 1 to 2: their headers lack the \"ILDA\" signature (error)"}},
        CheckCase {"end_without_signature",
            Frame(IldaBytes(), 0, 1).Append(
                HeaderSigned(IldaBytes(), std::string(4, '\0'), 0, 0, 0, 0)),
            {"the end section lacks the \"ILDA\" signature (error)"}},
        CheckCase {"format_3_table",
            Frame(IldaBytes(), 0, 1).Header(3, 2, 0, 0).Bytes({1, 2, 3, 4, 5, 6}).EndSection(),
            {"the colour table (format 3) after frame 1 is followed by no indexed frame (format 0 "
             "or 1) to take its colours (error)"},
            true},
        CheckCase {"colour_table_of_another_count",
            Frame(IldaBytes(), 0, 2)
                .ColourTable({{1, 2, 3}, {4, 5, 6}})
                .Append(Frame(IldaBytes(), 1, 2))
                .EndSection(),
            {"the colour table (format 3) after frame 1 has 2 colours, but the frame after it has "
             "3 points (error)"},
            true},
        CheckCase {"unknown_format_first",
            IldaBytes().Header(6, 1, 0, 1).Bytes({0, 0, 0, 0, 0, 0, 0, 0}).EndSection(),
            {"the section before frame 1 has format code 6, not one of 0, 1, 2, 4 and 5; the "
             "rest of the file is not checked (error)"}, true},
        CheckCase {"record_cut_short",
            Frame(IldaBytes(), 0, 2).Header(0, 3, 1, 2).Point3D(1, 2, 3).Bytes({1, 2, 3}),
            {"frame 2: cut short by the end of the file, after 1 of its 3 points (error)"}},
        CheckCase {"header_cut_short", Frame(IldaBytes(), 0, 1).Text("ILDA"),
            {"the section after frame 1 is cut short by the end of the file (error)"}},
        CheckCase {"palette_cut_short", IldaBytes().Header(2, 3, 0, 0).Bytes({1, 2, 3, 4}),
            {"the palette before frame 1 is cut short by the end of the file (error)"}, true},
        CheckCase {"bytes_after_the_end", Frame(IldaBytes(), 0, 1).EndSection().Text("junk"),
            {"4 bytes after the end section (warning)"}},
        CheckCase {"no_end_section", Frame(IldaBytes(), 0, 1),
            {"no end section (a header of 0 records) at the end (warning)"}},
        CheckCase {"no_frame", IldaBytes().Palette(4).EndSection(),
            {"the file holds no frame (error)"}, true},
        // The palette ends at the file's last byte.
        CheckCase {"palette_without_an_end_section", IldaBytes().Palette(4),
            {"no end section (a header of 0 records) at the end (warning)",
                "the file holds no frame (error)"},
            true},
        CheckCase {"last_point_bit_missing",
            IldaBytes().Header(0, 2, 0, 1).Point3D(1, 2, 3, 0).Point3D(4, 5, 6, 64).EndSection(),
            {"frame 1: its last point lacks the last-point bit (128) (error)"}},
        CheckCase {"last_point_bit_early",
            IldaBytes()
                .Header(1, 4, 0, 1)
                .Point2D(1, 2, 0)
                .Point2D(1, 2, 128)
                .Point2D(1, 2, 0xC0)
                .Point2D(1, 2, 128)
                .EndSection(),
            {"frame 1: point 2 of 4 has the last-point bit (128), and 1 more before the last "
             "(error)"}},
        CheckCase {"frame_totals_differ",
            Frame(Frame(Frame(IldaBytes(), 0, 3), 1, 2), 2, 3).EndSection(),
            {"frame 2: its header gives a frame total of 2, but the file holds 3 (warning)"}},
        CheckCase {"frame_numbers_from_1", Frame(Frame(IldaBytes(), 1, 2), 2, 2).EndSection(),
            {"frames 1 to 2: their frame numbers do not count 0, 1, 2, ... (frame 1 has 1, not "
             "0) (warning)"}},
        CheckCase {"colour_past_the_default_palette",
            IldaBytes()
                .Header(0, 3, 0, 1)
                .Point3D(1, 2, 3, 0, 63)
                .Point3D(1, 2, 3, 0, 64)
                .Point3D(1, 2, 3, 128, 200)
                .EndSection(),
            {"frame 1: colour index 64 at point 2 is past the 64 colours of the default "
             "palette, and 1 more past it (error)"}},
        CheckCase {"colour_past_its_palette",
            IldaBytes()
                .Palette(2)
                .Header(1, 2, 0, 1)
                .Point2D(1, 2, 0, 2)
                .Point2D(1, 2, 128, 1)
                .EndSection(),
            {"frame 1: colour index 2 at point 1 is past the 2 colours of its palette (error)"}},
        CheckCase {"reserved_bytes", FrameWithByte(5, 1),
            {"frame 1: its header bytes 4 to 6 are not 0 (warning)"}},
        // Palette 1's header, then frame 1's at byte 38: each told apart.
        CheckCase {"reserved_bytes_of_a_palette_and_a_frame", PaletteOf(2).Set(5, 1).Set(38 + 6, 2),
            {"palette 1: its header bytes 4 to 6 are not 0 (warning)",
                "frame 1: its header bytes 4 to 6 are not 0 (warning)"}},
        CheckCase {"last_header_byte", FrameWithByte(31, 9),
            {"frame 1: its last header byte (31) is not 0 (warning)"}},
        // The projector number (byte 30) is free.
        CheckCase {"projector", FrameWithByte(30, 3), {"conforms"}},
        CheckCase {"name_bytes", FrameWithByte(9, 0xE9).Set(20, 0x7F),
            {"frame 1: its name or company holds 2 bytes that are neither printable ASCII nor 0 "
             "(warning)"}},
        CheckCase {"end_section_fields",
            Frame(IldaBytes(), 0, 1).EndSection().Set(56 + 4, 1).Set(56 + 16, 0x01),
            {"the end section's header bytes 4 to 6 are not 0 (warning)",
                "the end section's name or company holds 1 byte that is neither printable "
                "ASCII nor 0 (warning)"}},
        CheckCase {"palette_of_one_colour", PaletteOf(1),
            {"palette 1: it has 1 colour, fewer than 2 (warning)"}},
        CheckCase {"palette_of_257_colours", PaletteOf(257),
            {"palette 1: it has 257 colours, more than the 256 a palette can hold (error)"}, true},
        // Palette 2 begins at byte 38, after palette 1.
        CheckCase {"palette_totals",
            IldaBytes().Palette(2).Set(29, 1).Append(PaletteOf(2)).Set(38 + 29, 3),
            {"palettes 1 to 2: their frame-total bytes are not 0 (they give 1 to 3) (warning)"}},
        CheckCase {"frame_of_32001_points",
            IldaBytes().OverfullSection(32001, 0, 1).Set(32 + 8 * 32000 + 6, 128).EndSection(),
            {"frame 1: it has 32001 points, more than the 32000 the tool reads (error)"}, true},
        CheckCase {"several",
            HeaderSigned(IldaBytes(), "ILDA", 0, 2, 5, 9)
                .Point3D(1, 2, 3, 128, 70)
                .Point3D(1, 2, 3, 0, 1)
                .Append(Frame(IldaBytes(), 1, 9))
                .EndSection()
                .Text("x"),
            {"frame 1: its frame number is 5, not 0 (warning)",
                "frame 1: point 1 of 2 has the last-point bit (128) (error)",
                "frame 1: colour index 70 at point 1 is past the 64 colours of the default "
                "palette (error)",
                "frame 1: its last point lacks the last-point bit (128) (error)",
                "1 byte after the end section (warning)",
                "frames 1 to 2: the headers give a frame total of 9, but the file holds 2 frames "
                "(warning)"}}),
    [](const ::testing::TestParamInfo<CheckCase>& row) { return std::string(row.param.name); });

// A good file cut at every shorter length is told as ending too soon, each time, and read no
// further than it goes (the sanitizers see to that).
TEST_F(FileCheck, AFileCutAtEveryLengthEndsTooSoon)
{
    // The lengths run from 0 to one byte short of the whole file, so the uncut file, which
    // conforms, is left out.
    const IldaBytes whole = Clean();
    const auto& bytes = whole.Data();
    for (size_t length = 0; length < bytes.size(); ++length) {
        // Adds the length to the message of any failure below, which would otherwise not tell
        // which cut went wrong.
        SCOPED_TRACE(length);
        IldaBytes cut;
        for (size_t i = 0; i < length; ++i)
            cut.Bytes({bytes[i]});
        const std::string path = Write("cut.ild", cut);
        const auto [lines, status] = Checked({path});
        EXPECT_EQ(status, 1);
        ASSERT_FALSE(lines.empty());
        // The first line tells the two kinds of cut apart. Lengths 0, 56, 856, 896, 938 and 986
        // fall between sections; any other falls inside a header or its records.
        const bool inside = lines[0].find("cut short by the end of the file") != std::string::npos;
        const bool ended =
            lines[0] == path + ": no end section (a header of 0 records) at the end (warning)";
        EXPECT_TRUE(inside || ended) << lines[0];
        // Cut inside a section, the file's frames are not known; cut between two, the totals
        // of the headers are more than the frames it holds, or there is none.
        for (size_t i = 1; i < lines.size(); ++i) {
            // More lines may follow only after a cut between sections. At 938 bytes three of the
            // four frames are left, so a line on the total follows; at 986 all four are there and
            // none does.
            EXPECT_TRUE(ended) << lines[i];
            // Only the empty file gets this line, as the shortest cut between sections after it
            // already holds a frame.
            if (lines[i] == path + ": the file holds no frame (error)")
                continue;
            // Looks for the part that the wordings for one frame and for several have in common.
            EXPECT_NE(lines[i].find("frame total of 4, but the file holds"), std::string::npos)
                << lines[i];
        }
    }
}

// A show of many frames whose writer got the total wrong in each: one line, not one a frame;
// a finding of some frames names the first and the last of them and how many.
TEST_F(FileCheck, TellsAFindingThatRepeatsOverFramesOnce)
{
    IldaBytes show;
    // The counter starts at 1 as the findings count frames, while the header takes frame - 1, so
    // that the frame numbers are right and only the totals are wrong.
    for (uint16_t frame = 1; frame <= 1488; ++frame) {
        const bool unmarked = frame == 5 || frame == 9 || frame == 700;
        show.Header(0, 1, frame - 1, 1489).Point3D(1, 2, 3, unmarked ? 0 : 128);
    }
    const std::string path = Write("show.ild", show.EndSection());
    const auto [lines, status] = Checked({path});
    // Frames 5 to 700 span 696 frames of which 3 are meant, hence the count in brackets; frames 1
    // to 1488 are all meant, so no count is given. The totals come second, though they are wrong
    // from the first frame on.
    EXPECT_EQ(lines,
        (std::vector<std::string> {
            path + ": frames 5 to 700 (3 frames): their last points lack the last-point bit (128) "
                   "(error)",
            path + ": frames 1 to 1488: the headers give a frame total of 1489, but the file "
                   "holds 1488 frames (warning)"}));
    EXPECT_EQ(status, 1);
}

// One frame more than the tool reads, each frame right: the file breaks that rule alone.
TEST_F(FileCheck, TellsMoreThan32767Frames)
{
    // 32768 still fits the 16-bit fields of the header, so numbers and totals can be right while
    // the file holds one frame more than the limit.
    IldaBytes show;
    for (uint32_t frame = 0; frame < 32768; ++frame)
        show.Header(1, 1, static_cast<uint16_t>(frame), 32768).Point2D(1, 2, 128);
    const std::string path = Write("long.ild", show.EndSection());
    EXPECT_EQ(Checked({path}).first,
        (std::vector<std::string> {
            path + ": the file holds 32768 frames, more than the 32767 the tool reads (error)"}));
    // The repair must refuse the same file, with one message and no output, rather than write a
    // copy of the first 32767 frames.
    state->settings.InputPath = path;
    window.saveAnswers.push_back(PathOf("out.ild"));
    EXPECT_EQ(FixCommand(*state).result, SaveResult::Failed);
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_EQ(window.messages[0].prompt,
        "Cannot load \"" + path + "\": it holds more than 32767 frames.");
    EXPECT_EQ(FolderEntries(), std::vector<std::string> {"long.ild"});
}

// A good file cut at every shorter length: the copy holds the sections that are whole and
// is told what was left out; a file cut before its first whole frame is refused.
TEST_F(FileCheck, FixOfAFileCutAtEveryLengthKeepsWhatIsWhole)
{
    const IldaBytes whole = Clean();
    const auto& bytes = whole.Data();
    // The sections of the whole file serve as the reference for what each cut may keep.
    const std::vector<std::vector<uint8_t>> sections = Decoded(bytes);
    for (size_t length = 0; length < bytes.size(); ++length) {
        SCOPED_TRACE(length);
        const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + length);
        IldaBytes file;
        for (const uint8_t byte : cut)
            file.Bytes({byte});
        state->settings.InputPath = Write("cut.ild", file);
        std::filesystem::remove(PathOf("out.ild"));  // a new file waits for no disk
        window.saveAnswers.push_back(PathOf("out.ild"));
        // The window lives through the whole loop, so messages of earlier lengths are cleared
        // before they are counted. Save answers may pile up, which does no harm as they all name
        // the same path.
        window.messages.clear();
        const FixOutcome outcome = FixCommand(*state);
        const auto kept = Decoded(cut);
        // What is left of a cut file must be the first sections of the whole one, unchanged. This
        // tests the reader above before its result is used to judge the copy.
        ASSERT_TRUE(std::equal(kept.begin(), kept.end(), sections.begin()));
        // Lengths 0 to 55 come here, as the first frame takes 56 bytes. From 56 on there is a
        // whole frame, and the file must be saved.
        if (kept.empty()) {  // the first section is a frame
            EXPECT_EQ(outcome.result, SaveResult::Failed);
            EXPECT_EQ(window.messages.size(), 1u);
            continue;
        }
        ASSERT_EQ(outcome.result, SaveResult::Written) << window.messages.at(0).prompt;
        EXPECT_EQ(Decoded(testing::ReadAll(PathOf("out.ild"))), kept);
        EXPECT_EQ(RulesBroken(PathOf("out.ild")), std::vector<Rule> {});
        const auto lines = outcome.mends.Lines();
        // Even a cut between two sections leaves something to tell, as the end section is missing
        // and has to be added.
        ASSERT_FALSE(lines.empty());
        size_t keptBytes = 0;
        // Adds up the bytes of the kept sections in the file: a header of 32 and the records, less
        // the format code that Decoded put in front. The first frame gives 32 + 25 - 1 = 56.
        for (const auto& section : kept)
            keptBytes += 32 + section.size() - 1;
        // Bytes beyond the kept sections belong to one that was cut, and the first line must tell
        // of it. At length 60, 4 such bytes are left over; at 56 there are none, so no such line
        // is asked for.
        if (keptBytes < length) {
            EXPECT_NE(lines[0].find("cut short by the end of the file"), std::string::npos)
                << lines[0];
        }
    }
}

// Frames of 32000 points, so that the input's buffer ends inside frame 5: what is found
// there is told of the right points, whichever run of the buffer holds them.
TEST_F(FileCheck, FindsThePointsOfAFrameThatTheBufferSplits)
{
    // Each frame takes 32 + 32000 * 8 = 256032 bytes, so frame 5 begins at byte 1024128. The first
    // four are right, which leaves the findings to frame 5 alone.
    IldaBytes bytes;
    for (uint16_t frame = 0; frame < 5; ++frame) {
        bytes.Header(0, 32000, frame, 5);
        for (int j = 1; j <= 32000; ++j) {
            // Frame 5 goes without the bit on its last point, while points 20000 and 31000 have it
            // too early and points 3000 and 20001 use a colour past the palette. The faults lie
            // far apart, so a count that started again with each run of the buffer would give
            // wrong point numbers.
            const bool last = j == 32000 && frame < 4;
            const bool early = frame == 4 && (j == 20000 || j == 31000);
            const bool past = frame == 4 && (j == 3000 || j == 20001);
            bytes.Point3D(1, 2, 3, last || early ? 128 : 0, past ? 99 : 1);
        }
    }
    const std::string path = Write("big.ild", bytes.EndSection());
    const std::string frame5 = path + ": frame 5: ";
    // Each kind of fault is one line that names its first point and counts the rest, though the
    // points of the kinds are mixed in the file.
    EXPECT_EQ(Checked({path}).first,
        (std::vector<std::string> {frame5 +
                "point 20000 of 32000 has the last-point bit (128), and 1 more before the last "
                "(error)",
            frame5 +
                "colour index 99 at point 3000 is past the 64 colours of the default "
                "palette, and 1 more past it (error)",
            frame5 + "its last point lacks the last-point bit (128) (error)"}));
}

// The batch program run with --check, as a script would run it.
class CheckProgram : public testing::ToolFixture {
protected:
    // Its exit status; what it printed goes to lines, its standard error to errors.
    int Run(std::vector<std::string> arguments)
    {
        // The arguments are a copy, so the program's path can be put in front without changing the
        // caller's list.
        arguments.insert(arguments.begin(), ORBIVANE_RENDER);
        // Standard output goes through a file in the test's folder, which is removed again after
        // reading, so that FolderEntries lists only what the test and the program left there.
        const std::string output = PathOf("stdout.txt");
        const testing::ChildResult result =
            testing::RunProgram(arguments, {.standardOutput = output});
        const auto bytes = testing::ReadAll(output);
        std::filesystem::remove(output);
        lines.clear();
        std::string line;
        // A line counts only once its newline is seen; text after the last newline is dropped, so
        // a line the program left unfinished would be missing from the comparison.
        for (const uint8_t byte : bytes) {
            if (byte != '\n') {
                line.push_back(static_cast<char>(byte));
                continue;
            }
            lines.push_back(line);
            line.clear();
        }
        errors = result.standardError;
        return result.ShellStatus();
    }

    // Both hold the output of the latest Run alone, as each call replaces them.
    std::vector<std::string> lines;
    std::string errors;
};

TEST_F(CheckProgram, TellsEveryFileAndFailsWhenOneHasAFindingOrCannotBeRead)
{
    const std::string good = Write("good.ild", Clean());
    const std::string bad = Write("bad.ild", Frame(IldaBytes(), 0, 1));
    const std::string missing = PathOf("missing.ild");
    // The missing file stands in the middle, which shows that the check goes on after a file it
    // cannot open.
    EXPECT_EQ(Run({"--check", good, missing, bad}), 1);
    EXPECT_EQ(lines,
        (std::vector<std::string> {good + ": conforms",
            missing + ": cannot be opened: " + std::strerror(ENOENT),
            bad + ": no end section (a header of 0 records) at the end (warning)"}));
    // A file that cannot be opened is a result of the check, told among the lines on standard
    // output and not as an error of the program.
    EXPECT_EQ(errors, "");
    // A file named twice is checked and told twice.
    EXPECT_EQ(Run({"--check", good, good}), 0);
    EXPECT_EQ(lines, (std::vector<std::string> {good + ": conforms", good + ": conforms"}));
    EXPECT_EQ(Run({"--check", PathOf("")}), 1) << "a folder is no file to check";
    EXPECT_EQ(FolderEntries(), (std::vector<std::string> {"bad.ild", "good.ild"}));
}

// Whatever the last-point bits of the input, in every kind of output.
TEST_F(CheckProgram, TheToolsOwnOutputConforms)
{
    // The input gets its last-point bits wrong in three ways: on the first of three points alone,
    // on both of two, and on neither. Its colour indices stay within their palettes, so nothing
    // but the status bits needs to change in the output.
    IldaBytes input;
    input.Palette(3).Header(0, 3, 0, 3).Point3D(1, 2, 3, 128, 2).Point3D(0x7F, 0x80, 0x7F, 0, 1);
    input.Point3D(0x7F, 0x7F, 0x7F, 0, 0);
    input.Header(5, 2, 1, 3).Point2DTrueColour(0x10, 0xF0, 0x80, 1, 2, 3);
    input.Point2DTrueColour(0x90, 0x20, 0x80, 4, 5, 6);
    input.Palette(2).Header(1, 2, 2, 3).Point2D(0x40, 0xC0, 0, 1).Point2D(0xC0, 0x40, 0x47, 0);
    const std::string path = Write("in.ild", input.EndSection());
    std::vector<std::string> outputs;
    // Two sources, each with and without full resolution, give four files under names of their
    // own, which are then checked in one run.
    for (const std::string source : {"last", "sequence"}) {
        for (const bool full : {false, true}) {
            outputs.push_back(PathOf(source + (full ? "-full" : "") + ".ild"));
            std::vector<std::string> arguments {
                "--source", source, "--frames", "40", path, outputs.back()};
            if (full)
                arguments.insert(arguments.begin(), "--full-resolution");
            ASSERT_EQ(Run(arguments), 0) << errors;
        }
    }
    std::vector<std::string> expected;
    for (const std::string& output : outputs)
        expected.push_back(output + ": conforms");
    std::vector<std::string> check {"--check"};
    check.insert(check.end(), outputs.begin(), outputs.end());
    EXPECT_EQ(Run(check), 0);
    EXPECT_EQ(lines, expected);
    // Proves that the outputs conform through the tool's work and not because the input did.
    EXPECT_EQ(Run({"--check", path}), 1) << "the input itself does not conform";
}

// A file of many faults: a copy, and a line for each kind of mend with its count.
TEST_F(CheckProgram, FixTellsWhatItMendedAndWritesTheCopy)
{
    // Set counts from the start of the file, so the bytes set after Palette belong to the first
    // frame's header: 4 and 31 are reserved bytes of one header, and 8 and 9 are two bytes of its
    // name. Frame 1 also has number 5 instead of 0, the bit on the wrong point and a colour index
    // of 70.
    IldaBytes file = HeaderSigned(IldaBytes(), "ILDA", 0, 2, 5, 9)
                         .Point3D(1, 2, 3, 128, 70)
                         .Point3D(1, 2, 3, 0, 1)
                         .Append(Frame(IldaBytes(), 1, 9))
                         .Palette(1)
                         .Set(4, 1)
                         .Set(31, 2)
                         .Set(8, 0xC3)
                         .Set(9, 0xA9);
    // Adds a third frame whose only point lacks the bit, the second of the 2 frames mended so, and
    // a fourth that promises 4 points but holds one. That one is left out with its 32 + 6 = 38
    // bytes, so the totals become 3.
    file.Header(1, 1, 2, 9).Point2D(1, 2, 0, 0).Header(1, 4, 3, 9).Point2D(1, 2, 128);
    const std::string in = Write("in.ild", file);
    const std::string out = PathOf("out.ild");
    EXPECT_EQ(Run({"--fix", in, out}), 0) << errors;
    EXPECT_EQ(errors, "");
    EXPECT_EQ(lines,
        (std::vector<std::string> {
            in + ": left out frame 4, after 1 of its 4 points, cut short by the end of the file "
                 "(38 bytes)",
            in + ": added 1 end section",
            in + ": renumbered 1 frame, so that the frames count 0, 1, 2, ...",
            in + ": wrote the number of frames as the total of 3 headers",
            in + ": set the last-point bit on the last point of 2 frames",
            in + ": cleared the last-point bit on 1 point before the last of a frame",
            in + ": zeroed the reserved bytes of 1 header",
            in + ": turned 2 name and company bytes that were not printable ASCII into spaces",
            in + ": kept 1 colour index past the palette in effect, as no colour is made up for "
                 "them",
            in + ": kept 1 palette of 1 colour, as no colour is made up"}));
    // The copy still fails the check, but only for the two faults that the repair said it kept.
    EXPECT_EQ(Run({"--check", out}), 1);
    EXPECT_EQ(lines,
        (std::vector<std::string> {out +
                ": frame 1: colour index 70 at point 1 is past the 64 colours of the default "
                "palette (error)",
            out + ": palette 1: it has 1 colour, fewer than 2 (warning)"}));
    // A conforming file: the same bytes, and nothing to tell.
    EXPECT_EQ(Run({"--fix", out, PathOf("again.ild")}), 0);
    EXPECT_EQ(testing::ReadAll(PathOf("again.ild")), testing::ReadAll(out));
}

// What cannot be read or written is told on standard error, with nothing written.
TEST_F(CheckProgram, FixRefusesWhatItCannotReadOrWrite)
{
    // A colour table with no frame after it to take its colours cannot be read. The message
    // expected below is the tool's German text, which says that this seems to be an ILDA
    // true-colour table.
    const std::string table = Write("table.ild", IldaBytes().Header(3, 1, 0, 0).Bytes({1, 2, 3}));
    EXPECT_EQ(Run({"--fix", table, PathOf("out.ild")}), 1);
    EXPECT_EQ(errors,
        "orbivane-render: \"" + table + "\": Das scheint eine ILDA Truecolor-Farbtabelle zu sein!\n");
    const std::string text = PathOf("notes.ild");
    std::ofstream(text) << "Notes of a show, not a laser file at all.";
    EXPECT_EQ(Run({"--fix", text, PathOf("out.ild")}), 1);
    // Only the beginning of the message is compared, as rfind from 0 finds it nowhere else; the
    // rest is shown if the test fails.
    EXPECT_EQ(errors.rfind("orbivane-render: The file does not look like an ILDA file", 0), 0u)
        << errors;
    const std::string good = Write("good.ild", Frame(IldaBytes(), 0, 1).EndSection());
    // The input is good here and the folder of the output does not exist, so the failure comes
    // from the writing and names the output path.
    EXPECT_EQ(Run({"--fix", good, PathOf("missing/out.ild")}), 1);
    EXPECT_EQ(errors.rfind("orbivane-render: Cannot save \"" + PathOf("missing/out.ild") + "\": ", 0),
        0u)
        << errors;
    EXPECT_EQ(Run({"--fix", PathOf("none.ild"), PathOf("out.ild")}), 1);
    EXPECT_EQ(errors,
        "orbivane-render: Cannot load \"" + PathOf("none.ild") +
            "\": cannot be opened: " + std::strerror(ENOENT) + ".\n");
    EXPECT_TRUE(lines.empty());
    // Looks at the folder after all four runs: only the inputs are there, with no copy and no
    // partly written file.
    EXPECT_EQ(FolderEntries(), (std::vector<std::string> {"good.ild", "notes.ild", "table.ild"}));
}

// Builds on CheckProgram so that the same arguments can go both to the parser directly and to the
// program itself.
class FixUsage : public CheckProgram,
                 public ::testing::WithParamInterface<std::vector<std::string>> { };

TEST_P(FixUsage, IsRefusedWithExitStatus2AndWritesNothing)
{
    // The parser must refuse the line by itself; the run then shows that the program turns this
    // into exit status 2, apart from the 1 for files that fail.
    EXPECT_THROW(ParseRenderOptions(GetParam()), std::invalid_argument);
    EXPECT_EQ(Run(GetParam()), 2);
    EXPECT_TRUE(lines.empty());
    // Asks only for a message that begins with an option, not which one, as the rows break
    // different rules and one names both --check and --fix.
    EXPECT_NE(errors.find("orbivane-render: --"), std::string::npos) << errors;
}

// The rows give --fix no file, one file and three, then an option that does not go with it, then
// --check beside it. It takes exactly an input and an output.
INSTANTIATE_TEST_SUITE_P(Lines, FixUsage,
    ::testing::Values(std::vector<std::string> {"--fix"},
        std::vector<std::string> {"--fix", "in.ild"},
        std::vector<std::string> {"--fix", "in.ild", "out.ild", "more.ild"},
        std::vector<std::string> {"--fix", "in.ild", "out.ild", "--frames", "10"},
        std::vector<std::string> {"--check", "in.ild", "--fix", "out.ild"}));

class CheckUsage : public CheckProgram,
                   public ::testing::WithParamInterface<std::vector<std::string>> { };

// Like the test for --fix, but here the message must name --check, whichever option was added to
// it.
TEST_P(CheckUsage, IsRefusedWithExitStatus2AndChecksNothing)
{
    EXPECT_THROW(ParseRenderOptions(GetParam()), std::invalid_argument);
    EXPECT_EQ(Run(GetParam()), 2);
    EXPECT_TRUE(lines.empty());
    EXPECT_NE(errors.find("orbivane-render: --check"), std::string::npos) << errors;
}

// A check needs at least one file and takes no options of a render, whether they stand before or
// after it or carry their value after an equals sign.
INSTANTIATE_TEST_SUITE_P(Lines, CheckUsage,
    ::testing::Values(std::vector<std::string> {"--check"},
        std::vector<std::string> {"--check", "in.ild", "--frames", "10"},
        std::vector<std::string> {"--full-resolution", "--check", "in.ild"},
        std::vector<std::string> {"--check", "--direction=up", "in.ild"}));

TEST(CheckOptions, TakeEveryFileInOrder)
{
    // Names are taken as they are: one with a space stays whole, and "-" counts as a file and not
    // as an option.
    EXPECT_EQ(ParseRenderOptions({"--check", "a.ild", "b c.ild", "-"}).checkPaths,
        (std::vector<std::string> {"a.ild", "b c.ild", "-"}));
    // With --help, the lack of a file is no error, though --check alone throws.
    EXPECT_TRUE(ParseRenderOptions({"--check", "--help"}).help);
}

}  // namespace
}  // namespace orbivane
