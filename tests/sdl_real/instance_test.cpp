// The single-instance lock on the real backend: one per user and X display; a second start
// against a holder that is stopped (and so never accepts) gives up at once and ends with status 0;
// the holder answers only its own user. These run with no display (DISPLAY is unset), whose lock
// no copy of the game on a display holds.
#include "engine/system.h"
#include "platform/instance.h"
#include "platform/sdl/sdl_internal.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <future>
#include <grp.h>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

constexpr const char* Caption = "VORNA SKARDEN SF SHOOTING VERSION2";
constexpr const char* LockName = "VORNA SKARDEN SF SHOOTING VERSION2:QeMutex";

// A child process that takes the game's lock and is then stopped with SIGSTOP.
class StoppedHolder {
  public:
    StoppedHolder() {
        int ready[2];
        if (pipe2(ready, O_CLOEXEC) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            close(ready[0]);
            char held = plat::AcquireInstanceLock(LockName) ? 'y' : 'n';
            (void)!write(ready[1], &held, 1);
            for (;;)
                pause();
        }
        close(ready[1]);
        char held = 'n';
        held_ = pid_ > 0 && read(ready[0], &held, 1) == 1 && held == 'y';
        close(ready[0]);
        int status = 0;
        stopped_ = held_ && kill(pid_, SIGSTOP) == 0 && waitpid(pid_, &status, WUNTRACED) == pid_ &&
                   WIFSTOPPED(status);
    }
    ~StoppedHolder() {
        Kill();
        plat::ReleaseInstanceLock(); // taken by a start made after the holder was killed
    }
    StoppedHolder(const StoppedHolder&) = delete;
    StoppedHolder& operator=(const StoppedHolder&) = delete;

    bool Ready() const { return held_ && stopped_; }
    // Ends the holder; a start that waits on it is then let go.
    void Kill() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }

  private:
    pid_t pid_ = -1;
    bool held_ = false;
    bool stopped_ = false;
};

// Runs f on a thread; after a generous bound the holder is killed so that a start that waits on
// it fails the test instead of hanging it.
template <class F> bool FinishesWithoutTheHolder(StoppedHolder& holder, F f) {
    std::packaged_task<void()> task(f);
    std::future<void> done = task.get_future();
    std::thread t(std::move(task));
    bool finished = done.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    if (!finished)
        holder.Kill();
    t.join();
    return finished;
}

// One case: the lock is the game's own, so two holders cannot run side by side.
TEST(RealInstanceLock, ASecondStartAgainstAStoppedHolderEndsAtOnceWithStatusZero) {
    StoppedHolder holder;
    ASSERT_TRUE(holder.Ready()) << "another copy without a display holds the lock";

    // Enough starts to fill the holder's listen backlog, and then some: each one must end with 0
    // (another instance runs) and none may wait for the holder.
    std::vector<int> results;
    double slowest = 0;
    bool finished = FinishesWithoutTheHolder(holder, [&] {
        for (int i = 0; i < 12; ++i) {
            auto start = std::chrono::steady_clock::now();
            results.push_back(qeSystem::CheckSingleInstance(Caption));
            std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            slowest = std::max(slowest, took.count());
        }
    });
    ASSERT_TRUE(finished) << "a second start waited on the stopped holder";
    EXPECT_EQ(results, std::vector<int>(12, 0));
    EXPECT_LT(slowest, 1.0) << "seconds for one second start";

    // The program itself, started against the holder that takes no more.
    std::string program = SKARDEN_DATA_DIR "skarden-360x600";
    char* argv[] = {program.data(), nullptr};
    pid_t pid = -1;
    ASSERT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ), 0);
    int status = 0;
    pid_t ended = 0;
    for (int waited = 0; waited < 2000 && ended == 0; ++waited) { // 20 s for start-up and all
        ended = waitpid(pid, &status, WNOHANG);
        if (ended == 0)
            usleep(10000);
    }
    if (ended == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        FAIL() << "the second start did not end";
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// The user the tests run as when they are root: another user than the holder's.
constexpr uid_t OtherUser = 65534;

// Sets DISPLAY (unsets it for null) until the end of the scope; the tests run without one.
class DisplayVariable {
  public:
    explicit DisplayVariable(const char* display) { Set(display); }
    ~DisplayVariable() { unsetenv("DISPLAY"); }
    DisplayVariable(const DisplayVariable&) = delete;
    DisplayVariable& operator=(const DisplayVariable&) = delete;
    static void Set(const char* display) {
        if (display)
            setenv("DISPLAY", display, 1);
        else
            unsetenv("DISPLAY");
    }
};

// A lock name of this test process's own, so that tests run side by side do not meet.
std::string OwnLockName(const char* what) {
    return std::string("instance test ") + what + " " + std::to_string(getpid());
}

// Runs f in a child process with that DISPLAY, as that user (when not this process's own); the
// child's exit status, or -1 when it could not run.
template <class F> int InChild(const char* display, uid_t user, F f) {
    pid_t pid = fork();
    if (pid == 0) {
        DisplayVariable::Set(display);
        if (user != geteuid() && (setgroups(0, nullptr) != 0 || setgid(user) != 0 || setuid(user) != 0))
            _exit(100);
        _exit(f());
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// The lock's name in the abstract namespace: one per user and desktop, whichever way the display
// is written; always within the namespace's room, and a name too long for it is hashed, not cut
// (two names that differ only past the room still differ).
TEST(RealInstanceLock, ItsNameIsOnePerUserAndDisplay) {
    const char* name = "VORNA SKARDEN SF SHOOTING VERSION2:QeMutex";
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    const Case cases[] = {
        {":0", ":0", true},
        {":0", ":0.0", true},
        {":0", ":0.1", true},
        {":0", "unix:0", true},
        {":0", "unix:0.0", true},
        {":0", "unix/:0", true},
        {":0", ":00", true},
        {"hosta:3", "HostA:3.1", true},
        {"hosta:3", "tcp/hosta:3.0", true},
        {"localhost:10.0", "localhost:10", true},
        {nullptr, "", true},
        {":0", ":1", false},
        {":1", ":10", false},
        {":1.0", ":10", false},
        {":0", "localhost:0", false}, // where ssh forwards a display to: another server
        {"hosta:0", "hostb:0", false},
        {"hosta:0", ":0", false},
        {":0", nullptr, false},
    };
    const uid_t user = 1000;
    for (const Case& c : cases) {
        const std::string a = plat::sdl::InstanceLockAddress(name, user, c.a);
        const std::string b = plat::sdl::InstanceLockAddress(name, user, c.b);
        EXPECT_EQ(a == b, c.same) << (c.a ? c.a : "(none)") << " and " << (c.b ? c.b : "(none)") << ": " << a
                                  << " | " << b;
    }
    EXPECT_NE(plat::sdl::InstanceLockAddress(name, 1000, ":0"),
              plat::sdl::InstanceLockAddress(name, 1001, ":0"));
    EXPECT_NE(plat::sdl::InstanceLockAddress(name, 1, ":0"), plat::sdl::InstanceLockAddress(name, 10, ":0"));

    const size_t room = sizeof(sockaddr_un{}.sun_path) - 1;
    const std::string longName(300, 'x');
    const std::string a = plat::sdl::InstanceLockAddress((longName + "a").c_str(), user, ":0");
    const std::string b = plat::sdl::InstanceLockAddress((longName + "b").c_str(), user, ":0");
    const std::string c =
        plat::sdl::InstanceLockAddress(longName.c_str(), user, "averyveryverylonghostname:0");
    const std::string d =
        plat::sdl::InstanceLockAddress(longName.c_str(), user, "averyveryverylonghostname:1");
    for (const std::string* n : {&a, &b, &c, &d})
        EXPECT_LE(n->size(), room) << *n;
    EXPECT_NE(a, b);
    EXPECT_NE(c, d);
    EXPECT_EQ(a, plat::sdl::InstanceLockAddress((longName + "a").c_str(), user, ":0.0"));
    EXPECT_LE(plat::sdl::InstanceLockAddress(name, user, ":0").size(), room);
}

// Through the lock itself: while a copy holds it on a display, a start on the same display (as the
// player writes it) finds it taken; one on another display, or by another user, takes its own.
TEST(RealInstanceLock, ACopyOnAnotherDisplayOrOfAnotherUserTakesItsOwnLock) {
    const std::string name = OwnLockName("displays");
    DisplayVariable display(":7");
    ASSERT_TRUE(plat::AcquireInstanceLock(name.c_str()));
    const auto acquires = [&] { return plat::AcquireInstanceLock(name.c_str()) ? 0 : 1; };
    struct Case {
        const char* display;
        bool taken;
    };
    const Case cases[] = {
        {":7", true},  {":7.0", true}, {":7.1", true},         {"unix:7", true}, {"unix:7.0", true},
        {":8", false}, {":70", false}, {"otherhost:7", false}, {nullptr, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InChild(c.display, geteuid(), acquires), c.taken ? 1 : 0)
            << "DISPLAY " << (c.display ? c.display : "not set");
    }
    if (geteuid() == 0) { // only root can start a process as another user
        EXPECT_EQ(InChild(":7", OtherUser, acquires), 0) << "another user on the same display";
    }
    plat::ReleaseInstanceLock();
}

// The abstract namespace is open to every user: the holder answers a second start of its own user,
// and drops a request that another user makes to its name.
TEST(RealInstanceLock, TheHolderAnswersOnlyItsOwnUser) {
    const std::string name = OwnLockName("users");
    DisplayVariable display(":7");
    ASSERT_TRUE(plat::AcquireInstanceLock(name.c_str()));
    EXPECT_FALSE(plat::sdl::TakeInstanceRequests());

    EXPECT_EQ(InChild(":7.0", geteuid(),
                      [&] {
                          plat::ActivateLockHolder(name.c_str());
                          return 0;
                      }),
              0);
    EXPECT_TRUE(plat::sdl::TakeInstanceRequests()) << "a second start of the same user";
    EXPECT_FALSE(plat::sdl::TakeInstanceRequests()) << "taken once";

    if (geteuid() == 0) {
        // Another user (only root can start one) asks at the holder's own name.
        const std::string address = plat::sdl::InstanceLockAddress(name.c_str(), geteuid(), ":7");
        const int asked = InChild(":7", OtherUser, [&] {
            int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_un addr{};
            addr.sun_family = AF_UNIX;
            std::memcpy(addr.sun_path + 1, address.data(), address.size());
            const auto len = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + address.size());
            if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&addr), len) != 0)
                return 1;
            char request = 'A';
            return send(fd, &request, 1, MSG_NOSIGNAL) == 1 ? 0 : 1;
        });
        EXPECT_EQ(asked, 0) << "another user could not reach the name";
        EXPECT_FALSE(plat::sdl::TakeInstanceRequests()) << "another user's request was answered";
    }
    plat::ReleaseInstanceLock();
}

} // namespace
