// The single-instance lock is a listening socket in the abstract Unix namespace, named by the
// lock name. The system frees it when the holder exits, however it exits. A second start that
// finds the name taken connects to it, which asks the holder to raise its window.
#include "platform/instance.h"
#include "platform/sdl/sdl_internal.h"
#include "platform/window.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace plat {
namespace {

int lockSocket = -1;
constexpr int ActivateTimeoutMs = 200;

socklen_t MakeAddress(const char* name, sockaddr_un& addr) {
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    size_t n = std::strlen(name);
    size_t room = sizeof addr.sun_path - 1; // byte 0 marks the abstract namespace
    if (n > room)
        n = room;
    std::memcpy(addr.sun_path + 1, name, n);
    return socklen_t(offsetof(sockaddr_un, sun_path) + 1 + n);
}

} // namespace

bool AcquireInstanceLock(const char* name) {
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return true; // no sockets: nothing can tell another instance apart, so run
    sockaddr_un addr;
    socklen_t len = MakeAddress(name, addr);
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
    socklen_t len = MakeAddress(name, addr);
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

namespace sdl {
void PollInstanceRequests() {
    if (lockSocket < 0)
        return;
    for (;;) {
        int fd = accept4(lockSocket, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            return;
        close(fd);
        RaiseMainWindow();
    }
}
} // namespace sdl

} // namespace plat
