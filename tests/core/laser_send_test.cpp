// The laser output over the network, received by a fake unit on the loopback and read apart
// from the sending code.

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <fstream>
#include <thread>

#include "commands/laser_commands.h"
#include "commands/preview_command.h"
#include "commands/save_command.h"
#include "idn/laser_stream.h"
#include "idn/packets.h"
#include "idn/unit_scan.h"
#include "support/child_program.h"
#include "support/fake_laser_unit.h"
#include "support/idn_decoder.h"
#include "support/output_sections.h"
#include "support/tool_fixture.h"
#include "tool/laser_notes.h"

namespace orbivane {
namespace {

using namespace std::chrono_literals;
using testing::DecodedSample;
using testing::DecodeStream;
using testing::FakeLaserUnit;
using testing::IldaBytes;
using testing::StreamEvent;
using Frames = std::vector<std::vector<DecodedSample>>;

const idn::Endpoint kLoopback {0x7F000001, 0};

// Some tests call this for a unit they have already stopped, to aim at a port where nobody
// answers, so Port() must still tell the port after Stop().
idn::Endpoint At(const FakeLaserUnit& unit)
{
    return {kLoopback.address, unit.Port()};
}

// The frames of an ILDA file that Save wrote, as the laser is to show them: X and Y as
// written, a blanked point dark, another in its colour at full intensity. An indexed point
// takes the colour of the palette written before it, white past its end.
Frames FramesOfFile(const std::vector<uint8_t>& file)
{
    // Sections are taken in file order, and the palette outlives the frame it came before: it
    // colours each indexed frame after it until another palette section replaces it.
    Frames frames;
    std::vector<IldaBytes::Colour> palette;
    for (const testing::Section& section : testing::Sections(file)) {
        // Format 2 is a palette of three bytes an entry: red, green, blue. The bound i + 2 leaves
        // out an entry cut short: 12 bytes give entries at 0, 3, 6 and 9.
        if (section.formatCode == 2) {
            palette.clear();
            for (size_t i = 0; i + 2 < section.records.size(); i += 3)
                palette.push_back(
                    {section.records[i], section.records[i + 1], section.records[i + 2]});
            continue;
        }
        // A header with no points marks the end of an ILDA file, so whatever follows it is not
        // read.
        if (section.pointCount == 0)
            break;
        // This holds for the 3D formats: 10 bytes a point in format 4, 8 in format 0. Both begin
        // with X, Y and Z of two bytes each and the status at byte 6. A 2D section has no Z, so
        // its points would be read from the wrong bytes.
        const size_t size = section.formatCode == 4 ? 10 : 8;
        std::vector<DecodedSample> samples;
        for (size_t at = 0; at < section.records.size(); at += size) {
            const uint8_t* r = &section.records[at];
            // The high byte comes first. The cast brings back the sign: 0xC0 0x00 makes 49152,
            // which becomes -16384.
            const auto x = static_cast<int16_t>((r[0] << 8) | r[1]);
            const auto y = static_cast<int16_t>((r[2] << 8) | r[3]);
            IldaBytes::Colour colour {255, 255, 255};
            // A true-colour point is stored blue, green, red from byte 7 on, so it is picked up
            // from the back. In the indexed format byte 7 is the place in the palette instead.
            if (section.formatCode == 4)
                colour = {r[9], r[8], r[7]};
            else if (r[7] < palette.size())
                colour = palette[r[7]];
            // Bit 64 of the status is the blanking flag. The position stays in the sample, so a
            // comparison still checks where the dark beam travels.
            if ((r[6] & 64) != 0)
                samples.push_back({x, y, 0, 0, 0, 0});
            else
                samples.push_back({x, y, colour.red, colour.green, colour.blue, 255});
        }
        frames.push_back(samples);
    }
    return frames;
}

// The frames received, a frame sent again as it stood counted once.
Frames Distinct(const testing::DecodedStream& stream)
{
    // Each frame is compared with the last one kept, so A A B B A gives A B A. Two equal
    // neighbours in a saved file would also count once here but twice in FramesOfFile: a test that
    // compares the two needs neighbouring frames that differ.
    Frames frames;
    for (const auto& frame : stream.frames) {
        if (frames.empty() || frames.back() != frame.samples)
            frames.push_back(frame.samples);
    }
    return frames;
}

bool IsDark(const std::vector<DecodedSample>& samples)
{
    // The position does not matter, just colour and intensity. A list without samples counts as
    // dark, since all_of holds for an empty range.
    return std::all_of(samples.begin(), samples.end(), [](const DecodedSample& s) {
        return s.red == 0 && s.green == 0 && s.blue == 0 && s.intensity == 0;
    });
}

// The stream ended as it must: a dark frame, the close of the channel, that of the session,
// and nothing after them.
void ExpectClosed(const testing::DecodedStream& stream)
{
    // The size is checked before end - 3 is formed, which would otherwise point before the start.
    // A failed ASSERT here leaves this helper alone; the test that called it goes on.
    ASSERT_GE(stream.events.size(), 3u);
    const auto end = stream.events.end();
    // The round brackets matter: they copy the range of the last three events, while braces would
    // make a vector of two iterators.
    EXPECT_EQ(std::vector(end - 3, end),
        (std::vector {StreamEvent::Frame, StreamEvent::ChannelClose, StreamEvent::SessionClose}));
    ASSERT_FALSE(stream.frames.empty());
    EXPECT_TRUE(IsDark(stream.frames.back().samples));
    // With the last event known to be the session's close, a count of one shows that no earlier
    // close came in the middle of the stream.
    EXPECT_EQ(std::count(stream.events.begin(), stream.events.end(), StreamEvent::SessionClose), 1);
}

bool HasClosed(const std::vector<testing::Arrival>& arrivals)
{
    // The last datagram is the session's close when it is four bytes long and begins with 0x44.
    // Tests hand this to WaitFor, so that they do not decode the arrivals while the end of the
    // stream is still on its way.
    return !arrivals.empty() && arrivals.back().bytes.size() == 4 && arrivals.back().bytes[0] == 0x44;
}

TEST(LaserPackets, AFrameIsLaidOutAsTheWorkedExample)
{
    // The corners of a square, one dark and three in a pure colour, so that a swapped axis, sign
    // or colour byte shows in the expected bytes.
    const std::vector<idn::LaserSample> samples {{-16384, -16384, 0, 0, 0, 0},
        {16384, -16384, 255, 0, 0, 255}, {16384, 16384, 0, 255, 0, 255},
        {-16384, 16384, 0, 0, 255, 255}};
    // Four points at 30000 a second span three intervals, 100 microseconds, found below as 0x64.
    // The time 1000000 is found as 0x00 0x0f 0x42 0x40.
    const idn::FrameMessage frame {samples, idn::FrameDuration(4, 30000), 1000000, 0};
    uint8_t bytes[idn::kLargestDatagram];
    const size_t size = idn::WriteFrameDatagram(bytes, frame, 0, 0);
    // 68 bytes in all. The pair 0x00 0x40 after the first four is 64, the length of what follows
    // those four. The last 32 are the samples, eight bytes each: X and Y with the high byte first,
    // then red, green, blue and intensity, so -16384 reads 0xc0 0x00.
    const std::vector<uint8_t> expected {0x40, 0x00, 0x00, 0x00, 0x00, 0x40, 0xc0, 0x02, 0x00,
        0x0f, 0x42, 0x40, 0x04, 0x01, 0x00, 0x02, 0x42, 0x00, 0x40, 0x10, 0x42, 0x10, 0x40, 0x10,
        0x52, 0x7e, 0x52, 0x14, 0x51, 0xcc, 0x5c, 0x10, 0x00, 0x00, 0x00, 0x64, 0xc0, 0x00, 0xc0,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0x00, 0xc0, 0x00, 0xff, 0x00, 0x00, 0xff, 0x40, 0x00,
        0x40, 0x00, 0x00, 0xff, 0x00, 0xff, 0xc0, 0x00, 0x40, 0x00, 0x00, 0x00, 0xff, 0xff};
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + size), expected);
}

TEST(LaserPackets, DurationFollowsTheScanRateFromTheSecondPoint)
{
    // The time runs from the first point to the last, so one interval less than there are points:
    // 3 / 30000 s is 100 microseconds, 1000 / 1000 s is 1000000, and 2 / 100000 s is 20. The last
    // case would be 31999000, above the 16777215 that 24 bits hold.
    EXPECT_EQ(idn::FrameDuration(4, 30000), 100u);
    EXPECT_EQ(idn::FrameDuration(1001, 1000), 1000000u);
    EXPECT_EQ(idn::FrameDuration(3, 100000), 20u);
    // Beyond the 24 bits a frame can be given it is held at their end.
    EXPECT_EQ(idn::FrameDuration(32000, 1000), idn::kLongestDuration);
}

struct NoteCase {
    size_t points;
    int scanRate;
    std::string flicker;  // "" for none
    bool tooLarge;
};

class LaserNotes : public ::testing::TestWithParam<NoteCase> { };

TEST_P(LaserNotes, TellFramesDrawnFewerThan15TimesASecondAndThoseTooLargeForUnits)
{
    // value_or turns a missing note into "", so one comparison covers both the wording and the
    // rows that expect no note.
    const NoteCase& row = GetParam();
    EXPECT_EQ(FlickerNote("frame 12", row.points, row.scanRate).value_or(""), row.flicker);
    EXPECT_EQ(TooLargeNote("frame 12", row.points).has_value(), row.tooLarge);
}

// The rows stand at the edges. 30000 / 2000 is exactly 15 and brings no note; 30000 / 2001 is
// 14.99 and is told as 14. The count goes by points, not by the intervals between them, which
// would give 15 again for 2001. 24990 points are the most a unit is expected to take and 24991 are
// too many. A rate in whole thousands is told in kpps, another in pps.
INSTANTIATE_TEST_SUITE_P(Frames, LaserNotes,
    ::testing::Values(NoteCase {2000, 30000, "", false},
        NoteCase {2001, 30000,
            "frame 12: 2001 points at 30 kpps are drawn 14 times a second: the laser will flicker",
            false},
        NoteCase {3000, 30000,
            "frame 12: 3000 points at 30 kpps are drawn 10 times a second: the laser will flicker",
            false},
        NoteCase {24990, 12500,
            "frame 12: 24990 points at 12500 pps are drawn once in 2 seconds: the laser will "
            "flicker",
            false},
        NoteCase {24991, 100000,
            "frame 12: 24991 points at 100 kpps are drawn 4 times a second: the laser will flicker",
            true},
        NoteCase {32000, 32000,
            "frame 12: 32000 points at 32 kpps are drawn once a second: the laser will flicker",
            true}));

// Points that differ in every field from one to the next.
std::vector<idn::LaserSample> Varied(size_t count, int seed)
{
    std::vector<idn::LaserSample> samples(count);
    for (size_t i = 0; i < count; ++i) {
        // The seed shifts the run along, so that frames made with 0 and 5 differ at each point and
        // the second cannot pass for a repeat of the first.
        const size_t k = i + static_cast<size_t>(seed);
        // The subtractions wrap in size_t and the cast brings the sign back. For k = 0 the point
        // is (-32000, 16000); for the largest used, 31999 + 5 = 32004, it is (32008, -16004),
        // still within 16 bits.
        samples[i] = {static_cast<int16_t>(k * 2 - 32000), static_cast<int16_t>(16000 - k),
            static_cast<uint8_t>(k), static_cast<uint8_t>(k >> 8), static_cast<uint8_t>(k * 7),
            255};
    }
    return samples;
}

// Puts sent samples into the decoder's own type, field by field, so that they can be compared with
// what was received.
std::vector<DecodedSample> Decoded(const std::vector<idn::LaserSample>& samples)
{
    std::vector<DecodedSample> decoded;
    for (const idn::LaserSample& s : samples)
        decoded.push_back({s.x, s.y, s.red, s.green, s.blue, s.intensity});
    return decoded;
}

struct FragmentCase {
    size_t points;
    size_t datagrams;  // 177 points in the first, 180 in each sequel
};

class LaserFragments : public ::testing::TestWithParam<FragmentCase> { };

// Units put a frame together only from sequels whose timestamps count up by one from the
// first fragment's, and take the next frame only after the last of them.
TEST_P(LaserFragments, CountTheirTimestampsUpByOneAndReassemblePointForPoint)
{
    FakeLaserUnit unit;
    const std::vector<idn::LaserSample> first = Varied(GetParam().points, 0);
    const std::vector<idn::LaserSample> second = Varied(GetParam().points, 5);
    {
        // The block bounds the life of the stream: its destruction sends the dark frame and the
        // closes that the wait after the block looks for.
        idn::LaserStream stream(At(unit), 0, 30000, 10s);
        stream.Show(first);
        stream.Show(second);
        const size_t both = 2 * GetParam().datagrams;
        // The wait stands inside the block, while the stream is still open. For 32000 points it
        // takes 2 * 178 = 356 arrivals.
        ASSERT_TRUE(unit.WaitFor([&](const auto& arrivals) { return arrivals.size() >= both; }));
    }
    ASSERT_TRUE(unit.WaitFor(HasClosed));
    const auto stream = DecodeStream(unit.Arrivals());
    EXPECT_EQ(stream.faults, std::vector<std::string> {});
    // The two frames shown and the dark one of the close. There may be more, as a frame that
    // stands is sent again, so just the first two are compared.
    ASSERT_GE(stream.frames.size(), 3u);
    for (size_t f = 0; f < 2; ++f) {
        const auto& frame = stream.frames[f];
        SCOPED_TRACE("frame " + std::to_string(f));
        EXPECT_EQ(frame.datagrams, GetParam().datagrams);
        EXPECT_EQ(frame.duration, idn::FrameDuration(GetParam().points, 30000));
        EXPECT_EQ(frame.serviceMode, 0x02);
        ASSERT_EQ(frame.timestamps.size(), GetParam().datagrams);
        // Counted from the first fragment's timestamp, so a sequel left out, doubled or out of
        // order fails at its own index.
        for (size_t i = 1; i < frame.timestamps.size(); ++i)
            ASSERT_EQ(frame.timestamps[i], frame.timestamps[0] + i) << "sequel " << i;
        const std::vector<DecodedSample> sent = Decoded(f == 0 ? first : second);
        ASSERT_EQ(frame.samples.size(), sent.size());
        for (size_t i = 0; i < sent.size(); ++i)
            ASSERT_EQ(frame.samples[i], sent[i]) << "point " << i;
    }
    // The sequels have used up the timestamps after the first fragment's: with 178 datagrams the
    // last is 177 later. The next frame has to begin beyond that, or its first fragment would
    // share a timestamp with a sequel of this one.
    EXPECT_GT(stream.frames[1].timestamps.front(), stream.frames[0].timestamps.back());
    ExpectClosed(stream);
}

// 178 points are one more than the first datagram holds, the smallest frame that is split: 177 +
// 1. For 32000, 31823 remain after the first, and 31823 / 180 rounds up to 177 sequels, 178
// datagrams in all.
INSTANTIATE_TEST_SUITE_P(Sizes, LaserFragments,
    ::testing::Values(FragmentCase {178, 2}, FragmentCase {32000, 178}),
    [](const auto& row) { return std::to_string(row.param.points) + "_points"; });

TEST(LaserStream, AStillFrameIsSentAgainWithItsConfigurationEvery200Milliseconds)
{
    FakeLaserUnit unit;
    const std::vector<idn::LaserSample> samples {{1, 2, 3, 4, 5, 255}, {6, 7, 8, 9, 10, 255}};
    {
        // Held for a second at a frame rate of one a second: repeats keep it lit.
        idn::LaserStream stream(At(unit), 7, 30000, 1s);
        stream.Show(samples);
        // 1100 ms have room for the first sending and repeats at 200, 400, 600, 800 and 1000 ms;
        // the test asks for five, one less, so that a slow machine does not fail it.
        std::this_thread::sleep_for(1100ms);
        EXPECT_EQ(stream.Failure(), std::nullopt);
    }
    const auto stream = DecodeStream(unit.Arrivals());
    EXPECT_EQ(stream.faults, std::vector<std::string> {});
    ASSERT_GE(stream.configuredAt.size(), 5u);
    // 300 ms leaves 100 ms of slack over the 200 that are meant. The last interval is not judged,
    // since the end of the stream can fall anywhere between two repeats.
    for (size_t i = 1; i + 1 < stream.configuredAt.size(); ++i)
        EXPECT_LE(stream.configuredAt[i] - stream.configuredAt[i - 1], 300ms) << i;
    // The last frame is left out because it is the dark one of the close. Those before it are the
    // one frame shown, sent again as it was.
    for (size_t i = 0; i + 1 < stream.frames.size(); ++i) {
        EXPECT_EQ(stream.frames[i].samples.front(), (DecodedSample {1, 2, 3, 4, 5, 255}));
        EXPECT_EQ(stream.frames[i].serviceId, 7);
    }
    EXPECT_GT(stream.pings, 0u);
    ExpectClosed(stream);
}

TEST(LaserStream, ALoneOrNoPointIsSentAsTwo)
{
    FakeLaserUnit unit;
    {
        idn::LaserStream stream(At(unit), 0, 30000, 10s);
        // A frame's duration counts from its second point, so a lone point would span no time at
        // all. It is expected twice over, and a frame without points as two dark ones at the
        // centre.
        stream.Show(std::vector<idn::LaserSample> {{5, 6, 7, 8, 9, 255}});
        stream.Show(std::vector<idn::LaserSample> {});
    }
    ASSERT_TRUE(unit.WaitFor(HasClosed));
    const auto stream = DecodeStream(unit.Arrivals());
    ASSERT_GE(stream.frames.size(), 2u);
    EXPECT_EQ(stream.frames[0].samples, std::vector(2, DecodedSample {5, 6, 7, 8, 9, 255}));
    EXPECT_EQ(stream.frames[1].samples, std::vector(2, DecodedSample {0, 0, 0, 0, 0, 0}));
}

struct GoneCase {
    const char* name;
    bool closeSocket;  // else the unit falls silent
    const char* message;
};

class LaserUnitGone : public ::testing::TestWithParam<GoneCase> { };

TEST_P(LaserUnitGone, FailsTheStreamWhichClosesItself)
{
    FakeLaserUnit unit;
    idn::LaserStream stream(At(unit), 0, 30000, 50ms);
    // Two points, the fewest that are sent as they stand. This is the last call the test makes to
    // show anything: the failure has to come up without another Show.
    stream.Show(std::vector<idn::LaserSample> {{1, 1, 1, 1, 1, 255}, {2, 2, 2, 2, 2, 255}});
    if (GetParam().closeSocket)
        unit.Stop();
    else
        unit.FallSilent();
    // A limit on the wait, so that a stream that never notices the loss fails the test instead of
    // hanging it.
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (!stream.Failure() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(10ms);
    ASSERT_TRUE(stream.Failure());
    EXPECT_NE(stream.Failure()->find(GetParam().message), std::string::npos) << *stream.Failure();
    // A failed stream stays failed: it refuses the next frame by throwing instead of dropping it
    // without a word.
    EXPECT_THROW(stream.Show(std::vector<idn::LaserSample> {}), idn::NetworkError);
    // A stopped unit can receive nothing more, so the close is looked for at the silent one, which
    // still records what arrives. The stream is still alive at this point, so the close seen is
    // the one it sends on failing, not one from its destruction.
    if (!GetParam().closeSocket) {
        ASSERT_TRUE(unit.WaitFor(HasClosed));
        ExpectClosed(DecodeStream(unit.Arrivals()));
    }
}

// The two losses are noticed in different ways. A closed port on the loopback is reported by the
// system itself, in the words of its error; a silent unit can be known just by its missing
// answers.
INSTANTIATE_TEST_SUITE_P(Ways, LaserUnitGone,
    ::testing::Values(GoneCase {"silent", false, "does not answer"},
        GoneCase {"refusing", true, "Connection refused"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(LaserScan, ListsTheUnitThatAnswersWithItsLaserServices)
{
    // Each service is its number, its type, its flags and its name. Type 0x80 is the one listed as
    // a laser service, and flag 0x01 comes out as the default.
    FakeLaserUnit unit("lab-dac",
        {{1, 0x80, 0x00, "Front"}, {2, 0x01, 0x00, "DMX"}, {3, 0x80, 0x01, "Back"}});
    FakeLaserUnit other;
    other.Stop();  // a target where nobody answers
    const std::vector<idn::Endpoint> targets {At(other), At(unit)};
    const auto units = idn::ScanForUnits(targets, idn::Answers::FromAnyUnit, 300ms);
    ASSERT_EQ(units.size(), 1u);
    EXPECT_EQ(units[0].address, At(unit));
    EXPECT_EQ(units[0].hostName, "lab-dac");
    EXPECT_EQ(units[0].unitId, "01-0a1b2c3d4e5f");
    // Service 2 is left out for its type, and the other two stay in the unit's order, although the
    // default is the last of them.
    EXPECT_EQ(units[0].services,
        (std::vector<idn::Service> {{1, 0x80, false, "Front"}, {3, 0x80, true, "Back"}}));
    EXPECT_EQ(idn::UnitLine(units[0]),
        unit.Address() +
            "  lab-dac  unit 01-0a1b2c3d4e5f  service 1 \"Front\", service 3 \"Back\" (default)");
}

// The batch command, run as a user would.
class LaserSendProgram : public testing::ToolFixture {
protected:
    // Takes the arguments by value and puts the program's path in front, so the caller's own list
    // can be used again for a second run.
    testing::ChildResult Run(std::vector<std::string> arguments)
    {
        arguments.insert(arguments.begin(), ORBIVANE_RENDER);
        return testing::RunProgram(arguments);
    }

    // Turned about space, some points leave the square and are written clamped and blanked.
    std::string Input()
    {
        IldaBytes bytes;
        bytes.Palette({{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}});
        // The palette has to be written before the frames, as it colours those that come after it.
        return Write("in.ild", testing::PutTurningFrames(bytes).EndSection());
    }

    // True-colour frames of both kinds, indexed ones, and palettes before and between them.
    std::string ColouredInput()
    {
        return Write("coloured.ild", testing::MixedColourKinds());
    }

    // What Save writes with these options, as laser frames.
    Frames SavedFrames(std::vector<std::string> options, const std::string& input)
    {
        // The result is the yardstick for the laser: what the same options save from the same
        // input. Each call writes saved.ild, so it has to be read back before the next one.
        options.insert(options.end(), {input, PathOf("saved.ild")});
        const auto result = Run(options);
        EXPECT_EQ(result.ShellStatus(), 0) << result.standardError;
        return FramesOfFile(testing::ReadAll(PathOf("saved.ild")));
    }
};

struct SendCase {
    const char* name;
    bool coloured;
    std::vector<std::string> options;
    // Left at 30000 by the rows that do not give a rate of their own.
    int pps = 30000;
};

class LaserSendPlays : public LaserSendProgram, public ::testing::WithParamInterface<SendCase> { };

TEST_P(LaserSendPlays, TheFramesSaveWritesInOrderAtTheFrameRateThenCloses)
{
    const SendCase& row = GetParam();
    const std::string input = row.coloured ? ColouredInput() : Input();
    // Saved with the row's options alone. The frame rate and scan rate belong to the sending:
    // --pps with an output file is refused as a bad option.
    const Frames saved = SavedFrames(row.options, input);
    FakeLaserUnit unit;
    std::vector<std::string> send = row.options;
    send.insert(send.end(), {"--fps", "20", "--pps", std::to_string(row.pps), "--send",
        unit.Address(), input});
    const auto result = Run(send);
    ASSERT_EQ(result.ShellStatus(), 0) << result.standardError;
    EXPECT_EQ(result.standardError, "");
    ASSERT_TRUE(unit.WaitFor(HasClosed));
    const auto stream = DecodeStream(unit.Arrivals());
    EXPECT_EQ(stream.faults, std::vector<std::string> {});
    ExpectClosed(stream);
    Frames received = Distinct(stream);
    received.pop_back();  // the dark frame of the close
    EXPECT_EQ(received, saved);
    // The dark frame of the close is held to the same rules, as its duration too must follow from
    // its own number of points.
    for (const auto& frame : stream.frames) {
        EXPECT_EQ(frame.duration, idn::FrameDuration(frame.samples.size(), row.pps));
        EXPECT_EQ(frame.serviceId, 0);  // the unit's default
        EXPECT_EQ(frame.serviceMode, 0x02);  // graphic, discrete
    }
    // One frame each 50 ms: the first frames of each kind, the repeats of one between them
    // left out.
    std::vector<std::chrono::steady_clock::time_point> firstShown;
    for (size_t i = 0; i < stream.frames.size(); ++i) {
        if (i == 0 || stream.frames[i].samples != stream.frames[i - 1].samples)
            firstShown.push_back(stream.frames[i].at);
    }
    // One more than the frames saved: the dark frame of the close is also shown for a first time,
    // so its start ends the interval of the last frame.
    ASSERT_EQ(firstShown.size(), saved.size() + 1);
    // As the fake unit saw them: a busy machine may hold back one, not the run of them.
    std::vector<std::chrono::steady_clock::duration> intervals;
    // Neighbouring differences: ten frames and the dark one make eleven starts and ten intervals,
    // of which the median is the sixth in size.
    for (size_t i = 1; i < firstShown.size(); ++i)
        intervals.push_back(firstShown[i] - firstShown[i - 1]);
    std::sort(intervals.begin(), intervals.end());
    const auto median = intervals[intervals.size() / 2];
    // At 20 frames a second a frame stands for 50 ms, and 10 ms either way is allowed.
    EXPECT_GE(median, 40ms);
    EXPECT_LE(median, 60ms);
    // The whole run may not be hurried: ten frames need at least 500 - 25 = 475 ms. There is no
    // upper bound here, since a busy machine may stretch it.
    EXPECT_GE(firstShown.back() - firstShown.front(), 50ms * saved.size() - 25ms);
}

// The rows cover each way of making a view, 8-bit, full resolution and fit, for one frame turned
// and for a sequence in colour. Two of them also run at 1000 and 100000 points a second, the ends
// of the range that --pps takes.
INSTANTIATE_TEST_SUITE_P(Ways, LaserSendPlays,
    ::testing::Values(SendCase {"one_frame_8bit", false, {"--frames", "10", "--direction", "left"}},
        SendCase {"one_frame_full_resolution", false,
            {"--frames", "10", "--full-resolution", "--direction", "up"}, 1000},
        SendCase {"one_frame_fit", false, {"--frames", "10", "--fit", "--direction", "down"}},
        SendCase {"sequence_in_colour", true, {"--source", "sequence", "--pivot", "picture"}},
        SendCase {"sequence_fit", true, {"--source", "sequence", "--fit"}},
        SendCase {"sequence_full_resolution", true,
            {"--source", "sequence", "--full-resolution", "--direction", "clockwise"}, 100000}),
    [](const auto& row) { return std::string(row.param.name); });

// A drawing, or a text, plays as the file of its points, which --points writes, is saved.
class LaserSendDrawn : public LaserSendProgram, public ::testing::WithParamInterface<bool> {
protected:
    // The arguments that stand for the input: the drawing's file, or the text.
    std::vector<std::string> InputArguments()
    {
        if (GetParam())
            return {"--text", "HI\nTHERE", "--font", "rowmans"};
        const std::string drawing = PathOf("logo.svg");
        // The stream is a temporary, closed at the end of the statement, so the drawing is
        // complete on the disk before the program reads it. The path has a straight line, a curve
        // and a closing line.
        std::ofstream(drawing) << "<svg xmlns=\"http://www.w3.org/2000/svg\"><path d=\"M0 0 H50 "
                                  "C 80 0, 80 40, 50 40 Z\" stroke=\"lime\" fill=\"none\"/></svg>";
        return {drawing};
    }
};

TEST_P(LaserSendDrawn, PlaysTheFramesSaveWritesOfItsPoints)
{
    const std::vector<std::string> input = InputArguments();
    const std::string points = PathOf("points.ild");
    // The same lit step goes to this run and to the send below. With different steps the two would
    // put different points on the path, and no frame would match.
    std::vector<std::string> write {"--points", "--lit-step", "20"};
    write.insert(write.end(), input.begin(), input.end());
    write.push_back(points);
    ASSERT_EQ(Run(write).ShellStatus(), 0);
    const std::vector<std::string> options {"--frames", "10", "--direction", "clockwise"};
    // The turn is made from the file of points here, and straight from the drawing or text in the
    // send, so equal frames show that both ways lead to the same points.
    const Frames saved = SavedFrames(options, points);
    FakeLaserUnit unit;
    std::vector<std::string> send = options;
    send.insert(send.end(), {"--lit-step", "20", "--fps", "50", "--send", unit.Address()});
    send.insert(send.end(), input.begin(), input.end());
    const auto result = Run(send);
    ASSERT_EQ(result.ShellStatus(), 0) << result.standardError;
    ASSERT_TRUE(unit.WaitFor(HasClosed));
    Frames received = Distinct(DecodeStream(unit.Arrivals()));
    received.pop_back();  // the dark frame of the close
    EXPECT_EQ(received, saved);
}

INSTANTIATE_TEST_SUITE_P(Inputs, LaserSendDrawn, ::testing::Values(false, true),
    [](const auto& row) { return std::string(row.param ? "text" : "drawing"); });

class LaserSendStopped : public LaserSendProgram, public ::testing::WithParamInterface<int> { };

TEST_P(LaserSendStopped, ByASignalClosesTheChannelFirst)
{
    const std::string input = Input();
    FakeLaserUnit unit;
    // With --loop the program plays on until it is stopped, so a signal can reach it in the middle
    // of the playing.
    testing::ChildProgram child({ORBIVANE_RENDER, "--frames", "10", "--fps", "50", "--loop",
        "--send", unit.Address(), input});
    // Played more than once round.
    ASSERT_TRUE(unit.WaitFor([](const auto& arrivals) { return arrivals.size() > 25; }));
    kill(child.Pid(), GetParam());
    const auto result = child.WaitFor(10s);
    ASSERT_TRUE(result);
    // The way a shell tells a death by signal: 130 for SIGINT, which is 2, 143 for SIGTERM and 129
    // for SIGHUP.
    EXPECT_EQ(result->ShellStatus(), 128 + GetParam()) << result->standardError;
    EXPECT_NE(result->standardError.find("stopped by signal"), std::string::npos);
    ASSERT_TRUE(unit.WaitFor(HasClosed));
    const auto stream = DecodeStream(unit.Arrivals());
    EXPECT_EQ(stream.faults, std::vector<std::string> {});
    ExpectClosed(stream);
}

INSTANTIATE_TEST_SUITE_P(Signals, LaserSendStopped, ::testing::Values(SIGINT, SIGTERM, SIGHUP));

TEST_F(LaserSendProgram, AUnitThatFallsSilentIsToldWithOneAndClosed)
{
    const std::string input = Input();
    FakeLaserUnit unit;
    testing::ChildProgram child(
        {ORBIVANE_RENDER, "--frames", "10", "--loop", "--send", unit.Address(), input});
    // Waits until the sending is under way. A unit silent from the start would be met by the
    // question about its services instead, which is another case.
    ASSERT_TRUE(unit.WaitFor([](const auto& arrivals) { return arrivals.size() > 5; }));
    unit.FallSilent();
    const auto result = child.WaitFor(15s);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->ShellStatus(), 1);
    // Compared as a whole, so the message has to come once and with nothing beside it.
    EXPECT_EQ(result->standardError,
        "orbivane-render: Cannot send: the laser at " + unit.Address() + " does not answer.\n");
    ASSERT_TRUE(unit.WaitFor(HasClosed));
    ExpectClosed(DecodeStream(unit.Arrivals()));
}

TEST_F(LaserSendProgram, AServiceChosenIsTheOneEveryFrameGoesTo)
{
    // The unit's default is service 1, so frames that arrive for service 3 can come there just by
    // the option.
    FakeLaserUnit unit("stage", {{1, 0x80, 0x01, "Laser 1"}, {3, 0x80, 0x00, "Laser 3"}});
    const auto result =
        Run({"--frames", "10", "--fps", "100", "--service", "3", "--send", unit.Address(), Input()});
    ASSERT_EQ(result.ShellStatus(), 0) << result.standardError;
    ASSERT_TRUE(unit.WaitFor(HasClosed));
    const auto stream = DecodeStream(unit.Arrivals());
    // Ten frames of the turn and the dark one; that one must go to the chosen service as well.
    ASSERT_GE(stream.frames.size(), 11u);
    for (const auto& frame : stream.frames)
        EXPECT_EQ(frame.serviceId, 3);
}

struct RefusalCase {
    const char* name;
    std::vector<testing::FakeService> services;
    std::vector<std::string> asked;  // the option that asks for a service, if any
    std::string why;  // after "the laser at ADDRESS"
};

class LaserSendRefused : public LaserSendProgram,
                         public ::testing::WithParamInterface<RefusalCase> { };

// A unit mutes a channel to a service it lacks without a word: the send asks first.
TEST_P(LaserSendRefused, WithOneWhenTheUnitLacksTheServiceAndSendsNothingButTheQuestion)
{
    const std::string input = Input();
    FakeLaserUnit unit("stage", GetParam().services);
    std::vector<std::string> options = GetParam().asked;
    options.insert(options.end(), {"--frames", "10", "--send", unit.Address(), input});
    const auto result = Run(options);
    EXPECT_EQ(result.ShellStatus(), 1);
    // The whole output is compared: the reason ends in a list of the laser services the unit does
    // have, or in nothing when it has none.
    EXPECT_EQ(result.standardError,
        "orbivane-render: Cannot send: the laser at " + unit.Address() + GetParam().why + ".\n");
    // A datagram sent by mistake may still be on its way when the program ends, so the count is
    // taken a little later.
    std::this_thread::sleep_for(100ms);
    const auto arrivals = unit.Arrivals();
    ASSERT_EQ(arrivals.size(), 1u);
    EXPECT_EQ(arrivals[0].bytes, (std::vector<uint8_t> {0x12, 0, 0, 0}));
}

// In the second row service 3 exists but is not of the laser type, so it is refused and also left
// out of the list. In the third no service is asked for, and the unit's default is not a laser.
INSTANTIATE_TEST_SUITE_P(Ways, LaserSendRefused,
    ::testing::Values(
        RefusalCase {"another_number", {{1, 0x80, 0x01, "Laser 1"}, {4, 0x80, 0x00, "Side"}},
            {"--service", "2"},
            " has no laser projector service 2: it has service 1 \"Laser 1\" (default), "
            "service 4 \"Side\""},
        RefusalCase {"no_laser_projector", {{1, 0x80, 0x01, "Laser 1"}, {3, 0x02, 0x00, "DMX"}},
            {"--service", "3"},
            " has no laser projector service 3: it has service 1 \"Laser 1\" (default)"},
        RefusalCase {"no_default", {{3, 0x02, 0x01, "DMX"}}, {},
            " has no laser projector service"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(LaserSendProgram, AUnitThatKeepsItsServicesToItselfIsSentToItsDefaultAndToldOnce)
{
    FakeLaserUnit unit;
    unit.KeepServicesToItself();
    const auto result =
        Run({"--frames", "10", "--fps", "100", "--service", "2", "--send", unit.Address(), Input()});
    ASSERT_EQ(result.ShellStatus(), 0) << result.standardError;
    EXPECT_EQ(result.standardError,
        "orbivane-render: the laser at " + unit.Address() +
            " did not tell its services within half a second: sending to its default service.\n");
    ASSERT_TRUE(unit.WaitFor(HasClosed));
    const auto stream = DecodeStream(unit.Arrivals());
    EXPECT_EQ(stream.faults, std::vector<std::string> {});
    ASSERT_GE(stream.frames.size(), 11u);
    for (const auto& frame : stream.frames)
        EXPECT_EQ(frame.serviceId, 0);
}

// Frames of more points than units put together: told once, with the first one's number
// and size, and every frame sent whole all the same.
TEST_F(LaserSendProgram, FramesTooLargeForUnitsAreToldOnceAndSent)
{
    // One frame just above the 24990 points that units put together. At eight bytes a point, 25000
    // of them make the 200000 bytes of the message.
    IldaBytes bytes;
    bytes.Header(0, 25000, 0, 1);
    // A grid of 200 by 125 points: X runs from 20 to 219 and Y from 20 to 144, so both fit into a
    // byte.
    for (int i = 0; i < 25000; ++i)
        bytes.Point3D(static_cast<uint8_t>(i % 200 + 20), static_cast<uint8_t>(i / 200 + 20), 0);
    const std::string input = Write("large.ild", bytes.EndSection());
    FakeLaserUnit unit;
    const auto result = Run({"--frames", "10", "--fps", "50", "--send", unit.Address(), input});
    ASSERT_EQ(result.ShellStatus(), 0) << result.standardError;
    // Ten frames of this size are sent, and the exact match allows the message for the first of
    // them alone.
    EXPECT_EQ(result.standardError,
        "orbivane-render: frame 1: 25000 points (200000 bytes) are more than units put together "
        "(24990 points): it may not be drawn; sent all the same.\n");
    ASSERT_TRUE(unit.WaitFor(HasClosed));
    const auto stream = DecodeStream(unit.Arrivals());
    EXPECT_EQ(stream.faults, std::vector<std::string> {});
    Frames received = Distinct(stream);
    received.pop_back();  // the dark frame of the close
    ASSERT_EQ(received.size(), 10u);
    for (const auto& frame : received)
        EXPECT_EQ(frame.size(), 25000u);
}

TEST_F(LaserSendProgram, NoUnitAtTheAddressIsToldWithOne)
{
    FakeLaserUnit unit;
    const std::string address = unit.Address();
    unit.Stop();
    const auto result = Run({"--send", address, Input()});
    EXPECT_EQ(result.ShellStatus(), 1);
    // Just the beginning of the message is checked, so the reason that follows the address may
    // vary.
    EXPECT_NE(result.standardError.find("Cannot send: the laser at " + address),
        std::string::npos)
        << result.standardError;
}

TEST_F(LaserSendProgram, BadOptionsExitWithTwoAndSendNothing)
{
    // The input is a good one, so that a refusal can come from the options alone.
    const std::string input = Input();
    FakeLaserUnit unit;
    const std::string at = unit.Address();
    using Options = std::vector<std::string>;
    // Numbers stand just outside their range: ports 0 and 65536, rates 999 and 100001. Other rows
    // leave out the host or the input, or mix options that do not go together, such as --loop with
    // an output file.
    for (const Options& options : {Options {"--send", "127.0.0.1:0", input},
             Options {"--send", "127.0.0.1:65536", input}, Options {"--send", ":7255", input},
             Options {"--send", "127.0.0.1:port", input}, Options {"--send", "", input},
             Options {"--pps", "999", "--send", at, input},
             Options {"--pps", "100001", "--send", at, input},
             Options {"--pps", "fast", "--send", at, input},
             Options {"--service", "0", "--send", at, input},
             Options {"--fps", "0", "--send", at, input}, Options {"--send", at},
             Options {"--send", at, input, PathOf("out.ild")},
             Options {"--loop", input, PathOf("out.ild")},
             Options {"--pps", "30000", input, PathOf("out.ild")},
             Options {"--list-lasers", "--frames", "10"}, Options {"--list-lasers", ":1"}}) {
        std::string line;
        for (const std::string& option : options)
            line += " " + option;
        SCOPED_TRACE(line);
        const auto result = Run(options);
        EXPECT_EQ(result.ShellStatus(), 2);
        EXPECT_NE(result.standardError.find("Try 'orbivane-render --help'"), std::string::npos)
            << result.standardError;
    }
    // Gives a stray datagram time to arrive before the count. The folder must also hold the input
    // alone: no out.ild was begun.
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(unit.Arrivals().size(), 0u);
    EXPECT_EQ(FolderEntries(), (std::vector<std::string> {"in.ild"}));
}

TEST_F(LaserSendProgram, ListLasersPrintsTheUnitsThatAnswerAtTheAddressesGiven)
{
    FakeLaserUnit unit("stage-left");
    FakeLaserUnit gone;
    const std::string nobody = gone.Address();
    gone.Stop();
    testing::ChildLimits limits;
    limits.standardOutput = PathOf("listed.txt");
    // One of the two addresses has nobody behind it. That is no failure: the status is 0 and the
    // unit that did answer is listed.
    const auto result =
        testing::RunProgram({ORBIVANE_RENDER, "--list-lasers", nobody, unit.Address()}, limits);
    EXPECT_EQ(result.ShellStatus(), 0) << result.standardError;
    const auto listed = testing::ReadAll(PathOf("listed.txt"));
    EXPECT_EQ(std::string(listed.begin(), listed.end()),
        unit.Address() + "  stage-left  unit 01-0a1b2c3d4e5f  service 1 \"Laser 1\" (default)\n");
}

struct ElsewhereCase {
    const char* name;
    const char* address;  // that the answers come from
    bool samePort;
    bool broadcastTakesIt;  // a broadcast's answers count from the port asked alone
};

class LaserAnswerFromElsewhere : public LaserSendProgram,
                                 public ::testing::WithParamInterface<ElsewhereCase> { };

TEST_P(LaserAnswerFromElsewhere, IsNotListedForAnExplicitTarget)
{
    const ElsewhereCase& row = GetParam();
    FakeLaserUnit unit("elsewhere");
    // One row answers from another address with the port that was asked, the other from the right
    // address with a different port.
    unit.AnswerFrom(row.address, row.samePort ? unit.Port() : 0);
    const std::vector<idn::Endpoint> target {At(unit)};
    // The same answer is judged by two rules. For an explicit target both address and port have to
    // match. After a broadcast the address cannot be known beforehand, so the port alone decides.
    EXPECT_TRUE(idn::ScanForUnits(target, idn::Answers::FromTargetsOnly, 200ms).empty());
    const auto broadcast = idn::ScanForUnits(target, idn::Answers::FromAnyUnit, 200ms);
    EXPECT_EQ(broadcast.size(), row.broadcastTakesIt ? 1u : 0u);
    testing::ChildLimits limits;
    limits.standardOutput = PathOf("listed.txt");
    // An address given on the command line follows the strict rule, so nothing is printed in
    // either row, and the status is still 0.
    const auto result =
        testing::RunProgram({ORBIVANE_RENDER, "--list-lasers", unit.Address()}, limits);
    EXPECT_EQ(result.ShellStatus(), 0) << result.standardError;
    EXPECT_TRUE(testing::ReadAll(PathOf("listed.txt")).empty());
}

// Linux takes the whole of 127.0.0.0/8 on the loopback.
INSTANTIATE_TEST_SUITE_P(Ways, LaserAnswerFromElsewhere,
    ::testing::Values(ElsewhereCase {"another_address", "127.0.0.2", true, true},
        ElsewhereCase {"another_port", "127.0.0.1", false, false}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace orbivane

namespace orbivane {
namespace {

// The window's laser output, in the tool's state on the scripted window.
class WindowLaser : public testing::ToolFixture {
protected:
    // The base comes first, as Write, Open and the state used here are its own. A failed ASSERT in
    // SetUp keeps the test itself from running.
    void SetUp() override
    {
        ToolFixture::SetUp();
        IldaBytes bytes;
        bytes.Palette({{255, 0, 0}, {0, 255, 0}, {0, 0, 255}});
        // The coordinates given are high bytes. The writer fills the low ones, 0x5A for X and 0xA5
        // for Y, so 0x10, 0x20 becomes 0x105A, 0x20A5. The second point is blanked by its status
        // 64.
        bytes.Header(0, 3, 0, 1).Point3D(0x10, 0x20, 0x30, 0, 0);
        bytes.Point3D(0x60, 0x50, 0x40, 64, 1).Point3D(0xC0, 0x90, 0x70, 0, 2);
        input = Write("in.ild", bytes.EndSection());
        ASSERT_TRUE(Open(input));
        state->settings.FrameCount = 20;
    }

    // Arms the state's laser itself, without the chosen target that ArmLaser wants first. The
    // service is 0, the unit's default.
    void Arm() { state->laser.Arm({At(unit), 0}, kDefaultScanRate, kDefaultFrameRate); }

    SaveResult Save(const std::string& name)
    {
        // The scripted window answers from this list, so the path has to be in it before the
        // command asks where to save.
        window.saveAnswers.push_back(PathOf(name));
        return SaveCommand(*state);
    }

    std::string input;
    FakeLaserUnit unit;
};

TEST_F(WindowLaser, NothingIsSentUntilArmedNorOnceDisarmed)
{
    ClickPreview(*state);
    ASSERT_EQ(Save("before.ild"), SaveResult::Written);
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(unit.Arrivals().size(), 0u);
    Arm();
    EXPECT_TRUE(state->laser.Armed());
    state->laser.Disarm();
    EXPECT_FALSE(state->laser.Armed());
    ASSERT_TRUE(unit.WaitFor(HasClosed));
    // Taken after the close has arrived, so that a later count can be held against it: anything
    // sent after disarming would raise it.
    const size_t closedAfter = unit.Arrivals().size();
    ClickPreview(*state);
    ASSERT_EQ(Save("after.ild"), SaveResult::Written);
    // Longer than the 200 ms after which a standing frame is sent again, so a stream that lived on
    // would be seen.
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(unit.Arrivals().size(), closedAfter);
    const auto stream = DecodeStream(unit.Arrivals());
    EXPECT_EQ(stream.faults, std::vector<std::string> {});
    ExpectClosed(stream);
}

struct WindowSave {
    const char* name;
    bool fullResolution;
    bool threaded;  // the frames turned by workers, their views shown after
};

class WindowLaserSave : public WindowLaser, public ::testing::WithParamInterface<WindowSave> { };

TEST_P(WindowLaserSave, ArmedItShowsThePictureThenEachViewOfSaveAsSaveWritesIt)
{
    state->settings.FullResolution = GetParam().fullResolution;
    // Lowers the limit to 0, so that even this file's frame of three points is turned by the
    // workers.
    if (GetParam().threaded)
        state->threadedFrom = 0;
    state->settings.Direction = kUp;
    Arm();
    ASSERT_EQ(Save("out.ild"), SaveResult::Written);
    state->laser.Disarm();
    ASSERT_TRUE(unit.WaitFor(HasClosed));
    const auto stream = DecodeStream(unit.Arrivals());
    EXPECT_EQ(stream.faults, std::vector<std::string> {});
    ExpectClosed(stream);
    Frames received = Distinct(stream);
    received.pop_back();  // dark, of the close
    // The front is read and then erased below, so at least one frame has to be left after the dark
    // one is taken off.
    ASSERT_FALSE(received.empty());
    // First the picture that stood: the file's own points.
    EXPECT_EQ(received.front(),
        (std::vector<DecodedSample> {{0x1000 + 0x5A, 0x2000 + 0xA5, 255, 0, 0, 255},
            {0x6000 + 0x5A, 0x5000 + 0xA5, 0, 0, 0, 0},
            {static_cast<int16_t>(0xC05A), static_cast<int16_t>(0x90A5), 0, 0, 255, 255}}));
    // Without the standing picture, what remains are the views of the save, which have to match
    // the written file in number, order and each point.
    received.erase(received.begin());
    EXPECT_EQ(received, FramesOfFile(testing::ReadAll(PathOf("out.ild"))));
}

INSTANTIATE_TEST_SUITE_P(Ways, WindowLaserSave,
    ::testing::Values(WindowSave {"eight_bit", false, false}, WindowSave {"full", true, false},
        WindowSave {"eight_bit_threaded", false, true}, WindowSave {"full_threaded", true, true}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(WindowLaser, ClosingTheWindowClosesTheChannel)
{
    Arm();
    ASSERT_TRUE(unit.WaitFor([](const auto& arrivals) { return !arrivals.empty(); }));
    // Destroys the tool's state with the laser still armed: nothing calls Disarm, so the close
    // comes from the destruction.
    state.reset();
    ASSERT_TRUE(unit.WaitFor(HasClosed));
    ExpectClosed(DecodeStream(unit.Arrivals()));
}

TEST_F(WindowLaser, AUnitGoneIsToldAtTheNextPumpAndDisarms)
{
    Arm();
    unit.FallSilent();
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (state->laser.Armed() && std::chrono::steady_clock::now() < end) {
        // The loss is told and the laser disarmed while events are pumped, so the test has to pump
        // for anything to change. The time limit ends the loop if it never does.
        state->window.PumpEvents();
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_FALSE(state->laser.Armed());
    // One entry, although the pumping goes on until the laser is disarmed: the loss is told a
    // single time.
    EXPECT_EQ(window.laserStops,
        std::vector<std::string> {"the laser at " + unit.Address() + " does not answer"});
    ASSERT_TRUE(unit.WaitFor(HasClosed));
    ExpectClosed(DecodeStream(unit.Arrivals()));
}

TEST_F(WindowLaser, AnotherUnitChosenDisarmsAndTheSameOneDoesNot)
{
    EXPECT_FALSE(ArmLaser(*state));
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_EQ(window.messages[0].prompt, "Choose a laser first: Scan for one, or type its address.");
    ChooseLaser(*state, LaserTarget {At(unit), 0});
    ASSERT_TRUE(ArmLaser(*state));
    ChooseLaser(*state, LaserTarget {At(unit), 0});
    EXPECT_TRUE(state->laser.Armed());
    // The same unit with another service is another target, so the open stream may not go on to
    // the old one.
    ChooseLaser(*state, LaserTarget {At(unit), 2});
    EXPECT_FALSE(state->laser.Armed());
    ASSERT_TRUE(unit.WaitFor(HasClosed));
    ExpectClosed(DecodeStream(unit.Arrivals()));
}

TEST_F(WindowLaser, ATypedAddressListsTheUnitsServicesAsAScanDoesOrItsDefaultOrAMessage)
{
    // The default is the second service here, so finding it first in the list shows that it was
    // moved to the front and not just left in the unit's order.
    FakeLaserUnit twin("twin", {{4, 0x80, 0x00, "Spare"}, {5, 0x80, 0x01, "Main"}});
    std::vector<std::string> texts;
    for (const LaserChoice& choice : TypedLaser(*state, twin.Address()))
        texts.push_back(choice.text);
    // The default first, to be chosen.
    EXPECT_EQ(texts, (std::vector<std::string> {"twin  01-0a1b2c3d4e5f  5 Main (default)",
                         "twin  01-0a1b2c3d4e5f  4 Spare"}));
    EXPECT_EQ(TypedLaser(*state, twin.Address()).front().target,
        (LaserTarget {At(twin), 5, "twin"}));
    // With nobody to ask, the typed address itself becomes the one choice, with service 0 and no
    // name. It brings no message: the one counted below is that of the bad port.
    twin.Stop();
    const auto silent = TypedLaser(*state, twin.Address());
    ASSERT_EQ(silent.size(), 1u);
    EXPECT_EQ(silent[0].text, twin.Address());
    EXPECT_EQ(silent[0].target, (LaserTarget {At(twin), 0, ""}));
    EXPECT_TRUE(TypedLaser(*state, "127.0.0.1:99999").empty());
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_EQ(window.messages[0].prompt,
        "bad laser address \"127.0.0.1:99999\": the port must be 1 to 65535.");
}

TEST_F(WindowLaser, AServiceTheUnitLacksIsRefusedWithNothingSentButTheQuestion)
{
    // The choice itself is taken without a question; the service is checked when the laser is
    // armed.
    ChooseLaser(*state, LaserTarget {At(unit), 2, "fake-unit"});
    EXPECT_FALSE(ArmLaser(*state));
    EXPECT_FALSE(state->laser.Armed());
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_EQ(window.messages[0].prompt,
        "Cannot send: the laser at " + unit.Address() +
            " has no laser projector service 2: it has service 1 \"Laser 1\" (default).");
    std::this_thread::sleep_for(100ms);
    ASSERT_EQ(unit.Arrivals().size(), 1u);
    EXPECT_EQ(unit.Arrivals()[0].bytes[0], 0x12);
}

// A preview of frames of 1000, 2000 and 3000 points, the first loaded: at 30 kpps the third
// is drawn 10 times a second, the second 15.
TEST_F(WindowLaser, TheReportTellsWhereTheOutputGoesAndTheFrameThatFlickers)
{
    IldaBytes bytes;
    for (uint16_t f = 0; f < 3; ++f) {
        bytes.Header(0, static_cast<uint16_t>(1000 * (f + 1)), f, 3);
        // Rows of 250 points, so X stays below 250 and Y below 12 even for the 3000 of the last
        // frame.
        for (int i = 0; i < 1000 * (f + 1); ++i)
            bytes.Point3D(static_cast<uint8_t>(i % 250), static_cast<uint8_t>(i / 250), 0);
    }
    ASSERT_TRUE(OpenFileCommand(*state, Write("rising.ild", bytes.EndSection()), 1));
    // Before arming there is nothing to report, and the same empty report returns after Disarm at
    // the end.
    EXPECT_EQ(ReportLaser(*state), LaserReport {});
    ChooseLaser(*state, LaserTarget {At(unit), 0, "fake-unit"});
    ASSERT_TRUE(ArmLaser(*state));
    const std::string whereTo = "Sending to fake-unit at " + unit.Address() +
        ", service 1 \"Laser 1\" (default), 30 kpps, 30 frames a second";
    // The loaded frame of 1000 points is drawn 30 times a second, so there is a place to tell and
    // no note.
    EXPECT_EQ(ReportLaser(*state), (LaserReport {whereTo, ""}));
    state->settings.SourceMode = kSequence;
    ClickPreview(*state);
    EXPECT_EQ(ReportLaser(*state),
        (LaserReport {whereTo,
            "frame 3: 3000 points at 30 kpps are drawn 10 times a second: the laser will flicker"}));
    // 45000 / 3000 is 15 times a second, just enough. The note goes without another preview, so
    // the report reckons with the present rate.
    SetScanRate(*state, 45000);
    EXPECT_EQ(ReportLaser(*state).note, "");
    state->laser.Disarm();
    EXPECT_EQ(ReportLaser(*state), LaserReport {});
}

TEST_F(WindowLaser, AScanListsEachLaserServiceOfTheUnitsThatAnswer)
{
    FakeLaserUnit twin("twin", {{4, 0x80, 0x01, "Main"}, {5, 0x80, 0x00, "Spare"}});
    const std::vector<idn::Endpoint> targets {At(unit), At(twin)};
    const auto choices = ScanForLasers(*state, targets);
    std::vector<std::string> texts;
    for (const LaserChoice& choice : choices)
        texts.push_back(choice.text);
    // Two units answer in no fixed order, so the texts are sorted before they are compared.
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts,
        (std::vector<std::string> {"fake-unit  01-0a1b2c3d4e5f  1 Laser 1 (default)",
            "twin  01-0a1b2c3d4e5f  4 Main (default)", "twin  01-0a1b2c3d4e5f  5 Spare"}));
    EXPECT_EQ(unit.Arrivals().size(), 2u);  // the scan and the service map, no stream
}

TEST_F(WindowLaser, TheClearedAreaStandsDark)
{
    Arm();
    state->window.ClearPreview();
    // The laser is still armed, so the dark frame comes from the cleared area and not from a
    // close. The arrivals are decoded anew at each check, and the test for no frames guards back()
    // before the first has come.
    ASSERT_TRUE(unit.WaitFor([](const auto& arrivals) {
        const auto stream = DecodeStream(arrivals);
        return !stream.frames.empty() && IsDark(stream.frames.back().samples);
    }));
}

}  // namespace
}  // namespace orbivane
