#pragma once

// Reads the datagrams a fake unit kept as a unit reads them, from the published layout of
// IDN-Hello and IDN-Stream and not through the sending code: whole frames (their fragments put
// together), the configuration each carried, the closes, and every fault against the layout.

#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "support/fake_laser_unit.h"

namespace orbivane::testing {

struct DecodedSample {
    int16_t x, y;
    uint8_t red, green, blue, intensity;
    bool operator==(const DecodedSample&) const = default;
};

inline void PrintTo(const DecodedSample& s, std::ostream* out)
{
    *out << "(" << s.x << "," << s.y << " " << int {s.red} << "," << int {s.green} << ","
         << int {s.blue} << "," << int {s.intensity} << ")";
}

struct DecodedFrame {
    std::vector<DecodedSample> samples;
    uint32_t duration = 0;
    uint8_t serviceId = 0;
    uint8_t serviceMode = 0;
    std::vector<uint16_t> tags;
    size_t datagrams = 0;
    std::vector<uint32_t> timestamps;  // of its datagrams, in order
    std::chrono::steady_clock::time_point at {};  // when its first datagram came
};

enum class StreamEvent { Frame, ChannelClose, SessionClose };

struct DecodedStream {
    std::vector<DecodedFrame> frames;
    std::vector<StreamEvent> events;  // in order
    std::vector<std::chrono::steady_clock::time_point> configuredAt;
    std::vector<std::string> faults;
    size_t pings = 0;
    size_t questions = 0;  // scans and service map requests
};

namespace detail {

// High byte first: 0x12, 0x34 gives 0x1234. The caller must know that both bytes are there.
inline uint16_t Read16(const std::vector<uint8_t>& b, size_t at)
{
    return static_cast<uint16_t>((b[at] << 8) | b[at + 1]);
}

inline uint32_t Read32(const std::vector<uint8_t>& b, size_t at)
{
    return (uint32_t {Read16(b, at)} << 16) | Read16(b, at + 2);
}

// The samples from at to the end, laid out as the tags say: X and Y with a precision tag are
// 16 bits, every other value 8.
inline bool ReadSamples(const std::vector<uint8_t>& b, size_t at,
    const std::vector<uint16_t>& tags, std::vector<DecodedSample>& samples)
{
    const std::vector<uint16_t> expected {
        0x4200, 0x4010, 0x4210, 0x4010, 0x527E, 0x5214, 0x51CC, 0x5C10};
    // Checked before anything is appended, so a mismatch adds no samples. A sample takes 8 bytes,
    // two for X, two for Y and one for each of the other four values; 16 bytes left make two
    // samples.
    if (tags != expected || (b.size() - at) % 8 != 0)
        return false;
    for (; at < b.size(); at += 8)
        samples.push_back({static_cast<int16_t>(Read16(b, at)),
            static_cast<int16_t>(Read16(b, at + 2)), b[at + 4], b[at + 5], b[at + 6], b[at + 7]});
    return true;
}

}  // namespace detail

inline DecodedStream DecodeStream(const std::vector<Arrival>& arrivals)
{
    using detail::Read16;
    using detail::Read32;
    DecodedStream stream;
    std::vector<uint16_t> tags;
    DecodedFrame building;
    bool inFrame = false;
    bool sequenced = false;
    uint16_t sequence = 0;
    // A unit takes a frame's fragments by their timestamps: each sequel's is the one before
    // plus 1, and every message begins after the last timestamp (a 32-bit clock that wraps).
    bool stamped = false;
    uint32_t lastTimestamp = 0;
    const auto fault = [&](size_t i, const std::string& what) {
        stream.faults.push_back("datagram " + std::to_string(i) + ": " + what);
    };
    for (size_t i = 0; i < arrivals.size(); ++i) {
        const std::vector<uint8_t>& b = arrivals[i].bytes;
        if (b[0] == 0x08) {
            ++stream.pings;
            continue;
        }
        if (b[0] == 0x10 || b[0] == 0x12) {
            ++stream.questions;  // of another exchange, counted on its own
            continue;
        }
        if (b[1] != 0)
            fault(i, "flags set");
        if (sequenced && Read16(b, 2) != static_cast<uint16_t>(sequence + 1))
            fault(i, "sequence does not count up");
        sequenced = true;
        sequence = Read16(b, 2);
        if (b[0] == 0x44) {
            if (b.size() != 4)
                fault(i, "session close is not header-only");
            stream.events.push_back(StreamEvent::SessionClose);
            continue;
        }
        if (b[0] != 0x40 || b.size() < 12) {
            fault(i, "not a channel message");
            continue;
        }
        if (Read16(b, 4) != b.size() - 4)
            fault(i, "total size is not the datagram's");
        if (b.size() > 1454)
            fault(i, "larger than 1454 bytes");
        const uint16_t content = Read16(b, 6);
        const uint8_t chunk = content & 0xFF;
        const bool flagged = (content & 0x4000) != 0;
        if ((content & 0x8000) == 0 || (content & 0x3F00) != 0)
            fault(i, "not a message of channel 0");
        const uint32_t timestamp = Read32(b, 8);
        if (chunk == 0xC0 && inFrame && timestamp != lastTimestamp + 1)
            fault(i, "a sequel's timestamp is not the one before plus 1");
        else if (chunk != 0xC0 && stamped && static_cast<int32_t>(timestamp - lastTimestamp) <= 0)
            fault(i, "a timestamp that does not lie after the one before");
        stamped = true;
        lastTimestamp = timestamp;
        size_t at = 12;
        if (flagged && chunk <= 0xBF) {
            const uint8_t words = b[at];
            const uint8_t flags = b[at + 1];
            if (words == 0 && flags == 0x02 && chunk == 0x00) {
                stream.events.push_back(StreamEvent::ChannelClose);
                continue;
            }
            building.serviceId = b[at + 2];
            building.serviceMode = b[at + 3];
            tags.clear();
            for (size_t t = 0; t < 2u * words; ++t)
                tags.push_back(Read16(b, at + 4 + 2 * t));
            if (flags != 0x01)
                fault(i, "configuration does not route the channel");
            stream.configuredAt.push_back(arrivals[i].at);
            at += 4 + 4u * words;
        }
        if (chunk == 0x02 || chunk == 0x03) {
            if (inFrame)
                fault(i, "a frame begins before the last one ended");
            const uint32_t head = Read32(b, at);
            if ((head >> 24) != 0)
                fault(i, "chunk flags set");
            building.duration = head & 0xFFFFFF;
            building.samples.clear();
            building.tags = tags;
            building.datagrams = 0;
            building.timestamps.clear();
            building.at = arrivals[i].at;
            at += 4;
            inFrame = true;
        } else if (chunk == 0xC0) {
            if (!inFrame)
                fault(i, "a sequel without a first fragment");
        } else {
            fault(i, "unexpected chunk type");
            continue;
        }
        if (!detail::ReadSamples(b, at, tags, building.samples))
            fault(i, "samples do not fit the configuration");
        ++building.datagrams;
        building.timestamps.push_back(timestamp);
        if (chunk == 0x02 || (chunk == 0xC0 && flagged)) {
            stream.frames.push_back(building);
            stream.events.push_back(StreamEvent::Frame);
            inFrame = false;
        }
    }
    if (inFrame)
        stream.faults.push_back("the last frame is not complete");
    return stream;
}

}  // namespace orbivane::testing
