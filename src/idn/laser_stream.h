#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "idn/endpoint.h"
#include "idn/packets.h"
#include "idn/udp_socket.h"

namespace orbivane::idn {

struct StreamTiming {
    // The frame that stands is sent again at least this often, with the channel configuration
    // in it: a unit that missed the first frame starts within this, and one that hears
    // nothing for a second ends the session.
    std::chrono::milliseconds longestGap {200};
    // The unit is asked whether it is there this often, and is gone when it answers none of
    // them for silenceLimit.
    std::chrono::milliseconds pingEvery {250};
    std::chrono::milliseconds silenceLimit {2000};
};

// The stream of frames to one laser projector service of one unit: each frame shown is sent
// at once as one graphic discrete frame, and the last one shown is sent again at the repeat
// period until the next. A thread of its own repeats it and asks the unit whether it is there,
// so that the laser neither goes dark nor stays lit while the tool is busy. Every frame
// carries the channel configuration.
//
// A frame has at least two samples: a lone point is given twice, and an empty frame is two
// dark points at the centre.
class LaserStream {
public:
    // Nothing is sent to the unit but the questions whether it is there until the first
    // Show. Throws NetworkError.
    LaserStream(const Endpoint& unit, uint8_t serviceId, int scanRate,
        std::chrono::microseconds repeatPeriod, StreamTiming timing = {});
    // Closes the stream.
    ~LaserStream();
    LaserStream(const LaserStream&) = delete;
    LaserStream& operator=(const LaserStream&) = delete;

    const Endpoint& Unit() const { return unit_; }

    // Throws NetworkError when the frame cannot be sent, or the stream failed before; the
    // stream is then closed.
    void Show(std::span<const LaserSample> frame);
    // The frame that stands from now on, sent at the next repeat.
    void Stand(std::span<const LaserSample> frame);
    // Points per second, from the next frame sent; the frame that stands is sent again at it.
    void SetScanRate(int pointsPerSecond);
    // At most StreamTiming::longestGap counts.
    void SetRepeatPeriod(std::chrono::microseconds period);

    // Why the stream failed on its own (the unit went silent, the network failed), once it
    // has: it is then closed, as far as the network let it be.
    std::optional<std::string> Failure() const;

    // Blanks the laser (a dark frame), then closes the channel and the session. Once done,
    // nothing more is sent; later calls do nothing.
    void Close() noexcept;
    // The same, safe in a signal handler: it waits for nothing, and the stream's own thread
    // sends nothing after it.
    void CloseFromSignal() noexcept;

private:
    void SendFrame(std::span<const LaserSample> frame, int scanRate);
    void SendClose() noexcept;
    uint32_t TakeTimestamps(size_t count) noexcept;
    void Run();
    void Repeat(std::chrono::steady_clock::time_point now);
    void Ping(std::chrono::steady_clock::time_point now);
    void TakeAnswers(std::chrono::milliseconds wait);
    std::string Named(const std::string& what) const;
    void Fail(const std::string& why) noexcept;

    Endpoint unit_;
    uint8_t serviceId_;
    StreamTiming timing_;
    UdpSocket socket_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::atomic<uint16_t> sequence_ {0};
    // The microseconds since start_ that the next message's timestamp is at least: each one
    // lies after every timestamp sent before it, fragments' included.
    std::atomic<uint64_t> nextTimestamp_ {0};
    std::atomic<bool> closed_ {false};
    std::atomic<int> scanRate_;
    std::atomic<int64_t> repeatMicroseconds_;

    // Guards the frame that stands, the sending of frames and what follows.
    mutable std::mutex mutex_;
    bool stopping_ = false;
    std::vector<LaserSample> standing_;
    bool shown_ = false;  // a frame was shown: one stands
    std::chrono::steady_clock::time_point lastSent_ {};
    std::optional<std::string> failure_;
    std::vector<LaserSample> padded_;
    uint8_t datagram_[kLargestDatagram] = {};

    // The thread's alone.
    uint16_t pingSequence_ = 0;
    std::chrono::steady_clock::time_point nextPing_ {};
    std::chrono::steady_clock::time_point lastAnswer_ {};
    std::thread thread_;
};

}  // namespace orbivane::idn
