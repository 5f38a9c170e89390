#include "idn/laser_stream.h"

#include <signal.h>

#include <algorithm>

namespace orbivane::idn {

namespace {

using Clock = std::chrono::steady_clock;

// How long the thread waits for answers at a time: also how long a close waits for it.
constexpr std::chrono::milliseconds kLongestWait {20};
// Answers to any of the last pings count: one may be under way while the next is asked.
constexpr uint16_t kPingsAnswerable = 8;
constexpr size_t kFewestSamples = 2;
// A large frame goes out in bursts of this many datagrams (46 KB), a pause between them, so
// that a unit with the system's usual receive buffer (208 KB) loses none of its fragments;
// the frame takes far longer to draw than the pauses.
constexpr size_t kBurst = 32;
constexpr std::chrono::milliseconds kBurstPause {1};
static_assert(std::atomic<uint64_t>::is_always_lock_free);

// The frame made sendable: at least two samples.
std::span<const LaserSample> Sendable(
    std::span<const LaserSample> frame, std::vector<LaserSample>& room)
{
    if (frame.size() >= kFewestSamples)
        return frame;
    room.assign(kFewestSamples, frame.empty() ? LaserSample {} : frame.front());
    return room;
}

}  // namespace

LaserStream::LaserStream(const Endpoint& unit, uint8_t serviceId, int scanRate,
    std::chrono::microseconds repeatPeriod, StreamTiming timing)
    : unit_(unit), serviceId_(serviceId), timing_(timing), scanRate_(scanRate),
      repeatMicroseconds_(repeatPeriod.count())
{
    socket_.Connect(unit_);
    thread_ = std::thread([this] { Run(); });
}

LaserStream::~LaserStream()
{
    Close();
}

void LaserStream::Show(std::span<const LaserSample> frame)
{
    const std::lock_guard lock(mutex_);
    if (failure_)
        throw NetworkError(*failure_);
    standing_.assign(frame.begin(), frame.end());
    shown_ = true;
    try {
        SendFrame(standing_, scanRate_.load());
    } catch (const NetworkError& error) {
        Fail(Named(error.what()));
        throw NetworkError(*failure_);
    }
}

void LaserStream::Stand(std::span<const LaserSample> frame)
{
    const std::lock_guard lock(mutex_);
    standing_.assign(frame.begin(), frame.end());
    shown_ = true;
}

void LaserStream::SetScanRate(int pointsPerSecond)
{
    scanRate_.store(pointsPerSecond);
}

void LaserStream::SetRepeatPeriod(std::chrono::microseconds period)
{
    repeatMicroseconds_.store(period.count());
}

std::optional<std::string> LaserStream::Failure() const
{
    const std::lock_guard lock(mutex_);
    return failure_;
}

void LaserStream::Close() noexcept
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        if (!closed_.exchange(true))
            SendClose();
    }
    if (thread_.joinable())
        thread_.join();
}

void LaserStream::CloseFromSignal() noexcept
{
    if (!closed_.exchange(true))
        SendClose();
}

// Called with the mutex held. Throws NetworkError.
void LaserStream::SendFrame(std::span<const LaserSample> frame, int scanRate)
{
    const std::span<const LaserSample> samples = Sendable(frame, padded_);
    const size_t datagrams = DatagramsOfFrame(samples.size());
    const FrameMessage message {samples, FrameDuration(samples.size(), scanRate),
        TakeTimestamps(datagrams), serviceId_};
    for (size_t i = 0; i < datagrams; ++i) {
        if (closed_.load())
            return;
        if (i > 0 && i % kBurst == 0)
            std::this_thread::sleep_for(kBurstPause);
        const size_t size = WriteFrameDatagram(datagram_, message, i, sequence_.fetch_add(1));
        socket_.Send({datagram_, size});
    }
    lastSent_ = Clock::now();
}

// A dark frame at the centre, then the close of the channel and of the session. In bytes of
// its own, as it may break into a frame being made.
void LaserStream::SendClose() noexcept
{
    uint8_t bytes[kHelloHeaderSize + 64];
    const LaserSample dark[kFewestSamples] {};
    const FrameMessage blank {dark, FrameDuration(kFewestSamples, scanRate_.load()),
        TakeTimestamps(1), serviceId_};
    socket_.SendQuietly({bytes, WriteFrameDatagram(bytes, blank, 0, sequence_.fetch_add(1))});
    socket_.SendQuietly(
        {bytes, WriteChannelClose(bytes, TakeTimestamps(1), sequence_.fetch_add(1))});
    socket_.SendQuietly({bytes, WriteSessionClose(bytes, sequence_.fetch_add(1))});
}

// The first of count timestamps that follow one another, the clock's time unless the
// timestamps taken before reach past it. Lock-free, as a signal handler may take them.
uint32_t LaserStream::TakeTimestamps(size_t count) noexcept
{
    const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start_);
    const auto now = static_cast<uint64_t>(elapsed.count());
    uint64_t next = nextTimestamp_.load();
    uint64_t first = 0;
    do
        first = std::max(now, next);
    while (!nextTimestamp_.compare_exchange_weak(next, first + count));
    // The field holds the low 32 bits; units count on from it as it wraps.
    return static_cast<uint32_t>(first);
}

void LaserStream::Run()
{
    // Signals are for the thread that runs the tool: a stop closes the stream from there.
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);
    std::unique_lock lock(mutex_);
    lastAnswer_ = Clock::now();
    nextPing_ = lastAnswer_;
    while (!stopping_ && !closed_.load()) {
        const Clock::time_point now = Clock::now();
        try {
            Repeat(now);
            Ping(now);
        } catch (const NetworkError& error) {
            Fail(Named(error.what()));
            return;
        }
        if (now - lastAnswer_ > timing_.silenceLimit) {
            Fail("the laser at " + EndpointText(unit_) + " does not answer");
            return;
        }
        lock.unlock();
        try {
            TakeAnswers(kLongestWait);
        } catch (const NetworkError& error) {
            lock.lock();
            Fail(Named(error.what()));
            return;
        }
        lock.lock();
    }
}

void LaserStream::Repeat(Clock::time_point now)
{
    const auto period = std::min<std::chrono::microseconds>(
        std::chrono::microseconds(repeatMicroseconds_.load()), timing_.longestGap);
    if (shown_ && now - lastSent_ >= period)
        SendFrame(standing_, scanRate_.load());
}

void LaserStream::Ping(Clock::time_point now)
{
    if (now < nextPing_)
        return;
    socket_.Send(Request(kPingRequest, ++pingSequence_));
    nextPing_ = now + timing_.pingEvery;
}

void LaserStream::TakeAnswers(std::chrono::milliseconds wait)
{
    uint8_t answer[kLargestDatagram];
    while (const auto received = socket_.Receive(answer, wait)) {
        for (uint16_t back = 0; back < kPingsAnswerable; ++back) {
            if (AnswersPing({answer, received->size}, static_cast<uint16_t>(pingSequence_ - back))) {
                lastAnswer_ = Clock::now();
                break;
            }
        }
        wait = std::chrono::milliseconds(0);
    }
}

std::string LaserStream::Named(const std::string& what) const
{
    return "the laser at " + EndpointText(unit_) + ": " + what;
}

// With the mutex held: the stream is closed, as far as the network lets it be, and why it
// failed is kept for the tool.
void LaserStream::Fail(const std::string& why) noexcept
{
    if (!failure_)
        failure_ = why;
    if (!closed_.exchange(true))
        SendClose();
}

}  // namespace orbivane::idn
