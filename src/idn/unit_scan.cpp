/*
 * Finds units in two rounds over one socket: a scan request to each target, then a service map
 * request to each unit that answered. Collect runs the wait of both rounds and hands what arrives
 * to a lambda that fills the shared list of units, matched by address. The list must be complete
 * before the second round, which keeps track of the answers by position in it.
 */
#include "idn/unit_scan.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>

#include "idn/services.h"
#include "idn/udp_socket.h"

namespace orbivane::idn {

namespace {

using Clock = std::chrono::steady_clock;

// An answer to a broadcast comes from the unit's own address, not from the one asked, so there the
// ports alone can be compared. With no targets nothing counts.
bool Counts(std::span<const Endpoint> targets, Answers answers, const Endpoint& from)
{
    return std::any_of(targets.begin(), targets.end(), [&](const Endpoint& target) {
        return answers == Answers::FromAnyUnit ? target.port == from.port : target == from;
    });
}

// Every datagram that comes within wait, to take, until done says that all have come.
template <typename Take, typename Done>
void Collect(UdpSocket& socket, std::chrono::milliseconds wait, Take&& take, Done&& done)
{
    uint8_t datagram[kLargestDatagram];
    const Clock::time_point end = Clock::now() + wait;
    // done is asked before each receive, so Collect returns at once when nothing is awaited, and
    // right after the datagram that completes the answers.
    for (Clock::time_point now = Clock::now(); now < end && !done(); now = Clock::now()) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - now);
        if (const auto received = socket.Receive(datagram, left))
            take(std::span<const uint8_t>(datagram, received->size), received->from);
    }
}

// Only the failure of this one send is swallowed; errors from the other socket calls still reach
// the caller.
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
    // A failure here looks to the caller like a machine without broadcast interfaces: an empty
    // list.
    if (getifaddrs(&interfaces) != 0)
        return targets;
    for (const ifaddrs* i = interfaces; i != nullptr; i = i->ifa_next) {
        // An interface may come without an address, hence the null test before the family is read.
        // The broadcast field can hold the peer's address on a point-to-point link, so it counts
        // only with IFF_BROADCAST set.
        if (i->ifa_addr == nullptr || i->ifa_addr->sa_family != AF_INET ||
            (i->ifa_flags & IFF_BROADCAST) == 0 || (i->ifa_flags & IFF_UP) == 0 ||
            i->ifa_broadaddr == nullptr)
            continue;
        const auto* broadcast = reinterpret_cast<const sockaddr_in*>(i->ifa_broadaddr);
        const Endpoint target {ntohl(broadcast->sin_addr.s_addr), kPort};
        // Two interfaces on one network share a broadcast address, which is to be asked once.
        if (std::find(targets.begin(), targets.end(), target) == targets.end())
            targets.push_back(target);
    }
    freeifaddrs(interfaces);
    return targets;
}

std::vector<LaserUnit> ScanForUnits(
    std::span<const Endpoint> targets, Answers answers, std::chrono::milliseconds wait)
{
    UdpSocket socket;
    // Without this the system refuses sends to a broadcast address, and SendPassingOver would hide
    // it.
    socket.AllowBroadcast();
    // Counts on through both rounds: three targets take 0 to 2, and the first service map request
    // takes 3. Answers are matched by address, not by this number.
    uint16_t sequence = 0;
    for (const Endpoint& target : targets)
        SendPassingOver(socket, Request(kScanRequest, sequence++), target);
    std::vector<LaserUnit> units;
    // Looked up afresh each time, as push_back may invalidate earlier iterators.
    const auto known = [&](const Endpoint& address) {
        return std::find_if(units.begin(), units.end(),
            [&](const LaserUnit& unit) { return unit.address == address; });
    };
    // A broadcast may reach units yet to answer until the wait is over.
    const auto allAnswered = [&] {
        return answers == Answers::FromTargetsOnly &&
            std::all_of(targets.begin(), targets.end(),
                [&](const Endpoint& target) { return known(target) != units.end(); });
    };
    Collect(
        socket, wait,
        [&](std::span<const uint8_t> datagram, const Endpoint& from) {
            const auto answer = ReadScanResponse(datagram);
            // The first answer of a unit stands; later ones from the same address are dropped.
            if (answer && Counts(targets, answers, from) && known(from) == units.end())
                units.push_back({from, answer->hostName, answer->unitId, answer->status, {}});
        },
        allAnswered);
    for (const LaserUnit& unit : units)
        SendPassingOver(socket, Request(kServiceMapRequest, sequence++), unit.address);
    // Kept apart from the services, because a unit may answer with a map that holds no laser
    // projector service and must still count as having answered.
    std::vector<bool> mapped(units.size(), false);
    if (!units.empty()) {
        Collect(
            socket, wait,
            [&](std::span<const uint8_t> datagram, const Endpoint& from) {
                const auto services = ReadServiceMap(datagram);
                const auto unit = known(from);
                // Scan answers that arrive late, and maps from addresses not in the list, are
                // ignored. A unit that sends no map stays in the list with no services.
                if (!services || unit == units.end())
                    return;
                unit->services = LaserProjectorServices(*services);
                mapped[static_cast<size_t>(unit - units.begin())] = true;
            },
            [&] { return std::find(mapped.begin(), mapped.end(), false) == mapped.end(); });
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
    return line + ServicesText(unit.services);
}

}  // namespace orbivane::idn
