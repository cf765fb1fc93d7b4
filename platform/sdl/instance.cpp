// The single-instance lock is a listening socket in the abstract Unix namespace, named by the
// lock name. The system frees it when the holder exits, however it exits. A second start that
// finds the name taken connects to it, which asks the holder to raise its window.
#include "platform/instance.h"
#include "platform/sdl/sdl_internal.h"
#include "platform/window.h"

#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace plat {
namespace {

int lockSocket = -1;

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

void ActivateLockHolder(const char* name) {
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return;
    sockaddr_un addr;
    socklen_t len = MakeAddress(name, addr);
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), len) == 0) {
        char request = 'A';
        (void)!write(fd, &request, 1);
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
