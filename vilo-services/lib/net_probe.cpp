// The probe loop over POSIX sockets.

#include "vilo-services/lib/net_probe.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <thread>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

#include "vilo-types/fatal.h"

#ifndef VILO_NET_PROBE_TARGET
#define VILO_NET_PROBE_TARGET ""
#endif

namespace vilo::services {

namespace {

// A numeric address and port only: no name lookup ever leaves the machine.
bool parse_target(std::string_view target, sockaddr_storage& addr, socklen_t& len) {
    const auto colon = target.rfind(':');
    if (colon == std::string_view::npos || colon + 1 >= target.size()) {
        return false;
    }
    std::string host(target.substr(0, colon));
    const std::string port_text(target.substr(colon + 1));
    char* end = nullptr;
    const long port = std::strtol(port_text.c_str(), &end, 10);
    if (*end != '\0' || port < 1 || port > 65535) {
        return false;
    }
    std::memset(&addr, 0, sizeof addr);
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
        host = host.substr(1, host.size() - 2);
        auto* v6 = reinterpret_cast<sockaddr_in6*>(&addr);
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(static_cast<std::uint16_t>(port));
        len = sizeof *v6;
        return ::inet_pton(AF_INET6, host.c_str(), &v6->sin6_addr) == 1;
    }
    auto* v4 = reinterpret_cast<sockaddr_in*>(&addr);
    v4->sin_family = AF_INET;
    v4->sin_port = htons(static_cast<std::uint16_t>(port));
    len = sizeof *v4;
    return ::inet_pton(AF_INET, host.c_str(), &v4->sin_addr) == 1;
}

}  // namespace

std::optional<std::string> net_probe_target() {
    std::string target = VILO_NET_PROBE_TARGET;
    if (const char* value = std::getenv("VILO_NET_PROBE")) {
        target = value;
    }
    if (target.empty() || target == "off") {
        return std::nullopt;
    }
    return target;
}

bool probe_once(std::string_view target, std::chrono::milliseconds limit) {
    sockaddr_storage addr{};
    socklen_t len = 0;
    if (!parse_target(target, addr, len)) {
        return false;
    }
    const int fd = ::socket(addr.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    bool connected = false;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), len) == 0) {
        connected = true;
    } else if (errno == EINPROGRESS) {
        pollfd p{fd, POLLOUT, 0};
        int ready = 0;
        do {
            ready = ::poll(&p, 1, static_cast<int>(limit.count()));
        } while (ready < 0 && errno == EINTR);
        int error = 0;
        socklen_t error_len = sizeof error;
        connected = ready == 1 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &error_len) == 0 &&
                    error == 0;
    }
    ::close(fd);
    return connected;
}

std::shared_ptr<NetProbeFlag> start_net_probe(NetProbeOptions options) {
    auto flag = std::make_shared<NetProbeFlag>();
    if (!options.target) {
        return flag;
    }
    try {
        std::thread([weak = std::weak_ptr<NetProbeFlag>(flag), options = std::move(options)] {
            ::pthread_setname_np(::pthread_self(), "vilo-net-probe");
            for (;;) {
                const bool online = probe_once(*options.target, options.attempt_limit);
                {
                    auto held = weak.lock();
                    if (!held) {
                        return;
                    }
                    held->store(online);
                }
                std::this_thread::sleep_for(options.pause);
            }
        }).detach();
    } catch (const std::system_error&) {
        types::fatal("probe thread");
    }
    return flag;
}

}  // namespace vilo::services
