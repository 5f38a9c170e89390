#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace orbivane::idn {

// The bytes of the datagrams a sender puts on the wire and reads back. Every multi-byte field
// is big-endian; every datagram begins with the 4-byte header of command, flags (client group
// 0) and a sequence number that counts up.

enum Command : uint8_t {
    kPingRequest = 0x08,
    kPingResponse = 0x09,
    kScanRequest = 0x10,
    kScanResponse = 0x11,
    kServiceMapRequest = 0x12,
    kServiceMapResponse = 0x13,
    kChannelMessage = 0x40,
    kSessionClose = 0x44,
};

// No datagram is larger, so that none is split by the network on the way.
inline constexpr size_t kLargestDatagram = 1454;
inline constexpr size_t kHelloHeaderSize = 4;

// One point as the laser is given it: X and Y signed 16-bit, then red (638 nm), green
// (532 nm), blue (460 nm) and intensity, 8 bits each.
struct LaserSample {
    int16_t x = 0;
    int16_t y = 0;
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t intensity = 0;

    bool operator==(const LaserSample&) const = default;
};
inline constexpr size_t kSampleSize = 8;

// A frame as a graphic discrete (once = 0) frame of the stream's one channel.
struct FrameMessage {
    std::span<const LaserSample> samples;
    uint32_t durationMicroseconds = 0;  // 24 bits
    // Microseconds, of the first datagram. Each sequel carries the timestamp of the datagram
    // before it plus 1, as units count the fragments of a frame by it: a frame uses
    // DatagramsOfFrame timestamps, and the next must begin after them.
    uint32_t timestamp = 0;
    uint8_t serviceId = 0;  // 0: the unit's default laser projector service
};

// The samples of a frame that go in its first datagram, and in each sequel after it.
inline constexpr size_t kFirstDatagramSamples = 177;
inline constexpr size_t kSequelSamples = 180;
// The longest duration a frame can be given.
inline constexpr uint32_t kLongestDuration = 0xFFFFFF;
// The most samples of a frame that units put together from its fragments (their limit is
// about 200,000 bytes of messages): a larger frame is sent, but may never be drawn.
inline constexpr size_t kMostReassembledSamples = 24990;

// The datagrams that carry a frame: count of them, and how many samples datagram i holds.
size_t DatagramsOfFrame(size_t samples);
std::span<const LaserSample> SamplesOfDatagram(std::span<const LaserSample> samples, size_t i);

// Datagram i of frame into out (room for kLargestDatagram bytes) with the given sequence;
// returns its size. The first holds the channel configuration and the chunk header, and the
// whole frame when it fits; sequels hold samples alone, the last of them flagged, sequel i
// at the frame's timestamp plus i.
size_t WriteFrameDatagram(uint8_t* out, const FrameMessage& frame, size_t i, uint16_t sequence);

// The close of the channel (a void chunk whose configuration closes it), and the header-only
// close of the session after it.
inline constexpr size_t kChannelCloseSize = 16;
size_t WriteChannelClose(uint8_t* out, uint32_t timestamp, uint16_t sequence);
size_t WriteSessionClose(uint8_t* out, uint16_t sequence);

// A request of header alone: a ping, a scan, a service map.
std::array<uint8_t, kHelloHeaderSize> Request(Command command, uint16_t sequence);

// The microseconds a frame of samples takes at pointsPerSecond, its first point being where
// the beam starts from; at most kLongestDuration.
uint32_t FrameDuration(size_t samples, int pointsPerSecond);

// What a unit says of itself in answer to a scan.
struct UnitAnswer {
    uint8_t status = 0;
    std::string unitId;  // its bytes in hex, "category-id"
    std::string hostName;
};
// Nothing when the datagram is no scan response.
std::optional<UnitAnswer> ReadScanResponse(std::span<const uint8_t> datagram);

inline constexpr uint8_t kLaserProjectorService = 0x80;
struct Service {
    uint8_t id = 0;
    uint8_t type = 0;
    bool isDefault = false;
    std::string name;

    bool operator==(const Service&) const = default;
};
// The services of a service map response, relays left out; nothing when it is none.
std::optional<std::vector<Service>> ReadServiceMap(std::span<const uint8_t> datagram);

// Whether the datagram answers the ping of that sequence.
bool AnswersPing(std::span<const uint8_t> datagram, uint16_t sequence);

}  // namespace orbivane::idn
