// The single-instance lock is a listening socket in the abstract Unix namespace. The system frees
// it when the holder exits, however it exits. A second start that finds the name taken connects
// to it, which asks the holder to raise its window.
//
// The lock is one per player's desktop: its name holds the lock name the engine gives, the user
// and the X display, so that a player on another display, or another user, plays while a copy runs
// here. The abstract namespace is shared by every user of the machine, so the holder answers only
// the requests of its own user.
#include "platform/instance.h"
#include "platform/sdl/sdl_internal.h"
#include "platform/window.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace plat {
namespace {

int lockSocket = -1;
constexpr int ActivateTimeoutMs = 200;
// The room for a name in the abstract namespace: byte 0 of the path marks the namespace.
constexpr size_t NameRoom = sizeof(sockaddr_un{}.sun_path) - 1;

bool AllDigits(const std::string& s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

uint64_t Fnv1a64(const std::string& s) {
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

socklen_t MakeAddress(const std::string& name, sockaddr_un& addr) {
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    const size_t n = std::min(name.size(), NameRoom); // the name is made to fit
    std::memcpy(addr.sun_path + 1, name.data(), n);
    return socklen_t(offsetof(sockaddr_un, sun_path) + 1 + n);
}

std::string LockAddressOf(const char* name) {
    return sdl::InstanceLockAddress(name, geteuid(), std::getenv("DISPLAY"));
}

} // namespace

namespace sdl {

// DISPLAY is [protocol/][host]:number[.screen]. A display on this machine's own server (no host,
// the host "unix", the protocol "unix" or "local") is ":number"; one on another host keeps the
// host (localhost too: that is where ssh forwards a display to, often another server than the
// local one of the same number). The screen is part of the same desktop. Anything else is kept as
// it is.
std::string DesktopDisplay(const char* display) {
    if (!display || !*display)
        return "";
    const std::string whole = display;
    const size_t colon = whole.rfind(':');
    if (colon == std::string::npos || whole[0] == '/')
        return whole;
    std::string host = whole.substr(0, colon);
    std::string number = whole.substr(colon + 1);
    const size_t dot = number.find('.');
    if (dot != std::string::npos) {
        if (!AllDigits(number.substr(dot + 1)))
            return whole;
        number.erase(dot);
    }
    if (!AllDigits(number))
        return whole;
    number.erase(0, std::min(number.find_first_not_of('0'), number.size() - 1));
    const size_t slash = host.find('/');
    std::string protocol;
    if (slash != std::string::npos) {
        protocol = host.substr(0, slash);
        host.erase(0, slash + 1);
    }
    for (char& c : host)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    if (host == "unix" || protocol == "unix" || protocol == "local")
        host.clear();
    return host + ":" + number;
}

std::string InstanceLockAddress(const char* name, uid_t user, const char* display) {
    const std::string desktop = DesktopDisplay(display);
    std::string address = std::string(name) + " user " + std::to_string(user) + " display " +
                          (desktop.empty() ? std::string("none") : desktop);
    if (address.size() > NameRoom) {
        // A name too long for the room is cut, and ends in a hash of all of it, so that two
        // names that are cut to the same start still differ.
        char hash[20];
        std::snprintf(hash, sizeof hash, "#%016" PRIx64, Fnv1a64(address));
        const std::string tail = hash;
        address.resize(NameRoom - tail.size());
        address += tail;
    }
    return address;
}

bool TakeInstanceRequests() {
    if (lockSocket < 0)
        return false;
    bool fromUser = false;
    for (;;) {
        int fd = accept4(lockSocket, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            return fromUser;
        ucred peer{};
        socklen_t size = sizeof peer;
        if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof peer &&
            peer.uid == geteuid())
            fromUser = true;
        close(fd);
    }
}

void PollInstanceRequests() {
    if (TakeInstanceRequests())
        RaiseMainWindow();
}

} // namespace sdl

bool AcquireInstanceLock(const char* name) {
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return true; // no sockets: nothing can tell another instance apart, so run
    sockaddr_un addr;
    socklen_t len = MakeAddress(LockAddressOf(name), addr);
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), len) != 0) {
        close(fd);
        return false;
    }
    listen(fd, 4);
    lockSocket = fd;
    return true;
}

// Never waits long: a holder that is stopped or hung does not accept, and once its listen
// backlog is full a blocking connect would wait for it for ever. The request is then dropped.
void ActivateLockHolder(const char* name) {
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return;
    sockaddr_un addr;
    socklen_t len = MakeAddress(LockAddressOf(name), addr);
    bool connected = connect(fd, reinterpret_cast<sockaddr*>(&addr), len) == 0;
    if (!connected && errno == EINPROGRESS) {
        pollfd p{fd, POLLOUT, 0};
        int error = 0;
        socklen_t size = sizeof error;
        connected = poll(&p, 1, ActivateTimeoutMs) == 1 &&
                    getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
    }
    if (connected) {
        char request = 'A';
        (void)!send(fd, &request, 1, MSG_NOSIGNAL);
    }
    close(fd);
}

void ReleaseInstanceLock() {
    if (lockSocket >= 0) {
        close(lockSocket);
        lockSocket = -1;
    }
}

} // namespace plat
