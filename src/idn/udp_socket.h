#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>

#include "idn/endpoint.h"

namespace orbivane::idn {

// A failure of the network or of the unit, with the system's reason; what was to be sent is
// not, or not whole.
class NetworkError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A UDP socket on an address of the system's choosing. Throws NetworkError where the system
// refuses.
class UdpSocket {
public:
    UdpSocket();
    ~UdpSocket();
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;

    // Sends and receives with that endpoint alone from now on; datagrams from others are
    // dropped by the system, and a refusal by its host comes back as an error.
    void Connect(const Endpoint& endpoint);
    void AllowBroadcast();

    void Send(std::span<const uint8_t> datagram);
    void SendTo(std::span<const uint8_t> datagram, const Endpoint& endpoint);
    // Sends without throwing and without touching memory but its arguments, as a signal
    // handler may; false when the system did not take it.
    bool SendQuietly(std::span<const uint8_t> datagram) const noexcept;

    struct Received {
        size_t size;
        Endpoint from;
    };
    // The next datagram into buffer, or nothing when none came within wait.
    std::optional<Received> Receive(std::span<uint8_t> buffer, std::chrono::milliseconds wait);

private:
    int fd_ = -1;
};

}  // namespace orbivane::idn
