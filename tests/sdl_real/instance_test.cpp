// The single-instance lock on the real backend: one per user and X display, kept in a folder of
// the user's own. Only the user's own copies hold or answer it, whatever another user puts in the
// way; copies in other network namespaces meet at it; a holder that was killed blocks no start and
// a stopped one holds a start up for a moment only; a start that cannot have the lock plays and
// says why; one pump takes a few requests only. Every test has a runtime folder of its own, so
// that it meets neither a player's copy nor another test's. They run with no display (DISPLAY
// unset) unless they set one.
#include "engine/system.h"
#include "platform/instance.h"
#include "platform/sdl/sdl_internal.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <future>
#include <grp.h>
#include <sched.h>
#include <spawn.h>
#include <string>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using plat::InstanceLock;
namespace fs = std::filesystem;

constexpr const char* Caption = "VORNA SKARDEN SF SHOOTING VERSION2";
constexpr const char* LockName = "VORNA SKARDEN SF SHOOTING VERSION2:QeMutex";
// The user the tests start other processes as when they run as root.
constexpr uid_t OtherUser = 65534;
// How the line starts that a start which cannot have the lock says.
const std::string WithoutLock =
    std::string(program_invocation_short_name) + ": playing without the single-instance lock: ";

bool Root() {
    return geteuid() == 0;
}

// Makes path a folder of that user's that no one else may enter, as a runtime folder is.
std::string PrivateFolder(const fs::path& path, uid_t owner = geteuid()) {
    fs::create_directories(path);
    if (chmod(path.c_str(), 0700) != 0 || (owner != geteuid() && chown(path.c_str(), owner, owner) != 0))
        ADD_FAILURE() << "could not make " << path << " private";
    return path.string();
}

// What a start came to, and what it said on standard error.
struct Start {
    int lock = -1; // an InstanceLock, or -1 when the start did not run
    std::string said;
};

int Code(InstanceLock lock) {
    return int(lock);
}

Start TakeLock() {
    testing::internal::CaptureStderr();
    const InstanceLock lock = plat::TakeInstanceLock(LockName);
    return {Code(lock), testing::internal::GetCapturedStderr()};
}

// In a child process: goes on as that user (when not this process's own already).
bool BecomeUser(uid_t user) {
    return user == geteuid() || (setgroups(0, nullptr) == 0 && setgid(user) == 0 && setuid(user) == 0);
}

// Runs f in a child process, as that user when it is not this process's own; f's result (below
// 100) and what the child said on standard error. A lock is -1 when the child could not run.
template <class F> Start InChild(uid_t user, F f) {
    int said[2];
    if (pipe2(said, O_CLOEXEC) != 0)
        return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(said[1], STDERR_FILENO);
        if (!BecomeUser(user))
            _exit(100);
        _exit(f());
    }
    close(said[1]);
    Start start;
    char buffer[512];
    for (ssize_t n; (n = read(said[0], buffer, sizeof buffer)) > 0;)
        start.said.append(buffer, size_t(n));
    close(said[0]);
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) < 100)
        start.lock = WEXITSTATUS(status);
    return start;
}

// Another start of the game (a child process) with that DISPLAY (null: none), as that user.
Start StartElsewhere(const char* display, uid_t user = geteuid()) {
    return InChild(user, [=] {
        if (display)
            setenv("DISPLAY", display, 1);
        else
            unsetenv("DISPLAY");
        return Code(plat::TakeInstanceLock(LockName));
    });
}

sockaddr_un AddressOf(const std::string& path) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
    return addr;
}

// Runs f on a thread; when it has not finished after a generous bound, unblock is called (which
// ends what f may wait on) so that the test fails instead of hanging.
template <class F, class U> bool FinishesWithinBound(F f, U unblock) {
    std::packaged_task<void()> task(f);
    std::future<void> done = task.get_future();
    std::thread t(std::move(task));
    const bool finished = done.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    if (!finished)
        unblock();
    t.join();
    return finished;
}

// Ends a child process as SIGKILL does (with no clean-up) at the end of the scope, or before.
class Reaper {
  public:
    explicit Reaper(pid_t pid = -1) : pid_(pid) {}
    ~Reaper() { Kill(); }
    Reaper(const Reaper&) = delete;
    Reaper& operator=(const Reaper&) = delete;
    void Kill() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }
    void Set(pid_t pid) { pid_ = pid; }
    pid_t Pid() const { return pid_; }

  private:
    pid_t pid_;
};

// A child process that does what f does (true when it could), as that user when it is not this
// process's own, and stays with what it opened until it is stopped or killed.
class StayingChild {
  public:
    template <class F> StayingChild(uid_t user, F f) {
        int ready[2];
        if (pipe2(ready, O_CLOEXEC) != 0)
            return;
        const pid_t pid = fork();
        child_.Set(pid);
        if (pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            close(ready[0]);
            const char done = BecomeUser(user) && f() ? 'y' : 'n';
            (void)!write(ready[1], &done, 1);
            for (;;)
                pause();
        }
        close(ready[1]);
        char done = 'n';
        done_ = pid > 0 && read(ready[0], &done, 1) == 1 && done == 'y';
        close(ready[0]);
    }

    bool Done() const { return done_; }
    bool Stop() {
        const pid_t pid = child_.Pid();
        int status = 0;
        return kill(pid, SIGSTOP) == 0 && waitpid(pid, &status, WUNTRACED) == pid && WIFSTOPPED(status);
    }
    // Ends it with no clean-up: what waits on it is then let go.
    void Kill() { child_.Kill(); }

  private:
    Reaper child_;
    bool done_ = false;
};

// A copy of the game (a child process) of this user that holds the lock.
class Holder : public StayingChild {
  public:
    Holder()
        : StayingChild(geteuid(), [] { return plat::TakeInstanceLock(LockName) == InstanceLock::Held; }) {}
    bool Held() const { return Done(); }
};

// The real program (SDL's dummy video driver, no sound), with the test's environment.
class Program {
  public:
    Program() {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
            if (std::strncmp(*e, "SDL_AUDIODRIVER=", 16) != 0)
                env.emplace_back(*e);
        env.emplace_back("SDL_AUDIODRIVER=dummy");
        std::vector<char*> envp;
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string program = SKARDEN_DATA_DIR "skarden-360x600";
        char* argv[] = {program.data(), nullptr};
        if (posix_spawn(&pid_, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0)
            pid_ = -1;
    }
    ~Program() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    bool Started() const { return pid_ > 0; }
    // Waits (generously: it may be loading) until it has ended or until done() holds; its exit
    // status once it has ended, else -1.
    template <class F> int EndedOr(F done) {
        for (int waited = 0; waited < 6000; ++waited) { // 60 s
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            if (done())
                return -1;
            usleep(10000);
        }
        return -1;
    }

  private:
    pid_t pid_ = -1;
};

class InstanceLockTest : public testing::Test {
  protected:
    void SetUp() override {
        if (const char* tmp = std::getenv("TMPDIR"))
            tmpDir_ = tmp;
        runtime_ = PrivateFolder(dir_.Path() / "runtime");
        setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
        unsetenv("DISPLAY");
    }
    void TearDown() override {
        plat::ReleaseInstanceLock();
        instanceMutex = 0;
        unsetenv("XDG_RUNTIME_DIR");
        unsetenv("DISPLAY");
        if (tmpDir_.empty())
            unsetenv("TMPDIR");
        else
            setenv("TMPDIR", tmpDir_.c_str(), 1);
    }
    // The socket of the lock with no display, through which second starts ask the holder.
    std::string SocketPath() const {
        return runtime_ + "/" + plat::sdl::InstanceLockFile(LockName, nullptr) + ".socket";
    }
    // Lets other users through the test's folder to folders of their own in it.
    void OpenTheWay() { chmod(dir_.Path().c_str(), 0755); }

    TempDir dir_;
    std::string runtime_;
    std::string tmpDir_;
};

// The lock's files: one per display, whichever way the display is written; short, whatever the
// lock name and the display (a hash, so two names alike up to any length still differ). The
// folder is the user's.
TEST(InstanceLockNames, OnePerUserAndDisplay) {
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
        {"none", nullptr, false},
    };
    for (const Case& c : cases) {
        const std::string a = plat::sdl::InstanceLockFile(LockName, c.a);
        const std::string b = plat::sdl::InstanceLockFile(LockName, c.b);
        EXPECT_EQ(a == b, c.same) << (c.a ? c.a : "(none)") << " and " << (c.b ? c.b : "(none)") << ": " << a
                                  << " | " << b;
    }
    const std::string longName(300, 'x');
    const std::string files[] = {
        plat::sdl::InstanceLockFile((longName + "a").c_str(), ":0"),
        plat::sdl::InstanceLockFile((longName + "b").c_str(), ":0"),
        plat::sdl::InstanceLockFile(longName.c_str(), (longName + ":0").c_str()),
        plat::sdl::InstanceLockFile(longName.c_str(), (longName + ":1").c_str()),
        plat::sdl::InstanceLockFile(LockName, "/tmp/launch/org.x:0"),
    };
    for (const std::string& f : files)
        EXPECT_TRUE(f.size() <= 32 && f.find('/') == std::string::npos) << f;
    EXPECT_NE(files[0], files[1]);
    EXPECT_NE(files[2], files[3]);
    EXPECT_NE(plat::sdl::InstanceLockFile("a", ":0"), plat::sdl::InstanceLockFile("b", ":0"));

    using plat::sdl::InstanceLockFolder;
    EXPECT_EQ(InstanceLockFolder(1000, "/run/user/1000", "/var/tmp"), "/run/user/1000");
    EXPECT_EQ(InstanceLockFolder(1000, nullptr, "/var/tmp"), "/var/tmp/skarden-locks-1000");
    EXPECT_EQ(InstanceLockFolder(1000, "", nullptr), "/tmp/skarden-locks-1000");
    EXPECT_EQ(InstanceLockFolder(1000, nullptr, "relative"), "/tmp/skarden-locks-1000");
    EXPECT_NE(InstanceLockFolder(1, nullptr, nullptr), InstanceLockFolder(10, nullptr, nullptr));
}

// While a copy holds the lock on a display, a start on the same display (as the player writes it)
// hands over to it; one on another display takes its own lock. Another user never hands over:
// with a runtime folder of its own it takes its own lock, and with this user's it plays without.
TEST_F(InstanceLockTest, ACopyOnAnotherDisplayOrOfAnotherUserTakesItsOwnLock) {
    setenv("DISPLAY", ":7", 1);
    ASSERT_EQ(TakeLock().lock, Code(InstanceLock::Held));
    struct Case {
        const char* display;
        InstanceLock lock;
    };
    const Case cases[] = {
        {":7", InstanceLock::HandedOver},
        {":7.0", InstanceLock::HandedOver},
        {":7.1", InstanceLock::HandedOver},
        {"unix:7", InstanceLock::HandedOver},
        {"unix:7.0", InstanceLock::HandedOver},
        {":8", InstanceLock::Held},
        {":70", InstanceLock::Held},
        {"otherhost:7", InstanceLock::Held},
        {nullptr, InstanceLock::Held},
    };
    for (const Case& c : cases) {
        const Start start = StartElsewhere(c.display);
        EXPECT_EQ(start.lock, Code(c.lock)) << "DISPLAY " << (c.display ? c.display : "not set");
        EXPECT_EQ(start.said, "") << "DISPLAY " << (c.display ? c.display : "not set");
    }
    if (!Root())
        GTEST_SKIP() << "only root can start a process as another user";
    OpenTheWay();
    const Start inOurFolder = StartElsewhere(":7", OtherUser);
    EXPECT_EQ(inOurFolder.lock, Code(InstanceLock::Unavailable))
        << "another user in this user's runtime folder";
    EXPECT_EQ(inOurFolder.said.rfind(WithoutLock, 0), 0u) << inOurFolder.said;
    setenv("XDG_RUNTIME_DIR", PrivateFolder(dir_.Path() / "other", OtherUser).c_str(), 1);
    EXPECT_EQ(StartElsewhere(":7", OtherUser).lock, Code(InstanceLock::Held))
        << "another user, its own folder";
}

// The holder answers a second start of its own user, once; and even where its folder were open
// to everyone, it drops what another user asks at its socket.
TEST_F(InstanceLockTest, TheHolderAnswersOnlyItsOwnUser) {
    ASSERT_EQ(TakeLock().lock, Code(InstanceLock::Held));
    EXPECT_FALSE(plat::sdl::TakeInstanceRequests().fromUser);
    EXPECT_EQ(StartElsewhere(nullptr).lock, Code(InstanceLock::HandedOver));
    EXPECT_TRUE(plat::sdl::TakeInstanceRequests().fromUser) << "a second start of the same user";
    EXPECT_FALSE(plat::sdl::TakeInstanceRequests().fromUser) << "taken once";

    if (!Root())
        GTEST_SKIP() << "only root can start a process as another user";
    OpenTheWay();
    chmod(runtime_.c_str(), 0711);
    chmod(SocketPath().c_str(), 0666);
    const std::string socketPath = SocketPath();
    const Start asked = InChild(OtherUser, [&] {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_un addr = AddressOf(socketPath);
        if (fd < 0 || connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0)
            return 1;
        char request = 'A';
        return send(fd, &request, 1, MSG_NOSIGNAL) == 1 ? 0 : 1;
    });
    chmod(runtime_.c_str(), 0700);
    ASSERT_EQ(asked.lock, 0) << "another user could not reach the socket";
    EXPECT_FALSE(plat::sdl::TakeInstanceRequests().fromUser) << "another user's request was answered";

    // The other way round: a start does not take a listener of another user's, left in the folder
    // while it was open, for a copy of its own.
    plat::ReleaseInstanceLock();
    const std::string lockPath = runtime_ + "/" + plat::sdl::InstanceLockFile(LockName, nullptr) + ".lock";
    chmod(lockPath.c_str(), 0666);
    chmod(runtime_.c_str(), 0777);
    StayingChild other(OtherUser, [&] {
        const int lock = open(lockPath.c_str(), O_RDWR | O_CLOEXEC);
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        const sockaddr_un addr = AddressOf(socketPath);
        return lock >= 0 && flock(lock, LOCK_EX | LOCK_NB) == 0 && fd >= 0 &&
               bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0 && listen(fd, 4) == 0;
    });
    chmod(runtime_.c_str(), 0700);
    ASSERT_TRUE(other.Done()) << "another user could not listen in the folder";
    const Start start = TakeLock();
    EXPECT_EQ(start.lock, Code(InstanceLock::Unavailable));
    EXPECT_NE(start.said.find(socketPath + " is another user's"), std::string::npos) << start.said;
}

// Another user who gets in first, binding the name in the abstract socket namespace that the lock
// was once kept under and making the folder of this user's locks in the temporary folder, stops
// no start: the game (the real program) takes its lock in its runtime folder; and where it has
// none, it plays without the lock and says why, whatever the squatter made there.
TEST_F(InstanceLockTest, AnotherUserGettingInFirstStopsNoStart) {
    if (!Root())
        GTEST_SKIP() << "only root can start a process as another user";
    OpenTheWay();
    const fs::path sharedTmp = dir_.Path() / "tmp";
    fs::create_directory(sharedTmp);
    chmod(sharedTmp.c_str(), 01777); // as /tmp is
    const std::string ourFolder = plat::sdl::InstanceLockFolder(geteuid(), nullptr, sharedTmp.c_str());
    const std::string abstractName =
        std::string(LockName) + " user " + std::to_string(geteuid()) + " display none";

    // A run of this test elsewhere on the machine may have the abstract name already: taken by
    // another all the same.
    StayingChild squatter(OtherUser, [&] {
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::memcpy(addr.sun_path + 1, abstractName.data(), abstractName.size());
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + abstractName.size());
        return fd >= 0 &&
               ((bind(fd, reinterpret_cast<sockaddr*>(&addr), length) == 0 && listen(fd, 4) == 0) ||
                errno == EADDRINUSE) &&
               mkdir(ourFolder.c_str(), 0700) == 0;
    });
    ASSERT_TRUE(squatter.Done()) << "the other user could not get in first";

    {
        Program game;
        ASSERT_TRUE(game.Started());
        const int status = game.EndedOr([&] { return fs::exists(SocketPath()); });
        EXPECT_EQ(status, -1) << "the game ended at once, with that status";
        EXPECT_EQ(TakeLock().lock, Code(InstanceLock::HandedOver)) << "the game does not hold its lock";
    }

    unsetenv("XDG_RUNTIME_DIR");
    setenv("TMPDIR", sharedTmp.c_str(), 1);
    const Start start = TakeLock();
    EXPECT_EQ(start.lock, Code(InstanceLock::Unavailable));
    EXPECT_EQ(start.said, WithoutLock + ourFolder + " belongs to another user\n");
    squatter.Kill();

    // What else another user may leave where the folder goes, made as that user.
    struct Squat {
        const char* what;
        const char* command; // a shell command, run as the other user, with F the folder's path
        const char* said;    // what the start says after the path
    };
    const std::string own = PrivateFolder(dir_.Path() / "own");
    const std::string theirs = PrivateFolder(dir_.Path() / "theirs", OtherUser);
    const Squat squats[] = {
        {"a folder open to all", "mkdir -m 777 \"$F\"", " belongs to another user"},
        {"a link to a folder of theirs", "ln -s \"$THEIRS\" \"$F\"", " is a symbolic link"},
        {"a link to this user's own folder", "ln -s \"$OWN\" \"$F\"", " is a symbolic link"},
        {"a file", "touch \"$F\"", " is not a folder"},
    };
    for (const Squat& s : squats) {
        fs::remove_all(ourFolder);
        const Start made = InChild(OtherUser, [&] {
            setenv("F", ourFolder.c_str(), 1);
            setenv("OWN", own.c_str(), 1);
            setenv("THEIRS", theirs.c_str(), 1);
            return std::system(s.command) == 0 ? 0 : 1;
        });
        ASSERT_EQ(made.lock, 0) << s.what << ": " << made.said;
        const Start squatted = TakeLock();
        EXPECT_EQ(squatted.lock, Code(InstanceLock::Unavailable)) << s.what;
        EXPECT_EQ(squatted.said, WithoutLock + ourFolder + s.said + "\n") << s.what;
        plat::ReleaseInstanceLock();
    }
}

// A runtime folder is used only when it is a real folder of this user's own that no one else may
// enter; where it is not, the start plays without the lock and says why in one line. Where none is
// set, a folder of the user's own is made in the temporary folder.
TEST_F(InstanceLockTest, OnlyAFolderOfTheUsersOwnKeepsTheLock) {
    const fs::path base = dir_.Path();
    const std::string good = PrivateFolder(base / "good");
    fs::create_directory(base / "open");
    chmod((base / "open").c_str(), 0755);
    fs::create_directory(base / "group");
    chmod((base / "group").c_str(), 0710);
    fs::create_symlink(good, base / "link");
    std::FILE* file = std::fopen((base / "file").c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    const std::string tmp = PrivateFolder(base / "tmp");
    setenv("TMPDIR", tmp.c_str(), 1);

    struct Case {
        const char* what;
        std::string runtime; // empty: XDG_RUNTIME_DIR not set
        InstanceLock lock;
        std::string said; // after the line's start
    };
    const Case cases[] = {
        {"its own folder", good, InstanceLock::Held, ""},
        {"not set", "", InstanceLock::Held, ""},
        {"open to others", (base / "open").string(), InstanceLock::Unavailable,
         "XDG_RUNTIME_DIR: " + (base / "open").string() + " is open to other users (mode 0755)"},
        {"open to its group", (base / "group").string(), InstanceLock::Unavailable,
         "XDG_RUNTIME_DIR: " + (base / "group").string() + " is open to other users (mode 0710)"},
        {"a link to its own folder", (base / "link").string(), InstanceLock::Unavailable,
         "XDG_RUNTIME_DIR: " + (base / "link").string() + " is a symbolic link"},
        {"a file", (base / "file").string(), InstanceLock::Unavailable,
         "XDG_RUNTIME_DIR: " + (base / "file").string() + " is not a folder"},
        {"missing", (base / "missing").string(), InstanceLock::Unavailable,
         "XDG_RUNTIME_DIR: " + (base / "missing").string() + ": No such file or directory"},
        {"relative", "good", InstanceLock::Unavailable, "XDG_RUNTIME_DIR (good) is not an absolute path"},
    };
    for (const Case& c : cases) {
        if (c.runtime.empty())
            unsetenv("XDG_RUNTIME_DIR");
        else
            setenv("XDG_RUNTIME_DIR", c.runtime.c_str(), 1);
        const Start start = TakeLock();
        EXPECT_EQ(start.lock, Code(c.lock)) << c.what;
        EXPECT_EQ(start.said, c.said.empty() ? "" : WithoutLock + c.said + "\n") << c.what;
        plat::ReleaseInstanceLock();
    }
    struct stat made {};
    ASSERT_EQ(stat(plat::sdl::InstanceLockFolder(geteuid(), nullptr, tmp.c_str()).c_str(), &made), 0);
    EXPECT_EQ(made.st_mode & 0777, 0700u) << "the folder made in the temporary folder";

    if (!Root())
        GTEST_SKIP() << "only root can make a folder of another user's";
    const std::string theirs = PrivateFolder(base / "theirs", OtherUser);
    setenv("XDG_RUNTIME_DIR", theirs.c_str(), 1);
    const Start start = TakeLock();
    EXPECT_EQ(start.lock, Code(InstanceLock::Unavailable)) << "another user's folder";
    EXPECT_EQ(start.said, WithoutLock + "XDG_RUNTIME_DIR: " + theirs + " belongs to another user\n");
}

// Copies of one user started in two network namespaces (as sandboxes start them) with one
// runtime folder meet: the second hands over to the first.
TEST_F(InstanceLockTest, CopiesInTwoNetworkNamespacesMeet) {
    setenv("DISPLAY", ":7", 1);
    ASSERT_EQ(TakeLock().lock, Code(InstanceLock::Held));
    constexpr int NoNamespace = 99;
    const Start second = InChild(geteuid(), [] {
        if (unshare(CLONE_NEWNET) != 0)
            return NoNamespace;
        return Code(plat::TakeInstanceLock(LockName));
    });
    if (second.lock == NoNamespace)
        GTEST_SKIP() << "no network namespace can be made here (it needs root)";
    EXPECT_EQ(second.lock, Code(InstanceLock::HandedOver)) << second.said;
    EXPECT_TRUE(plat::sdl::TakeInstanceRequests().fromUser);
}

// A holder killed without cleaning up leaves its socket behind; the next start takes the lock,
// and a start after that hands over to it.
TEST_F(InstanceLockTest, AHolderKilledWithoutCleaningUpBlocksNoStart) {
    {
        Holder holder;
        ASSERT_TRUE(holder.Held());
        holder.Kill();
    }
    ASSERT_TRUE(fs::exists(SocketPath())) << "the killed holder left no socket: this case tests nothing";
    const Start start = TakeLock();
    EXPECT_EQ(start.lock, Code(InstanceLock::Held));
    EXPECT_EQ(start.said, "");
    EXPECT_EQ(StartElsewhere(nullptr).lock, Code(InstanceLock::HandedOver));
    EXPECT_TRUE(plat::sdl::TakeInstanceRequests().fromUser);
}

// A stopped holder never accepts. A start whose request waits in its listen backlog has asked
// it to the front and ends (the real program too, with status 0); once the backlog is full, a
// start can no longer ask, and plays and says why after a moment. None waits long.
TEST_F(InstanceLockTest, AStoppedHolderHoldsAStartUpForAMomentOnly) {
    Holder holder;
    ASSERT_TRUE(holder.Held());
    ASSERT_TRUE(holder.Stop());
    {
        Program second;
        ASSERT_TRUE(second.Started());
        EXPECT_EQ(second.EndedOr([] { return false; }), 0) << "the program against the stopped holder";
    }
    std::vector<Start> starts;
    int engineStart = -1;
    const bool finished = FinishesWithinBound(
        [&] {
            for (int i = 0;
                 i < 100 && (starts.empty() || starts.back().lock == Code(InstanceLock::HandedOver)); ++i)
                starts.push_back(TakeLock());
            testing::internal::CaptureStderr();
            engineStart = qeSystem::CheckSingleInstance(Caption);
            testing::internal::GetCapturedStderr();
        },
        [&] { holder.Kill(); });
    ASSERT_TRUE(finished) << "a start waited on the stopped holder";
    ASSERT_GE(starts.size(), 2u);
    for (size_t i = 0; i + 1 < starts.size(); ++i) {
        EXPECT_EQ(starts[i].lock, Code(InstanceLock::HandedOver)) << "start " << i;
        EXPECT_EQ(starts[i].said, "") << "start " << i;
    }
    EXPECT_EQ(starts.back().lock, Code(InstanceLock::Unavailable)) << "a start that could not ask";
    EXPECT_EQ(
        starts.back().said.rfind(WithoutLock + "a copy on this display holds it but does not answer (", 0),
        0u)
        << starts.back().said;
    EXPECT_EQ(engineStart, 1) << "the game plays where it could not ask";
    EXPECT_EQ(instanceMutex, 0);
}

// Two starts at once: a start that finds the lock taken by a holder that does not listen yet tries
// again for a moment, and reaches it once it listens.
TEST_F(InstanceLockTest, ASecondStartWaitsAMomentForAHolderAboutToListen) {
    const std::string file = runtime_ + "/" + plat::sdl::InstanceLockFile(LockName, nullptr);
    const int lock = open((file + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(flock(lock, LOCK_EX | LOCK_NB), 0);
    std::future<Start> second = std::async(std::launch::async, [] { return StartElsewhere(nullptr); });
    usleep(100000); // well within the moment a start tries for
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    const sockaddr_un addr = AddressOf(SocketPath());
    ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0) << std::strerror(errno);
    ASSERT_EQ(listen(fd, 4), 0);
    const Start start = second.get();
    EXPECT_EQ(start.lock, Code(InstanceLock::HandedOver)) << start.said;
    const int asked = accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
    EXPECT_GE(asked, 0) << "the holder was not asked";
    close(asked);
    close(fd);
    close(lock);
}

// A holder that cannot listen (here a folder stands where its socket goes) holds the lock all the
// same and says that a second start cannot bring it to the front; such a start plays and says why.
TEST_F(InstanceLockTest, AHolderThatCannotListenSaysSo) {
    fs::create_directory(SocketPath());
    const Start start = TakeLock();
    EXPECT_EQ(start.lock, Code(InstanceLock::Held));
    EXPECT_EQ(start.said.rfind(std::string(program_invocation_short_name) +
                                   ": a second start cannot bring this copy to the front: cannot listen at " +
                                   SocketPath() + ": ",
                               0),
              0u)
        << start.said;
    const Start second = StartElsewhere(nullptr);
    EXPECT_EQ(second.lock, Code(InstanceLock::Unavailable));
    EXPECT_EQ(second.said.rfind(WithoutLock + "a copy on this display holds it but does not answer (", 0), 0u)
        << second.said;
}

// A runtime folder whose path is too long for a socket address (107 bytes) still keeps a lock
// that second starts reach.
TEST_F(InstanceLockTest, ALongRuntimeFolderStillWorks) {
    const std::string deep = PrivateFolder(fs::path(runtime_) / std::string(70, 'd') / std::string(70, 'e'));
    ASSERT_GT(deep.size(), sizeof(sockaddr_un{}.sun_path));
    setenv("XDG_RUNTIME_DIR", deep.c_str(), 1);
    const Start start = TakeLock();
    EXPECT_EQ(start.lock, Code(InstanceLock::Held));
    EXPECT_EQ(start.said, "");
    EXPECT_EQ(StartElsewhere(nullptr).lock, Code(InstanceLock::HandedOver));
    EXPECT_TRUE(plat::sdl::TakeInstanceRequests().fromUser);
}

// One pump takes a few of the waiting requests and leaves the rest to the next, also while a
// process connects in a loop (each connect waits for room in the listen backlog, so that it is
// never empty): the work one pump does is bounded.
TEST_F(InstanceLockTest, OnePumpTakesAFewRequestsOnly) {
    ASSERT_EQ(TakeLock().lock, Code(InstanceLock::Held));
    const sockaddr_un addr = AddressOf(SocketPath());
    std::vector<int> waiting;
    for (int i = 0; i < 12; ++i) {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        ASSERT_GE(fd, 0);
        waiting.push_back(fd);
        ASSERT_EQ(connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0)
            << std::strerror(errno);
    }
    std::vector<int> taken;
    for (int i = 0; i < 3; ++i)
        taken.push_back(plat::sdl::TakeInstanceRequests().taken);
    for (int fd : waiting)
        close(fd);
    EXPECT_EQ(taken, (std::vector<int>{8, 4, 0}));

    Reaper connector(fork());
    if (connector.Pid() == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        std::vector<std::thread> threads;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([&] {
                while (std::chrono::steady_clock::now() < until) {
                    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
                    (void)!connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
                    close(fd);
                }
            });
        for (std::thread& t : threads)
            t.join();
        _exit(0);
    }
    ASSERT_GT(connector.Pid(), 0);
    int most = 0;
    int total = 0;
    const bool finished = FinishesWithinBound(
        [&] {
            while (plat::sdl::TakeInstanceRequests().taken == 0) // the process has started connecting
                usleep(1000);
            for (int i = 0; i < 200; ++i) {
                const int n = plat::sdl::TakeInstanceRequests().taken;
                most = std::max(most, n);
                total += n;
            }
        },
        [&] { connector.Kill(); });
    connector.Kill();
    EXPECT_TRUE(finished) << "the pump was held by a process connecting in a loop";
    EXPECT_LE(most, 8) << "requests taken by one pump while a process connects in a loop";
    EXPECT_GT(total, 0) << "the process connecting in a loop was never heard: this case tests nothing";
}

} // namespace
