/*
 * Turns the text of a laser address into a host-order IPv4 address and port, and back.
 * ParseEndpoint splits the text, has the port checked, then resolves the host, which may block on
 * a name lookup. Both helpers also take the whole text, so that their errors quote it.
 */
#include "idn/endpoint.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <charconv>

namespace orbivane::idn {

namespace {

uint16_t ParsePort(const std::string& text, const std::string& whole)
{
    unsigned value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // Trailing characters, as in "7255x", leave stop short of end; 70000 fits value and fails the
    // range check instead of wrapping to 4464.
    if (text.empty() || error != std::errc() || stop != end || value < 1 || value > 65535)
        throw BadAddress("bad laser address \"" + whole + "\": the port must be 1 to 65535");
    return static_cast<uint16_t>(value);
}

uint32_t ResolveHost(const std::string& host, const std::string& whole)
{
    in_addr dotted {};
    if (inet_pton(AF_INET, host.c_str(), &dotted) == 1)
        return ntohl(dotted.s_addr);
    addrinfo hints {};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    const int error = getaddrinfo(host.c_str(), nullptr, &hints, &found);
    if (error != 0 || found == nullptr)
        throw BadAddress("bad laser address \"" + whole + "\": " +
            (error != 0 ? gai_strerror(error) : "no IPv4 address"));
    // The AF_INET hint makes this cast valid; the first address found is copied out before the
    // list is freed.
    const auto* address = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    const uint32_t result = ntohl(address->sin_addr.s_addr);
    freeaddrinfo(found);
    return result;
}

}  // namespace

Endpoint ParseEndpoint(const std::string& text)
{
    // With "host:" the port text is empty and refused, not defaulted.
    const size_t colon = text.rfind(':');
    const std::string host = colon == std::string::npos ? text : text.substr(0, colon);
    if (host.empty())
        throw BadAddress("bad laser address \"" + text + "\": no host");
    Endpoint endpoint;
    if (colon != std::string::npos)
        endpoint.port = ParsePort(text.substr(colon + 1), text);
    endpoint.address = ResolveHost(host, text);
    return endpoint;
}

std::string EndpointText(const Endpoint& endpoint)
{
    // The top byte comes first: 0xC0A80105 gives 192.168.1.5.
    const uint32_t a = endpoint.address;
    return std::to_string(a >> 24) + "." + std::to_string((a >> 16) & 255) + "." +
        std::to_string((a >> 8) & 255) + "." + std::to_string(a & 255) + ":" +
        std::to_string(endpoint.port);
}

}  // namespace orbivane::idn
