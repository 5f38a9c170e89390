/*
 * Finds laser units in two rounds over one socket: a scan request to each target, then a service
 * map request to each unit that answered. Both rounds send first and then gather with Collect,
 * whose callback fills the shared list of units; a unit is known by the endpoint its answer came
 * from. With the default wait a scan takes about a second, or half that when no unit answers.
 */
#include "idn/unit_scan.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>

#include "idn/udp_socket.h"

namespace orbivane::idn {

namespace {

using Clock = std::chrono::steady_clock;

// Only the port can be compared: a target may be a broadcast address, while the answer comes from
// the unit's own.
bool AskedAtPort(std::span<const Endpoint> targets, uint16_t port)
{
    return std::any_of(targets.begin(), targets.end(),
        [&](const Endpoint& target) { return target.port == port; });
}

// Every datagram that comes within wait, to take.
template <typename Take>
void Collect(UdpSocket& socket, std::chrono::milliseconds wait, Take&& take)
{
    // One buffer serves each datagram in turn, so take must copy what it wants to keep.
    uint8_t datagram[kLargestDatagram];
    const Clock::time_point end = Clock::now() + wait;
    for (Clock::time_point now = Clock::now(); now < end; now = Clock::now()) {
        // Rounded up, as a remainder of 0.4 ms would otherwise become a wait of 0 and the loop
        // would spin until end. Receive may also come back early with nothing; the loop then waits
        // out what is left.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - now);
        if (const auto received = socket.Receive(datagram, left))
            take(std::span<const uint8_t>(datagram, received->size), received->from);
    }
}

void SendPassingOver(UdpSocket& socket, std::span<const uint8_t> datagram, const Endpoint& to)
{
    try {
        socket.SendTo(datagram, to);
    } catch (const NetworkError&) {
        // An interface that is down, a network without a route: others may answer.
    }
}

}  // namespace

std::vector<Endpoint> BroadcastTargets()
{
    std::vector<Endpoint> targets;
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0)
        return targets;
    for (const ifaddrs* i = interfaces; i != nullptr; i = i->ifa_next) {
        // ifa_addr may be null for an interface without an address, so it is tested before its
        // family is read.
        if (i->ifa_addr == nullptr || i->ifa_addr->sa_family != AF_INET ||
            (i->ifa_flags & IFF_BROADCAST) == 0 || (i->ifa_flags & IFF_UP) == 0 ||
            i->ifa_broadaddr == nullptr)
            continue;
        const auto* broadcast = reinterpret_cast<const sockaddr_in*>(i->ifa_broadaddr);
        const Endpoint target {ntohl(broadcast->sin_addr.s_addr), kPort};
        // Two interfaces on one network can share a broadcast address, which is then asked once.
        if (std::find(targets.begin(), targets.end(), target) == targets.end())
            targets.push_back(target);
    }
    freeifaddrs(interfaces);
    return targets;
}

std::vector<LaserUnit> ScanForUnits(std::span<const Endpoint> targets, std::chrono::milliseconds wait)
{
    UdpSocket socket;
    socket.AllowBroadcast();
    uint16_t sequence = 0;
    for (const Endpoint& target : targets)
        SendPassingOver(socket, Request(kScanRequest, sequence++), target);
    std::vector<LaserUnit> units;
    Collect(socket, wait, [&](std::span<const uint8_t> datagram, const Endpoint& from) {
        const auto answer = ReadScanResponse(datagram);
        if (!answer || !AskedAtPort(targets, from.port))
            return;
        // A unit reached through two targets may answer twice; the first answer is kept.
        const bool known = std::any_of(units.begin(), units.end(),
            [&](const LaserUnit& unit) { return unit.address == from; });
        if (!known)
            units.push_back({from, answer->hostName, answer->unitId, answer->status, {}});
    });
    for (const LaserUnit& unit : units)
        SendPassingOver(socket, Request(kServiceMapRequest, sequence++), unit.address);
    if (!units.empty()) {
        Collect(socket, wait, [&](std::span<const uint8_t> datagram, const Endpoint& from) {
            const auto services = ReadServiceMap(datagram);
            const auto unit = std::find_if(units.begin(), units.end(),
                [&](const LaserUnit& u) { return u.address == from; });
            if (!services || unit == units.end())
                return;
            // A repeated answer replaces the list instead of doubling it.
            unit->services.clear();
            for (const Service& service : *services) {
                if (service.type == kLaserProjectorService)
                    unit->services.push_back(service);
            }
        });
    }
    return units;
}

std::string UnitLine(const LaserUnit& unit)
{
    std::string line = EndpointText(unit.address) + "  " +
        (unit.hostName.empty() ? std::string("(no name)") : unit.hostName) + "  unit " +
        (unit.unitId.empty() ? std::string("-") : unit.unitId) + "  ";
    if (unit.services.empty())
        return line + "no laser projector service";
    // Two services read: service 1 "Main" (default), service 2 "Side".
    for (size_t i = 0; i < unit.services.size(); ++i) {
        const Service& service = unit.services[i];
        line += (i == 0 ? "service " : ", service ") + std::to_string(service.id) + " \"" +
            service.name + "\"" + (service.isDefault ? " (default)" : "");
    }
    return line;
}

}  // namespace orbivane::idn
