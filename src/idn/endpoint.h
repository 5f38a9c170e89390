#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace orbivane::idn {

// The port every unit listens on, for discovery and for streams alike.
inline constexpr uint16_t kPort = 7255;

// An IPv4 address and a UDP port, both in host order.
struct Endpoint {
    uint32_t address = 0;
    uint16_t port = kPort;

    bool operator==(const Endpoint&) const = default;
};

// An address the user typed that names no unit; nothing has been sent to it.
class BadAddress : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// "host" or "host:port": a dotted IPv4 address or a name the system resolves, and a port
// from 1 to 65535 (kPort without one). Throws BadAddress with a message for the user.
Endpoint ParseEndpoint(const std::string& text);

// "a.b.c.d:port".
std::string EndpointText(const Endpoint& endpoint);

}  // namespace orbivane::idn
