/*
 * Wraps one IPv4 UDP socket whose descriptor lives as long as the object. Endpoints are kept in
 * host byte order and turned to network order on the way out, and back on the way in. Send and
 * SendQuietly need a Connect before them, SendTo names its receiver itself, and Receive waits with
 * poll before it reads.
 */
#include "idn/udp_socket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace orbivane::idn {

namespace {

// errno comes in as an argument, read before the message is built, as the string work could change
// it.
[[noreturn]] void Fail(const char* what, int error)
{
    throw NetworkError(std::string(what) + ": " + std::strerror(error));
}

sockaddr_in SocketAddress(const Endpoint& endpoint)
{
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(endpoint.port);
    address.sin_addr.s_addr = htonl(endpoint.address);
    return address;
}

}  // namespace

UdpSocket::UdpSocket() : fd_(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0))
{
    if (fd_ < 0)
        Fail("socket", errno);
}

UdpSocket::~UdpSocket()
{
    ::close(fd_);
}

void UdpSocket::Connect(const Endpoint& endpoint)
{
    const sockaddr_in address = SocketAddress(endpoint);
    if (::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        Fail("connect", errno);
}

void UdpSocket::AllowBroadcast()
{
    const int on = 1;
    if (::setsockopt(fd_, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0)
        Fail("setsockopt", errno);
}

void UdpSocket::Send(std::span<const uint8_t> datagram)
{
    // A signal that interrupts the call is no failure, so the datagram is tried again; other
    // errors throw.
    for (;;) {
        if (::send(fd_, datagram.data(), datagram.size(), MSG_NOSIGNAL) >= 0)
            return;
        if (errno != EINTR)
            Fail("send", errno);
    }
}

void UdpSocket::SendTo(std::span<const uint8_t> datagram, const Endpoint& endpoint)
{
    const sockaddr_in address = SocketAddress(endpoint);
    if (::sendto(fd_, datagram.data(), datagram.size(), MSG_NOSIGNAL,
            reinterpret_cast<const sockaddr*>(&address), sizeof address) < 0)
        Fail("send", errno);
}

bool UdpSocket::SendQuietly(std::span<const uint8_t> datagram) const noexcept
{
    return ::send(fd_, datagram.data(), datagram.size(), MSG_NOSIGNAL) >= 0;
}

std::optional<UdpSocket::Received> UdpSocket::Receive(
    std::span<uint8_t> buffer, std::chrono::milliseconds wait)
{
    // poll takes a negative timeout as no limit, so wait must not be below 0. A signal ends the
    // wait early with nothing received.
    pollfd ready {fd_, POLLIN, 0};
    const int count = ::poll(&ready, 1, static_cast<int>(wait.count()));
    if (count < 0) {
        if (errno == EINTR)
            return std::nullopt;
        Fail("poll", errno);
    }
    if (count == 0)
        return std::nullopt;
    sockaddr_in from {};
    socklen_t length = sizeof from;
    // MSG_DONTWAIT keeps this from blocking past wait if the datagram poll saw is gone. One larger
    // than buffer is cut to its size.
    const ssize_t size = ::recvfrom(fd_, buffer.data(), buffer.size(), MSG_DONTWAIT,
        reinterpret_cast<sockaddr*>(&from), &length);
    if (size < 0) {
        if (errno == EAGAIN || errno == EINTR)
            return std::nullopt;
        Fail("receive", errno);
    }
    return Received {static_cast<size_t>(size), {ntohl(from.sin_addr.s_addr), ntohs(from.sin_port)}};
}

}  // namespace orbivane::idn
