// One game played by keys alone, as a player at the keyboard plays it: the title, O (stage 1 with
// the no-death option), the three stages with the main volley held and a fixed pattern of moves,
// the ending, Space and the title again. The test writes no game state: it posts key messages and
// steps the program's own loop, the virtual clock advancing 16 or 17 ms a pass, and only reads what
// the game shows. Played twice from the same start, the game must give the same score and the
// same picture on every frame. (The scripted playthrough beside it jumps clocks to be quick.)
#include "engine/system.h"
#include "game/state.h"
#include "platform/headless.h"
#include "platform/headless_display.h"
#include "platform/surface.h"
#include "platform/window.h"
#include "support/game_fixture.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// What one game showed: the scenes in the order entered, a hash of the presented picture after
// every frame, the frame on which each scene was entered, and the score at the end of stage 3.
struct PlayedGame {
    std::vector<int> scenes;
    std::vector<int> enteredAt;
    std::vector<uint64_t> pictures;
    int64_t finalScore = 0;
    int64_t highScore = 0;
    bool quit = false;
    int messageBoxes = 0;
};

// A played game through a pipe: the numbers, then each list as its length and its items.
void Send(int fd, const PlayedGame& g) {
    auto put = [fd](const void* data, size_t size) {
        for (const char* at = static_cast<const char*>(data); size > 0;) {
            const ssize_t n = ::write(fd, at, size);
            if (n <= 0)
                return;
            at += n, size -= size_t(n);
        }
    };
    const int64_t head[] = {g.finalScore, g.highScore, g.quit ? 1 : 0, g.messageBoxes};
    put(head, sizeof head);
    auto list = [&](const auto& v) {
        const uint64_t n = v.size();
        put(&n, sizeof n);
        put(v.data(), n * sizeof v[0]);
    };
    list(g.scenes);
    list(g.enteredAt);
    list(g.pictures);
}

bool Receive(int fd, PlayedGame& g) {
    auto get = [fd](void* data, size_t size) {
        for (char* at = static_cast<char*>(data); size > 0;) {
            const ssize_t n = ::read(fd, at, size);
            if (n <= 0)
                return false;
            at += n, size -= size_t(n);
        }
        return true;
    };
    int64_t head[4];
    if (!get(head, sizeof head))
        return false;
    g.finalScore = head[0], g.highScore = head[1], g.quit = head[2] != 0, g.messageBoxes = int(head[3]);
    auto list = [&](auto& v) {
        uint64_t n = 0;
        if (!get(&n, sizeof n))
            return false;
        v.resize(n);
        return get(v.data(), n * sizeof v[0]);
    };
    return list(g.scenes) && list(g.enteredAt) && list(g.pictures);
}

class KeyOnlyGameTest : public GameTest {
  protected:
    // The presented picture, hashed a row at a time.
    static uint64_t PictureHash() {
        plat::Surface* screen = headless::PrimarySurface();
        uint32_t* px = nullptr;
        int pitch = 0;
        if (screen == nullptr || plat::LockSurface(screen, &px, &pitch) != plat::SurfaceOk)
            return 0;
        const int w = plat::SurfaceWidth(screen), h = plat::SurfaceHeight(screen);
        uint64_t hash = 1469598103934665603ull;
        for (int y = 0; y < h; ++y) {
            const char* row = reinterpret_cast<const char*>(px) + size_t(y) * size_t(pitch);
            hash = (hash ^ std::hash<std::string_view>{}(std::string_view(row, size_t(w) * 4))) *
                   1099511628211ull;
        }
        plat::UnlockSurface(screen);
        return hash;
    }

    // One pass of the main loop after the waiting messages, as the program's loop makes it; the
    // clock advances 16, 17, 17 ms in turn (60 frames a second). True when the pass ran a frame.
    bool Pass() {
        while (headless::MessagesWaiting()) {
            if (qeSystem::MainLoopStep() == qeSystem::LoopQuit) {
                game.quit = true;
                return false;
            }
        }
        static constexpr uint32_t Steps[] = {16, 17, 17};
        headless::AdvanceMs(Steps[passes++ % 3]);
        const int64_t dueBefore = lastDueTick;
        if (qeSystem::MainLoopStep() == qeSystem::LoopQuit) {
            game.quit = true;
            return false;
        }
        return lastDueTick != dueBefore;
    }

    // Runs frames until `done` holds (tested before every frame) or `limit` frames have run;
    // `everyFrame` is called before each frame with the frame's number.
    bool Play(const std::function<bool()>& done, int limit, const std::function<void(int)>& everyFrame = {}) {
        for (int n = 0; n < limit && !game.quit; ++n) {
            if (done())
                return true;
            if (everyFrame)
                everyFrame(frame);
            while (!Pass() && !game.quit) {
            }
            ++frame;
            game.pictures.push_back(PictureHash());
            if (scene != game.scenes.back()) {
                game.scenes.push_back(scene);
                game.enteredAt.push_back(frame);
            }
        }
        return done();
    }

    void Tap(int key) {
        headless::PressKey(key);
        Play([] { return false; }, 1);
        headless::ReleaseKey(key);
    }

    // Holds one arrow key at a time (or none) in a fixed cycle of 240 frames: the ship sweeps
    // across the middle of the field and climbs and sinks a little on the way.
    void Steer(int n) {
        struct Move {
            int until;
            int key; // 0: no arrow held
        };
        static constexpr Move Cycle[] = {
            {40, VK_LEFT}, {60, VK_UP}, {140, VK_RIGHT}, {160, 0}, {180, VK_DOWN}, {240, VK_LEFT},
        };
        int want = 0;
        for (const Move& m : Cycle)
            if (n % 240 < m.until) {
                want = m.key;
                break;
            }
        if (want != held) {
            if (held != 0)
                headless::ReleaseKey(held);
            if (want != 0)
                headless::PressKey(want);
            held = want;
        }
    }

    void LetGoOfTheArrows() {
        if (held != 0)
            headless::ReleaseKey(held);
        held = 0;
    }

    // A whole game from a fresh start of the program.
    PlayedGame PlayOnce() {
        ResetEngineForTest();
        headless::SetModuleFileName(SKARDEN_DATA_DIR "skarden-test");
        StartGameForTest();
        game = {};
        game.scenes = {scene};
        game.enteredAt = {0};
        frame = 0;
        passes = 0;
        held = 0;

        Play([] { return false; }, 30);
        Tap('O');
        headless::PressKey('C');
        const int stageFrames = 3 * 40000;
        const bool ended = Play([] { return scene == SceneEnding || scene == SceneTitle; }, stageFrames,
                                [this](int n) { Steer(n); });
        LetGoOfTheArrows();
        headless::ReleaseKey('C');
        if (!ended || scene != SceneEnding)
            return game;
        game.finalScore = scoreState.score;
        game.highScore = scoreState.highScore;
        Play([] { return false; }, 300);
        Tap(VK_SPACE);
        Play([] { return screenTransition.counter == 0; }, 200);
        Play([] { return false; }, 30);
        game.messageBoxes = int(headless::MessageBoxes().size());
        return game;
    }

    // Plays the game in a child process, so that every game starts from the same program state
    // as a fresh start of the program does, whatever ran in this process before.
    PlayedGame PlayInFreshProcess() {
        PlayedGame played;
        int fds[2];
        if (::pipe(fds) != 0)
            return played;
        std::fflush(nullptr);
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(fds[0]);
            Send(fds[1], PlayOnce());
            ::close(fds[1]);
            ::_exit(0);
        }
        ::close(fds[1]);
        const bool received = child > 0 && Receive(fds[0], played);
        ::close(fds[0]);
        int status = 0;
        if (child > 0)
            ::waitpid(child, &status, 0);
        EXPECT_TRUE(received);
        return played;
    }

    PlayedGame game;
    int frame = 0;
    int passes = 0;
    int held = 0;
};

TEST_F(KeyOnlyGameTest, PlaysThroughToTheEndingTheSameWayTwice) {
    const PlayedGame first = PlayInFreshProcess();
    ASSERT_FALSE(first.quit);
    ASSERT_EQ(first.scenes, (std::vector<int>{SceneTitle, SceneStageOne, SceneStageTwo, SceneStageThree,
                                              SceneEnding, SceneTitle}))
        << "frames played " << first.pictures.size();
    EXPECT_GT(first.finalScore, 0);
    EXPECT_EQ(first.highScore, std::max<int64_t>(first.finalScore, 500));
    EXPECT_EQ(first.messageBoxes, 0);

    const PlayedGame second = PlayInFreshProcess();
    EXPECT_EQ(second.scenes, first.scenes);
    EXPECT_EQ(second.enteredAt, first.enteredAt);
    EXPECT_EQ(second.finalScore, first.finalScore);
    ASSERT_EQ(second.pictures.size(), first.pictures.size());
    size_t firstDifference = 0;
    while (firstDifference < first.pictures.size() &&
           first.pictures[firstDifference] == second.pictures[firstDifference])
        ++firstDifference;
    EXPECT_EQ(firstDifference, first.pictures.size()) << "the pictures part at frame " << firstDifference;
}

} // namespace
