#pragma once

// A laser unit on the loopback for tests: it keeps every datagram that comes with the time it
// came, answers pings until told to fall silent, and answers scans and service map requests
// with what it is given (service maps unless told not to), from its own address or from
// another one. It knows the bytes from their published layout, apart from the sending code.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace orbivane::testing {

struct Arrival {
    std::vector<uint8_t> bytes;
    std::chrono::steady_clock::time_point at;
};

struct FakeService {
    uint8_t id;
    uint8_t type;  // 0x80: a laser projector
    uint8_t flags;  // 0x01: the default
    std::string name;
};

class FakeLaserUnit {
public:
    explicit FakeLaserUnit(std::string hostName = "fake-unit",
        std::vector<FakeService> services = {{1, 0x80, 0x01, "Laser 1"}})
        : hostName_(std::move(hostName)), services_(std::move(services))
    {
        fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            throw std::runtime_error("cannot bind a loopback socket");
        // Room for a whole frame of 32000 points while the test machine is busy elsewhere.
        const int room = 4 << 20;
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &room, sizeof room);
        socklen_t length = sizeof address;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        replyFd_.store(fd_);
        thread_ = std::thread([this] { Run(); });
    }

    ~FakeLaserUnit()
    {
        Stop();
        if (replyFd_ != fd_)
            ::close(replyFd_);
    }
    FakeLaserUnit(const FakeLaserUnit&) = delete;
    FakeLaserUnit& operator=(const FakeLaserUnit&) = delete;

    uint16_t Port() const { return port_; }
    std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }

    // From now on pings go unanswered.
    void FallSilent() { silent_.store(true); }
    // From now on service map requests go unanswered.
    void KeepServicesToItself() { servicesTold_.store(false); }
    // The services that the next service maps list.
    void SetServices(std::vector<FakeService> services)
    {
        const std::lock_guard lock(mutex_);
        services_ = std::move(services);
    }
    // Answers come from this address of the loopback and port (0: one of the system's
    // choice), as from a unit that answers from another interface. Before the first request.
    void AnswerFrom(const char* address, uint16_t port)
    {
        const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in from {};
        from.sin_family = AF_INET;
        from.sin_port = htons(port);
        ::inet_pton(AF_INET, address, &from.sin_addr);
        if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0)
            throw std::runtime_error(std::string("cannot bind ") + address);
        replyFd_.store(fd);
    }

    // Closes the socket: what is sent to it is refused by the system from then on.
    void Stop()
    {
        if (!thread_.joinable())
            return;
        stopping_.store(true);
        thread_.join();
        ::close(fd_);
    }

    std::vector<Arrival> Arrivals() const
    {
        const std::lock_guard lock(mutex_);
        return arrivals_;
    }

    // Waits until test holds for the arrivals, at most limit; whether it came to hold.
    template <typename Test>
    bool WaitFor(Test&& test, std::chrono::milliseconds limit = std::chrono::seconds(10)) const
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            if (test(Arrivals()))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return test(Arrivals());
    }

private:
    void Run()
    {
        uint8_t bytes[65536];
        while (!stopping_.load()) {
            pollfd ready {fd_, POLLIN, 0};
            if (::poll(&ready, 1, 10) <= 0)
                continue;
            sockaddr_in from {};
            socklen_t length = sizeof from;
            const ssize_t size = ::recvfrom(
                fd_, bytes, sizeof bytes, 0, reinterpret_cast<sockaddr*>(&from), &length);
            if (size < 4)
                continue;
            {
                const std::lock_guard lock(mutex_);
                arrivals_.push_back({std::vector<uint8_t>(bytes, bytes + size),
                    std::chrono::steady_clock::now()});
            }
            Answer(std::vector<uint8_t>(bytes, bytes + size), from);
        }
    }

    void Answer(const std::vector<uint8_t>& request, const sockaddr_in& to)
    {
        std::vector<uint8_t> reply;
        if (request[0] == 0x08 && !silent_.load()) {
            reply = request;
            reply[0] = 0x09;
        } else if (request[0] == 0x10) {
            reply = {0x11, 0, request[2], request[3], 40, 0x01, 0x01, 0};
            // Unit ID: length 7, category 1, then six bytes.
            const uint8_t id[16] = {7, 1, 0x0a, 0x1b, 0x2c, 0x3d, 0x4e, 0x5f};
            reply.insert(reply.end(), id, id + 16);
            Name(reply, hostName_);
        } else if (request[0] == 0x12 && servicesTold_.load()) {
            const std::lock_guard lock(mutex_);
            reply = {0x13, 0, request[2], request[3], 4, 24, 1,
                static_cast<uint8_t>(services_.size())};
            // A relay first, which is no service.
            reply.insert(reply.end(), {0, 0, 0, 1});
            Name(reply, "relay");
            for (const FakeService& service : services_) {
                reply.insert(reply.end(), {service.id, service.type, service.flags, 0});
                Name(reply, service.name);
            }
        }
        if (!reply.empty())
            ::sendto(replyFd_.load(), reply.data(), reply.size(), 0,
                reinterpret_cast<const sockaddr*>(&to), sizeof to);
    }

    static void Name(std::vector<uint8_t>& bytes, const std::string& name)
    {
        for (size_t i = 0; i < 20; ++i)
            bytes.push_back(i < name.size() ? static_cast<uint8_t>(name[i]) : 0);
    }

    std::string hostName_;
    std::vector<FakeService> services_;
    int fd_ = -1;
    uint16_t port_ = 0;
    std::atomic<bool> stopping_ {false};
    std::atomic<bool> silent_ {false};
    std::atomic<bool> servicesTold_ {true};
    std::atomic<int> replyFd_ {-1};
    mutable std::mutex mutex_;  // guards the arrivals and the services
    std::vector<Arrival> arrivals_;
    std::thread thread_;
};

}  // namespace orbivane::testing
