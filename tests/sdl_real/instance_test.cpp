// The single-instance lock on the real backend: a second start against a holder that is stopped
// (and so never accepts) gives up at once and ends with status 0. The lock is machine-wide within
// a network namespace: run these inside one of their own (unshare -n).
#include "engine/system.h"
#include "platform/instance.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <future>
#include <spawn.h>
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
    ASSERT_TRUE(holder.Ready()) << "another copy holds the lock: run inside unshare -n";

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

} // namespace
