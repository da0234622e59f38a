/*
 * Tests whether an X server answers within a time limit. The display name is split into protocol,
 * host and number, a non-blocking socket is connected to the local or TCP address, and the opening
 * request is sent on it. One deadline, fixed at the start, is handed down through the connection
 * attempts to the final wait, so several addresses share the limit instead of each getting a new
 * one.
 */
#include "gui/x11/server_probe.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace qv::x11 {
namespace {

using Clock = std::chrono::steady_clock;

// Refused stands for every failure other than running out of time, and lets the callers try the
// next address; the other two end the search.
enum class Outcome { Refused, Connected, TimedOut };

// Never negative, since poll takes a negative timeout as waiting for ever. A deadline already past
// gives 0, a check without waiting.
int remainingMs(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Connects a non-blocking socket by the deadline; on Connected the socket is in `fd`.
Outcome connectBy(int family, const sockaddr* address, socklen_t length, Clock::time_point deadline, int& fd) {
    // The caller must close the socket after Connected; in the other outcomes it is already closed
    // or was never made.
    fd = socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return Outcome::Refused;
    if (connect(fd, address, length) == 0) return Outcome::Connected;
    if (errno == EINPROGRESS) {
        pollfd p{fd, POLLOUT, 0};
        const int ready = poll(&p, 1, remainingMs(deadline));
        int error = 0;
        socklen_t size = sizeof error;
        // A socket also becomes ready when the connection fails, so SO_ERROR has to tell success
        // from failure.
        if (ready > 0 && getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0)
            return Outcome::Connected;
        if (ready == 0) {
            close(fd);
            return Outcome::TimedOut;
        }
    }
    close(fd);
    return Outcome::Refused;
}

// The local server's socket: the abstract name first, then the file, as Xlib tries them.
Outcome connectLocal(int display, Clock::time_point deadline, int& fd) {
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(display);
    for (const bool abstract : {true, false}) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::size_t offset = abstract ? 1 : 0;  // an abstract name starts with a NUL
        if (path.size() + offset >= sizeof address.sun_path) return Outcome::Refused;
        std::memcpy(address.sun_path + offset, path.data(), path.size());
        // Counts just the bytes in use, because in an abstract name trailing NULs would be part of
        // the name. For display 0 the path has 17 characters, so the abstract name takes 1 + 17
        // bytes after the family field.
        const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size());
        const Outcome outcome = connectBy(AF_UNIX, reinterpret_cast<const sockaddr*>(&address), length, deadline, fd);
        if (outcome != Outcome::Refused) return outcome;
    }
    return Outcome::Refused;
}

Outcome connectTcp(const std::string& host, int display, Clock::time_point deadline, int& fd) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    // Display n listens on port 6000 + n, so display 10 is port 6010.
    if (getaddrinfo(host.c_str(), std::to_string(6000 + display).c_str(), &hints, &found) != 0) return Outcome::Refused;
    Outcome outcome = Outcome::Refused;
    for (const addrinfo* a = found; a != nullptr && outcome == Outcome::Refused; a = a->ai_next)
        outcome = connectBy(a->ai_family, a->ai_addr, a->ai_addrlen, deadline, fd);
    freeaddrinfo(found);
    return outcome;
}

// [protocol/][host]:display[.screen]; false for forms we do not know (DECnet's "::").
bool parseDisplay(const std::string& name, std::string& protocol, std::string& host, int& display) {
    // The last colon separates the display, so a host may contain colons itself: "::1:0" gives
    // host "::1" and display 0.
    const std::size_t colon = name.rfind(':');
    if (colon == std::string::npos || colon + 1 >= name.size()) return false;
    host = name.substr(0, colon);
    if (!host.empty() && host.back() == ':') return false;
    const std::size_t slash = host.find('/');
    if (slash != std::string::npos) {
        protocol = host.substr(0, slash);
        host = host.substr(slash + 1);
    }
    display = 0;
    std::size_t k = colon + 1;
    for (; k < name.size() && name[k] >= '0' && name[k] <= '9'; ++k) {
        display = display * 10 + (name[k] - '0');
        // Keeps the port within 65535, so the highest display is 59535, and stops long digit
        // strings before the int can overflow.
        if (display > 65535 - 6000) return false;
    }
    // Needs at least one digit, then the end or a dot; what follows the dot is not examined, as
    // the screen does not affect the connection.
    return k > colon + 1 && (k == name.size() || name[k] == '.');
}

}  // namespace

bool serverIsSilent(const char* displayName, int timeoutMs) {
    if (displayName == nullptr) return false;
    std::string protocol, host;
    int display = 0;
    if (!parseDisplay(displayName, protocol, host, display)) return false;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    int fd = -1;
    // ":0", "unix:0" and "unix/name:0" all lead to the local socket.
    const bool local = host.empty() || host == "unix" || protocol == "unix";
    const Outcome outcome = local ? connectLocal(display, deadline, fd) : connectTcp(host, display, deadline, fd);
    if (outcome != Outcome::Connected) return outcome == Outcome::TimedOut;

    // The opening request in our byte order, protocol 11.0, no authorisation: a server
    // that works answers it at once, with a welcome or a refusal.
    const std::uint16_t major = 11;
    // The zeros left in place give minor version 0 and empty authorisation fields.
    unsigned char request[12] = {};
    request[0] = std::endian::native == std::endian::little ? 'l' : 'B';
    std::memcpy(request + 2, &major, sizeof major);
    bool answered = true;  // a server that cannot even take the request has answered
    if (send(fd, request, sizeof request, MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof request)) {
        pollfd p{fd, POLLIN, 0};
        // Data, a closed connection and an error all make poll return non-zero and count as an
        // answer; only 0, the time running out, means silence.
        answered = poll(&p, 1, remainingMs(deadline)) != 0;
    }
    close(fd);
    return !answered;
}

}  // namespace qv::x11
