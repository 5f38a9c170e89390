/*
 * Turns frames, closes and requests into datagram bytes, and reads a unit's answers back. The
 * writers chain small helpers that put big-endian values at a position and return the position
 * after them. Nothing is kept between calls, so the caller supplies sequence numbers and
 * timestamps. A sender asks DatagramsOfFrame for the count, then calls WriteFrameDatagram for i
 * from 0 up to it. The readers check lengths before contents, and give nullopt or false for a
 * datagram that is too short or of another kind.
 */
#include "idn/packets.h"

#include <algorithm>
#include <cassert>

namespace orbivane::idn {

namespace {

// A content id is these flags combined with a chunk type in the low byte: 0xC002 for a whole
// frame, 0xC003 for a first fragment, 0x80C0 for a sequel and 0xC0C0 for the last sequel.
constexpr uint16_t kMessageFlag = 0x8000;
// On a first datagram: a channel configuration follows; on a sequel: it is the last one.
constexpr uint16_t kConfigOrLast = 0x4000;
constexpr uint8_t kVoidChunk = 0x00;
constexpr uint8_t kWholeFrameChunk = 0x02;
constexpr uint8_t kFirstFragmentChunk = 0x03;
constexpr uint8_t kSequelChunk = 0xC0;
constexpr uint8_t kRoutingFlag = 0x01;
constexpr uint8_t kCloseFlag = 0x02;
constexpr uint8_t kGraphicDiscrete = 0x02;
constexpr size_t kMessageHeaderSize = 8;
// X and Y at 16 bits, red 638 nm, green 532 nm, blue 460 nm, intensity.
constexpr std::array<uint16_t, 8> kSampleTags {
    0x4200, 0x4010, 0x4210, 0x4010, 0x527E, 0x5214, 0x51CC, 0x5C10};
constexpr size_t kConfigSize = 4 + 2 * kSampleTags.size();
constexpr size_t kChunkHeaderSize = 4;
constexpr size_t kFirstHead = kHelloHeaderSize + kMessageHeaderSize + kConfigSize + kChunkHeaderSize;
constexpr size_t kSequelHead = kHelloHeaderSize + kMessageHeaderSize;
// Each pair of checks pins a sample count to the largest that fits: one sample more would pass
// kLargestDatagram. A change to a header or sample size therefore needs new counts.
static_assert(kFirstHead + kSampleSize * kFirstDatagramSamples <= kLargestDatagram);
static_assert(kFirstHead + kSampleSize * (kFirstDatagramSamples + 1) > kLargestDatagram);
static_assert(kSequelHead + kSampleSize * kSequelSamples <= kLargestDatagram);
static_assert(kSequelHead + kSampleSize * (kSequelSamples + 1) > kLargestDatagram);

// Only the low 16 bits of value are written.
uint8_t* Put16(uint8_t* out, uint32_t value)
{
    out[0] = static_cast<uint8_t>(value >> 8);
    out[1] = static_cast<uint8_t>(value);
    return out + 2;
}

uint8_t* Put32(uint8_t* out, uint32_t value)
{
    return Put16(Put16(out, value >> 16), value & 0xFFFF);
}

// The caller must know that at + 1 lies within bytes; nothing is checked here.
uint16_t Read16(std::span<const uint8_t> bytes, size_t at)
{
    return static_cast<uint16_t>((bytes[at] << 8) | bytes[at + 1]);
}

uint8_t* PutHelloHeader(uint8_t* out, Command command, uint16_t sequence)
{
    out[0] = command;
    out[1] = 0;
    return Put16(out + 2, sequence);
}

// The channel message header; total counts from it to the end of the datagram.
uint8_t* PutMessageHeader(uint8_t* out, size_t total, uint16_t contentId, uint32_t timestamp)
{
    return Put32(Put16(Put16(out, static_cast<uint32_t>(total)), contentId), timestamp);
}

uint8_t* PutSamples(uint8_t* out, std::span<const LaserSample> samples)
{
    for (const LaserSample& sample : samples) {
        out = Put16(Put16(out, static_cast<uint16_t>(sample.x)), static_cast<uint16_t>(sample.y));
        *out++ = sample.red;
        *out++ = sample.green;
        *out++ = sample.blue;
        *out++ = sample.intensity;
    }
    return out;
}

// The first byte counts the tags in 32-bit words: 8 tags of 2 bytes make 4.
uint8_t* PutConfiguration(uint8_t* out, uint8_t serviceId)
{
    *out++ = static_cast<uint8_t>(kSampleTags.size() / 2);
    *out++ = kRoutingFlag;
    *out++ = serviceId;
    *out++ = kGraphicDiscrete;
    // The tags describe the bytes of a sample in the order PutSamples writes them, so the two must
    // change together.
    for (const uint16_t tag : kSampleTags)
        out = Put16(out, tag);
    return out;
}

std::string Hex(std::span<const uint8_t> bytes)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (const uint8_t byte : bytes) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 15];
    }
    return text;
}

// A text field padded with zeros.
std::string Name(std::span<const uint8_t> bytes)
{
    // A field filled to its end has no zero, and is then taken whole.
    const auto end = std::find(bytes.begin(), bytes.end(), uint8_t {0});
    return std::string(bytes.begin(), end);
}

}  // namespace

size_t DatagramsOfFrame(size_t samples)
{
    if (samples <= kFirstDatagramSamples)
        return 1;
    // Rounds up: one sample beyond the first datagram makes 2 datagrams, and so do kSequelSamples
    // beyond it; one more makes 3.
    return 1 + (samples - kFirstDatagramSamples + kSequelSamples - 1) / kSequelSamples;
}

std::span<const LaserSample> SamplesOfDatagram(std::span<const LaserSample> samples, size_t i)
{
    const size_t first = i == 0 ? 0 : kFirstDatagramSamples + (i - 1) * kSequelSamples;
    const size_t count = i == 0 ? kFirstDatagramSamples : kSequelSamples;
    assert(first < samples.size() || (first == 0 && samples.empty()));
    // The last datagram takes what is left. An i past the frame's end would make the subtraction
    // wrap.
    return samples.subspan(first, std::min(count, samples.size() - first));
}

// The room at out must hold the whole datagram, up to kLargestDatagram bytes. Two samples need 52:
// 4 of hello header, 8 of message header, 20 of configuration, 4 of chunk header and 16 of
// samples.
size_t WriteFrameDatagram(uint8_t* out, const FrameMessage& frame, size_t i, uint16_t sequence)
{
    const std::span<const LaserSample> samples = SamplesOfDatagram(frame.samples, i);
    const bool whole = DatagramsOfFrame(frame.samples.size()) == 1;
    // Worked out before writing, because the message header near the front carries the total.
    const size_t size =
        (i == 0 ? kFirstHead : kSequelHead) + kSampleSize * samples.size();
    uint8_t* at = PutHelloHeader(out, kChannelMessage, sequence);
    if (i == 0) {
        const uint16_t contentId = kMessageFlag | kConfigOrLast |
            (whole ? kWholeFrameChunk : kFirstFragmentChunk);
        at = PutMessageHeader(at, size - kHelloHeaderSize, contentId, frame.timestamp);
        at = PutConfiguration(at, frame.serviceId);
        // Flags 0: sample mode matching the configuration's, and the frame scanned until the
        // next one comes.
        at = Put32(at, std::min(frame.durationMicroseconds, kLongestDuration));
    } else {
        const bool last = i + 1 == DatagramsOfFrame(frame.samples.size());
        const uint16_t contentId = kMessageFlag | (last ? kConfigOrLast : 0) | kSequelChunk;
        // Sequel i is stamped i microseconds after the first datagram, so the caller must set
        // aside as many timestamps as there are datagrams, as LaserStream::SendFrame does.
        at = PutMessageHeader(at, size - kHelloHeaderSize, contentId,
            frame.timestamp + static_cast<uint32_t>(i));
    }
    at = PutSamples(at, samples);
    assert(static_cast<size_t>(at - out) == size);
    return size;
}

size_t WriteChannelClose(uint8_t* out, uint32_t timestamp, uint16_t sequence)
{
    uint8_t* at = PutHelloHeader(out, kChannelMessage, sequence);
    // The total is 12: the 8 bytes of this header and the 4 of a configuration without tags, which
    // carries the close flag.
    at = PutMessageHeader(at, kChannelCloseSize - kHelloHeaderSize,
        kMessageFlag | kConfigOrLast | kVoidChunk, timestamp);
    *at++ = 0;  // no tags
    *at++ = kCloseFlag;
    *at++ = 0;
    *at++ = 0;
    assert(static_cast<size_t>(at - out) == kChannelCloseSize);
    return kChannelCloseSize;
}

size_t WriteSessionClose(uint8_t* out, uint16_t sequence)
{
    PutHelloHeader(out, kSessionClose, sequence);
    return kHelloHeaderSize;
}

std::array<uint8_t, kHelloHeaderSize> Request(Command command, uint16_t sequence)
{
    std::array<uint8_t, kHelloHeaderSize> bytes {};
    PutHelloHeader(bytes.data(), command, sequence);
    return bytes;
}

uint32_t FrameDuration(size_t samples, int pointsPerSecond)
{
    assert(pointsPerSecond > 0);
    // Also keeps samples - 1 from wrapping for an empty frame.
    if (samples < 2)
        return 0;
    const uint64_t rate = static_cast<uint64_t>(pointsPerSecond);
    // Samples are one fewer in intervals than in number, and the result is rounded to nearest: 2
    // samples at 60000 points per second give (1000000 + 30000) / 60000 = 17 microseconds. The
    // product needs 64 bits, as 5000 samples already pass 32.
    const uint64_t micro = ((samples - 1) * uint64_t {1000000} + rate / 2) / rate;
    return static_cast<uint32_t>(std::min<uint64_t>(micro, kLongestDuration));
}

std::optional<UnitAnswer> ReadScanResponse(std::span<const uint8_t> datagram)
{
    constexpr size_t kBody = 40;
    if (datagram.size() < kHelloHeaderSize + kBody || datagram[0] != kScanResponse)
        return std::nullopt;
    const std::span<const uint8_t> body = datagram.subspan(kHelloHeaderSize);
    // The unit states the size of its own structure; a longer one is accepted and its extra bytes
    // are ignored.
    if (body[0] < kBody)
        return std::nullopt;
    UnitAnswer answer;
    answer.status = body[2];
    const std::span<const uint8_t> unitId = body.subspan(4, 16);
    // The field is a length byte and up to 15 bytes of id, so a larger stated length is cut to
    // stay inside it. The bytes 07 01 aa bb cc dd ee ff read as 01-aabbccddeeff.
    const size_t length = std::min<size_t>(unitId[0], 15);
    if (length > 0)
        answer.unitId = Hex(unitId.subspan(1, 1)) + "-" + Hex(unitId.subspan(2, length - 1));
    answer.hostName = Name(body.subspan(20, 20));
    return answer;
}

std::optional<std::vector<Service>> ReadServiceMap(std::span<const uint8_t> datagram)
{
    if (datagram.size() < kHelloHeaderSize + 4 || datagram[0] != kServiceMapResponse)
        return std::nullopt;
    const std::span<const uint8_t> body = datagram.subspan(kHelloHeaderSize);
    const size_t head = body[0];
    const size_t entry = body[1];
    const size_t relays = body[2];
    const size_t services = body[3];
    constexpr size_t kEntry = 24;
    // Once this holds, no entry read below can leave the body. With a head of 4, entries of 24, 1
    // relay and 2 services, the body needs 4 + 24 * 3 = 76 bytes.
    if (head < 4 || entry < kEntry || head + entry * (relays + services) > body.size())
        return std::nullopt;
    std::vector<Service> found;
    for (size_t s = 0; s < services; ++s) {
        // Relay entries come first and are stepped over. The step is the size the unit states, so
        // longer entries still line up, though only their first 24 bytes are read.
        const std::span<const uint8_t> bytes = body.subspan(head + entry * (relays + s), kEntry);
        if (bytes[0] == 0)
            continue;
        found.push_back({bytes[0], bytes[1], (bytes[2] & 0x01) != 0, Name(bytes.subspan(4, 20))});
    }
    // An empty list is a valid map without usable services, unlike nullopt.
    return found;
}

bool AnswersPing(std::span<const uint8_t> datagram, uint16_t sequence)
{
    // The size is tested first, so that the reads after it stay inside the datagram.
    // LaserStream::TakeAnswers tries several recent sequence numbers on one datagram, so false is
    // an ordinary result.
    return datagram.size() >= kHelloHeaderSize && datagram[0] == kPingResponse &&
        Read16(datagram, 2) == sequence;
}

}  // namespace orbivane::idn
