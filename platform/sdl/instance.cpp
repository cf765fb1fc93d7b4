// The single-instance lock is a file held with flock in a folder of the user's own, with a
// listening socket beside it: a second start that finds the file held connects to the socket,
// which asks the holder to raise its window.
//
// The folder is the user's runtime folder (XDG_RUNTIME_DIR), trusted only when it is a real folder
// of this user's own that no one else may enter, so another user can neither hold the lock nor
// learn of a start. Where no runtime folder is set, a folder of the user's own in the temporary
// folder stands in, made by the first start and trusted on the same terms (another user may have
// made it first). A lock that cannot be trusted is not taken: the game plays and says why.
//
// Files, unlike names in the abstract socket namespace, are the same for copies started in other
// network namespaces (sandboxes). The kernel drops the flock however its holder ends, so a copy
// killed without cleaning up blocks no start: the next one takes the file and replaces the socket.
//
// The lock is one per player's desktop: the files are named for the lock name the engine gives and
// the X display, and the folder is the user's, so that a player on another display, or another
// user, plays while a copy runs here.
#include "platform/instance.h"
#include "platform/sdl/say.h"
#include "platform/sdl/sdl_internal.h"
#include "platform/window.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace plat {
namespace {

// What the holder keeps: the folder (to remove the socket at the end), the held file, and the
// listening socket with its name in the folder.
int folderFd = -1;
int lockFd = -1;
int lockSocket = -1;
std::string socketName;

// Room for the requests of second starts made while the holder does not pump (it loads, or is
// stopped): each of them has asked it to the front.
constexpr int Backlog = 16;
// Requests taken by one pump: a process that connects in a loop must not hold the game.
constexpr int RequestsPerPump = 8;
// How long a second start tries to reach a holder that does not answer at once: the holder may be
// between taking the file and listening, or may just have ended. A stopped holder gets no longer.
constexpr auto AnswerWait = std::chrono::seconds(1);
constexpr useconds_t RetryStepUs = 10000;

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

std::string ErrorText(int error) {
    return std::strerror(error);
}

void Close(int& fd) {
    if (fd >= 0) {
        close(fd);
        fd = -1;
    }
}

InstanceLock WithoutLock(const std::string& why) {
    sdl::Say("playing without the single-instance lock: " + why);
    return InstanceLock::Unavailable;
}

// Opens path when it is a real folder (not a symbolic link) of this user's own, closed to
// everyone else; else -1, and why in problem. The checks are made on the folder opened, so that
// the folder used is the one checked.
int OpenOwnFolder(const std::string& path, std::string& problem) {
    const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat st {};
    if (fd < 0) {
        const int error = errno;
        if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
            problem = path + " is a symbolic link";
        else if (error == ENOTDIR)
            problem = path + " is not a folder";
        else
            problem = path + ": " + ErrorText(error);
        return -1;
    }
    if (fstat(fd, &st) != 0) {
        problem = path + ": " + ErrorText(errno);
    } else if (st.st_uid != geteuid()) {
        problem = path + " belongs to another user";
    } else if ((st.st_mode & 077) != 0) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", unsigned(st.st_mode & 07777));
        problem = path + " is open to other users (mode " + mode + ")";
    } else {
        return fd;
    }
    close(fd);
    return -1;
}

// Opens the folder of this user's locks; -1, and why in problem, when there is none to trust.
int OpenLockFolder(std::string& path, std::string& problem) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    path = sdl::InstanceLockFolder(geteuid(), runtime, std::getenv("TMPDIR"));
    if (runtime && *runtime) {
        if (*runtime != '/') {
            problem = "XDG_RUNTIME_DIR (" + path + ") is not an absolute path";
            return -1;
        }
        const int fd = OpenOwnFolder(path, problem);
        if (fd < 0)
            problem = "XDG_RUNTIME_DIR: " + problem;
        return fd;
    }
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        problem = "cannot make " + path + ": " + ErrorText(errno);
        return -1;
    }
    return OpenOwnFolder(path, problem);
}

// The address of the socket named name in the folder: its path where that fits in an address, else
// (a long runtime folder) the same file reached through the folder's descriptor. False when even
// that does not fit.
bool SocketAddress(int folder, const std::string& folderPath, const std::string& name, sockaddr_un& addr,
                   std::string& path) {
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    path = folderPath + "/" + name;
    if (path.size() >= sizeof addr.sun_path)
        path = "/proc/self/fd/" + std::to_string(folder) + "/" + name;
    if (path.size() >= sizeof addr.sun_path)
        return false;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// Holds the lock (the file is taken) and listens for second starts.
void Hold(int folder, const std::string& folderPath, int lock, const std::string& name) {
    folderFd = folder;
    lockFd = lock;
    socketName = name;
    // A socket a copy left when it ended without cleaning up: no copy listens there any more, since
    // this one holds the file.
    unlinkat(folder, name.c_str(), 0);
    sockaddr_un addr;
    std::string path;
    if (!SocketAddress(folder, folderPath, name, addr, path)) {
        sdl::Say("a second start cannot bring this copy to the front: the path of " + folderPath + "/" +
                 name + " is too long");
        return;
    }
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        listen(fd, Backlog) != 0) {
        sdl::Say("a second start cannot bring this copy to the front: cannot listen at " + path + ": " +
                 ErrorText(errno));
        if (fd >= 0)
            close(fd);
        return;
    }
    lockSocket = fd;
}

enum class Asked { Yes, NoAnswer, Stranger };

// Asks the holder to come to the front: Yes once the request is with a holder of this user.
// Never waits: a holder that is stopped or hung does not accept, and once its listen backlog is
// full a blocking connect would wait for it for ever. Else why in problem.
Asked AskHolder(int folder, const std::string& folderPath, const std::string& name, std::string& problem) {
    sockaddr_un addr;
    std::string path;
    if (!SocketAddress(folder, folderPath, name, addr, path)) {
        problem = "the path of its socket is too long";
        return Asked::NoAnswer;
    }
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        problem = "no socket: " + ErrorText(errno);
        return Asked::NoAnswer;
    }
    Asked asked = Asked::Yes;
    ucred peer{};
    socklen_t size = sizeof peer;
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        problem = path + ": " + ErrorText(errno);
        asked = Asked::NoAnswer;
    } else if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || size != sizeof peer ||
               peer.uid != geteuid()) {
        problem = path + " is another user's";
        asked = Asked::Stranger;
    } else {
        char request = 'A';
        (void)!send(fd, &request, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
    }
    close(fd);
    return asked;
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

std::string InstanceLockFolder(uid_t user, const char* runtimeDir, const char* tmpDir) {
    if (runtimeDir && *runtimeDir)
        return runtimeDir;
    const std::string tmp = tmpDir && *tmpDir == '/' ? tmpDir : "/tmp";
    return tmp + "/skarden-locks-" + std::to_string(user);
}

// A hash keeps the name short (an address has room for 107 bytes of path) and free of slashes,
// whatever the lock name and the display hold.
std::string InstanceLockFile(const char* name, const char* display) {
    char file[32];
    std::snprintf(file, sizeof file, "skarden-%016" PRIx64,
                  Fnv1a64(std::string(name) + '\n' + DesktopDisplay(display)));
    return file;
}

InstanceRequests TakeInstanceRequests() {
    InstanceRequests requests;
    for (; requests.taken < RequestsPerPump && lockSocket >= 0; ++requests.taken) {
        const int fd = accept4(lockSocket, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            break;
        ucred peer{};
        socklen_t size = sizeof peer;
        if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof peer &&
            peer.uid == geteuid())
            requests.fromUser = true;
        close(fd);
    }
    return requests;
}

void PollInstanceRequests() {
    if (TakeInstanceRequests().fromUser)
        RaiseMainWindow();
}

} // namespace sdl

InstanceLock TakeInstanceLock(const char* name) {
    std::string folderPath;
    std::string problem;
    const int folder = OpenLockFolder(folderPath, problem);
    if (folder < 0)
        return WithoutLock(problem);
    const std::string file = sdl::InstanceLockFile(name, std::getenv("DISPLAY"));
    const int lock =
        openat(folder, (file + ".lock").c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (lock < 0) {
        problem = folderPath + "/" + file + ".lock: " + ErrorText(errno);
        close(folder);
        return WithoutLock(problem);
    }
    const std::string socketFile = file + ".socket";
    const auto deadline = std::chrono::steady_clock::now() + AnswerWait;
    for (;;) {
        if (flock(lock, LOCK_EX | LOCK_NB) == 0) {
            Hold(folder, folderPath, lock, socketFile);
            return InstanceLock::Held;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            problem = folderPath + "/" + file + ".lock: " + ErrorText(errno);
            break;
        }
        const Asked asked = AskHolder(folder, folderPath, socketFile, problem);
        if (asked == Asked::Yes) {
            close(lock);
            close(folder);
            return InstanceLock::HandedOver;
        }
        if (asked == Asked::Stranger)
            break;
        if (std::chrono::steady_clock::now() >= deadline) {
            problem = "a copy on this display holds it but does not answer (" + problem + ")";
            break;
        }
        usleep(RetryStepUs);
    }
    close(lock);
    close(folder);
    return WithoutLock(problem);
}

void ReleaseInstanceLock() {
    if (lockSocket >= 0) {
        unlinkat(folderFd, socketName.c_str(), 0); // before the file is let go: no other copy uses it
        Close(lockSocket);
    }
    Close(lockFd);
    Close(folderFd);
}

} // namespace plat
