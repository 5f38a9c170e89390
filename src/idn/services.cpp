/*
 * Settles which service of a unit a stream will reach before its first frame. ServiceForStream
 * asks over a socket of its own, takes the first datagram that reads as a service map, keeps the
 * laser projector services and picks one of them. Silence gives an empty StreamService, while a
 * map without the service asked for ends in a NetworkError that lists what there is.
 */
#include "idn/services.h"

#include <algorithm>

#include "idn/udp_socket.h"

namespace orbivane::idn {

namespace {

using Clock = std::chrono::steady_clock;

// The service map that comes within wait, or nothing.
std::optional<std::vector<Service>> ReceiveServiceMap(
    UdpSocket& socket, std::chrono::milliseconds wait)
{
    uint8_t datagram[kLargestDatagram];
    // The end is fixed once, so datagrams that are no service map use up the wait and do not
    // extend it.
    const Clock::time_point end = Clock::now() + wait;
    for (Clock::time_point now = Clock::now(); now < end; now = Clock::now()) {
        // Rounded up: 0.3 ms left becomes 1 ms, where rounding down would ask for waits of 0 over
        // and over until the end.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - now);
        if (const auto received = socket.Receive(datagram, left)) {
            if (auto services = ReadServiceMap({datagram, received->size}))
                return services;
        }
    }
    return std::nullopt;
}

// The service of the map that a stream to serviceId goes to, if the unit has it.
std::optional<Service> ListedService(std::span<const Service> lasers, uint8_t serviceId)
{
    // For 0 the flag decides, not an id of 0. With services 1 and 3, 3 flagged, 0 gives 3; with
    // none flagged it gives 1, the first; 2 gives nothing.
    const auto asked = std::find_if(lasers.begin(), lasers.end(), [&](const Service& service) {
        return serviceId == 0 ? service.isDefault : service.id == serviceId;
    });
    if (asked != lasers.end())
        return *asked;
    if (serviceId == 0 && !lasers.empty())
        return lasers.front();
    return std::nullopt;
}

// The id named here is not 0, as ListedService finds something for 0 in any list that is not
// empty.
std::string Refusal(const Endpoint& unit, std::span<const Service> lasers, uint8_t serviceId)
{
    const std::string laser = "the laser at " + EndpointText(unit);
    if (lasers.empty())
        return laser + " has no laser projector service";
    return laser + " has no laser projector service " + std::to_string(serviceId) +
        ": it has " + ServicesText(lasers);
}

}  // namespace

std::vector<Service> LaserProjectorServices(std::span<const Service> services)
{
    std::vector<Service> lasers;
    std::copy_if(services.begin(), services.end(), std::back_inserter(lasers),
        [](const Service& service) { return service.type == kLaserProjectorService; });
    return lasers;
}

std::string ServicesText(std::span<const Service> services)
{
    std::string text;
    for (const Service& service : services) {
        text += (text.empty() ? "service " : ", service ") + std::to_string(service.id) + " \"" +
            service.name + "\"" + (service.isDefault ? " (default)" : "");
    }
    return text;
}

StreamService ServiceForStream(
    const Endpoint& unit, uint8_t serviceId, std::chrono::milliseconds wait)
{
    std::optional<std::vector<Service>> map;
    try {
        UdpSocket socket;
        socket.Connect(unit);
        socket.Send(Request(kServiceMapRequest, 0));
        map = ReceiveServiceMap(socket, wait);
    } catch (const NetworkError& error) {
        // Worded anew to name the unit. The refusal below is thrown outside this try, as it names
        // the unit itself.
        throw NetworkError("the laser at " + EndpointText(unit) + ": " + error.what());
    }
    if (!map)
        return {};
    const std::vector<Service> lasers = LaserProjectorServices(*map);
    const std::optional<Service> listed = ListedService(lasers, serviceId);
    if (!listed)
        throw NetworkError(Refusal(unit, lasers, serviceId));
    // The id stays as asked: 0 remains 0 even when listed is service 3.
    return {serviceId, listed};
}

}  // namespace orbivane::idn
