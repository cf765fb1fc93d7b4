// The window shell: start-up, the main loop's scene dispatch and first-frame flag, and the window
// procedure.
#include "engine/system.h"
#include "layouts/layout.h"
#include "platform/headless.h"
#include "platform/window.h"
#include "support/engine_fixture.h"
#include "support/fake_game.h"

#include <string>

namespace {

class ShellTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        fakeGame = FakeGame{};
    }
    // Starts the window and loads the stand-in game the way WinMain does, without its loop.
    void StartUp() {
        ASSERT_EQ(qeSystem::CheckSingleInstance("VORNA SKARDEN SF SHOOTING VERSION2"), 1);
        StartGameForTest();
    }
    // Runs loop steps until one pass has run.
    void Pass() {
        for (int i = 0; i < 100; ++i)
            if (qeSystem::MainLoopStep() == qeSystem::LoopPassed)
                return;
        FAIL() << "no pass ran";
    }
};

int looks = 0;

TEST_F(ShellTest, WinMainRunsFramesUntilTheWindowIsClosed) {
    qeSystem::InitFrameTimer(0); // every pass due
    fakeGame.onScene = [](int) {
        if (fakeGame.sceneCalls[SceneTitle] == 3)
            headless::PostInput(WM_CLOSE);
    };
    // Should the passes run no frames, the window is closed all the same, so that the loop ends.
    looks = 0;
    headless::SetPumpHook([] {
        if (++looks == 1000)
            headless::PostInput(WM_CLOSE);
    });
    EXPECT_EQ(WinMain("", 1), 0);
    EXPECT_EQ(fakeGame.loadAssetsCalls, 1);
    EXPECT_EQ(fakeGame.sceneCalls[SceneTitle], 3);
    EXPECT_EQ(fakeGame.firstFrameSeen[SceneTitle], 1);
    const auto& window = headless::Window();
    EXPECT_EQ(window.caption, "VORNA SKARDEN SF SHOOTING VERSION2");
    EXPECT_EQ(window.width, 360);
    EXPECT_EQ(window.height, 600);
    EXPECT_FALSE(window.fullScreen);
    EXPECT_EQ(window.destroyCount, 1);
    EXPECT_FALSE(headless::LockHeld());
    EXPECT_FALSE(headless::ImeEnabled());
}

TEST_F(ShellTest, SecondInstanceEndsAtOnceAndRaisesTheFirst) {
    headless::SetLockHeldElsewhere(true);
    EXPECT_EQ(WinMain("", 1), 0);
    EXPECT_FALSE(headless::Window().exists);
    EXPECT_EQ(headless::ActivateRequests(), 1);
    EXPECT_EQ(fakeGame.loadAssetsCalls, 0);
}

// A lock that cannot be had (the platform says why) does not end the start: the game plays.
TEST_F(ShellTest, WhereTheLockCannotBeHadTheGamePlaysWithoutIt) {
    headless::SetLockUnavailable(true);
    EXPECT_EQ(qeSystem::StartUp(), qeSystem::StartUpReady);
    EXPECT_TRUE(headless::Window().exists);
    EXPECT_EQ(fakeGame.loadAssetsCalls, 1);
    EXPECT_EQ(instanceMutex, 0);
    EXPECT_EQ(headless::ActivateRequests(), 0);
}

TEST_F(ShellTest, WithoutAWindowTheProgramEndsAtOnceWithAFailureStatus) {
    headless::SetNoDisplay(true);
    const int status = WinMain("", 1);
    EXPECT_NE(status, 0);
    EXPECT_EQ(status, ExitNoWindow);
    EXPECT_FALSE(headless::Window().exists);
    EXPECT_EQ(fakeGame.loadAssetsCalls, 0);
    EXPECT_EQ(headless::ActivateRequests(), 0);
}

TEST_F(ShellTest, FirstPassAfterStartUpRaisesFirstFrameForThatPassOnly) {
    StartUp();
    headless::AdvanceMs(500); // loading took longer than a period: the first pass is due
    Pass();
    EXPECT_EQ(fakeGame.sceneCalls[SceneTitle], 1);
    EXPECT_EQ(fakeGame.firstFrameSeen[SceneTitle], 1);
    EXPECT_EQ(firstFrame, 0);
    headless::AdvanceMs(17);
    Pass();
    EXPECT_EQ(fakeGame.sceneCalls[SceneTitle], 2);
    EXPECT_EQ(fakeGame.firstFrameSeen[SceneTitle], 1);
}

TEST_F(ShellTest, SceneChangeDuringDispatchIsGoneAfterOnePassEvenWithoutAFrame) {
    StartUp();
    headless::AdvanceMs(17);
    Pass();
    fakeGame.onHotKey = [](int vk) {
        if (vk == 'T') {
            scene = SceneStageOne;
            previousScene = 0;
        }
    };
    headless::PressKey('T');
    Pass(); // not due: no frame runs, but the flag was up for this pass
    EXPECT_EQ(fakeGame.sceneCalls[SceneStageOne], 0);
    EXPECT_EQ(firstFrame, 0);
    headless::AdvanceMs(17);
    Pass();
    EXPECT_EQ(fakeGame.sceneCalls[SceneStageOne], 1);
    EXPECT_EQ(fakeGame.firstFrameSeen[SceneStageOne], 0);
}

TEST_F(ShellTest, SceneChangeInAFrameRaisesFirstFrameForTheNextPass) {
    StartUp();
    fakeGame.onScene = [](int number) {
        if (number == SceneTitle) {
            scene = SceneStageTwo;
            previousScene = 0;
        }
    };
    headless::AdvanceMs(17);
    Pass();
    EXPECT_EQ(firstFrame, 1);
    headless::AdvanceMs(17);
    Pass();
    EXPECT_EQ(fakeGame.firstFrameSeen[SceneStageTwo], 1);
    EXPECT_EQ(firstFrame, 0);
}

TEST_F(ShellTest, EachSceneNumberRunsItsFrameFunctionAndOthersRunNothing) {
    StartUp();
    for (int number : {SceneTitle, SceneStageOne, SceneStageTwo, SceneStageThree, SceneEnding, 4, 7, 0}) {
        fakeGame = FakeGame{};
        scene = number;
        headless::AdvanceMs(17);
        Pass();
        int total = 0;
        for (int calls : fakeGame.sceneCalls)
            total += calls;
        bool known = number == 1 || number == 2 || number == 3 || number == 5 || number == 10;
        EXPECT_EQ(total, known ? 1 : 0) << "scene " << number;
        if (known) {
            EXPECT_EQ(fakeGame.sceneCalls[number], 1);
        }
    }
}

TEST_F(ShellTest, MessagesAreDrainedBeforeAPass) {
    StartUp();
    headless::PressKey('A');
    headless::PressKey('B');
    headless::AdvanceMs(17);
    EXPECT_EQ(qeSystem::MainLoopStep(), qeSystem::LoopDispatched);
    EXPECT_EQ(qeSystem::MainLoopStep(), qeSystem::LoopDispatched);
    EXPECT_EQ(qeSystem::MainLoopStep(), qeSystem::LoopPassed);
    EXPECT_EQ(fakeGame.hotKeys, 2);
}

TEST_F(ShellTest, FullScreenBuildWaitsWhileInactiveWindowedKeepsRunning) {
    StartUp();
    appActive = 0;
    headless::AdvanceMs(17);
    EXPECT_EQ(qeSystem::MainLoopStep(), qeSystem::LoopPassed); // windowed: runs inactive
    fullScreen = 1;
    headless::AdvanceMs(17);
    EXPECT_EQ(qeSystem::MainLoopStep(), qeSystem::LoopWaited);
    EXPECT_EQ(fakeGame.sceneCalls[SceneTitle], 1);
    headless::PostInput(WM_ACTIVATEAPP, 1);
    EXPECT_EQ(qeSystem::MainLoopStep(), qeSystem::LoopDispatched);
    EXPECT_EQ(qeSystem::MainLoopStep(), qeSystem::LoopPassed);
    EXPECT_EQ(fakeGame.sceneCalls[SceneTitle], 2);
}

TEST_F(ShellTest, CloseShutsDownOnceAndEndsTheLoop) {
    StartUp();
    headless::PostInput(WM_CLOSE);
    headless::PostInput(WM_CLOSE); // a second close box click arrives after the first
    qeSystem::LoopStep step;
    int steps = 0;
    do {
        headless::AdvanceMs(17);
        step = qeSystem::MainLoopStep();
        ++steps;
    } while (step != qeSystem::LoopQuit && steps < 20);
    EXPECT_EQ(step, qeSystem::LoopQuit);
    EXPECT_EQ(quitState, 2);
    EXPECT_EQ(headless::Window().destroyCount, 1);
    EXPECT_FALSE(headless::LockHeld());
    EXPECT_EQ(fakeGame.sceneCalls[SceneTitle], 0); // no frame after the shutdown
}

// The close box marks the close as received before it shuts down, so the shutdown posts no
// close of its own: the window is destroyed once and only the quit follows.
TEST_F(ShellTest, TheCloseBoxShutsDownWithoutPostingAnotherClose) {
    StartUp();
    ASSERT_EQ(quitState, 0);
    EXPECT_EQ(qeSystem::WindowProc(WM_CLOSE, 0, 0), 0);
    EXPECT_EQ(quitState, 2);
    EXPECT_EQ(headless::Window().destroyCount, 1);
    Message m;
    ASSERT_TRUE(plat::PeekMessage(m));
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_FALSE(plat::PeekMessage(m));
}

TEST_F(ShellTest, CloseAfterShutdownOnlyDestroysTheWindow) {
    StartUp();
    qeSystem::Shutdown(); // as Esc does: posts WM_CLOSE
    EXPECT_EQ(quitState, 2);
    Message m;
    ASSERT_TRUE(plat::PeekMessage(m));
    EXPECT_EQ(m.message, WM_CLOSE);
    plat::DispatchMessage(m);
    EXPECT_EQ(headless::Window().destroyCount, 1);
    ASSERT_TRUE(plat::PeekMessage(m));
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_FALSE(plat::PeekMessage(m)); // Shutdown posted nothing more
}

TEST_F(ShellTest, WindowMoveUpdatesOriginAndPresentRect) {
    StartUp();
    qeSystem::WindowProc(WM_MOVE, 0, MakeLParam(-20, 300));
    EXPECT_EQ(clientOrigin.x, -20);
    EXPECT_EQ(clientOrigin.y, 300);
    EXPECT_EQ(presentRect.left, -20);
    EXPECT_EQ(presentRect.top, 300);
    EXPECT_EQ(presentRect.right, -20 + ScreenW);
    EXPECT_EQ(presentRect.bottom, 300 + ScreenH);
}

TEST_F(ShellTest, CursorIsHiddenOverTheClientAreaAndShownOutside) {
    StartUp();
    qeSystem::WindowProc(WM_MOVE, 0, MakeLParam(100, 50));
    struct Case {
        int x, y;
        int shown;
    } cases[] = {{100, 50, 0}, {459, 649, 0}, {460, 300, 1}, {200, 650, 1}, {99, 60, 1}, {250, 60, 0}};
    for (const Case& c : cases) {
        headless::SetCursorPos(c.x, c.y);
        qeSystem::RunPass();
        EXPECT_EQ(cursorShown, c.shown) << c.x << "," << c.y;
        EXPECT_EQ(headless::CursorShowCounter(), c.shown ? 0 : -1);
    }
    qeSystem::WindowProc(WM_ACTIVATEAPP, 0, 0);
    EXPECT_EQ(cursorShown, 1);
    EXPECT_EQ(appActive, 0);
}

TEST_F(ShellTest, SystemKeysTheScreenSaverAndDoubleClicksAreRefused) {
    StartUp();
    constexpr uintptr_t CloseCommand = 0xF060;
    struct Case {
        uint32_t message;
        uintptr_t wParam;
        intptr_t lParam;
        bool passedOn;
    } cases[] = {
        {WM_SYSKEYDOWN, VK_F10, 0, false},
        {WM_SYSCOMMAND, SC_SCREENSAVE | 0x3, 0, false}, // the low four bits are the system's own
        {WM_SYSCOMMAND, CloseCommand, 0, true},
        {WM_LBUTTONDBLCLK, 0, MakeLParam(5, 5), false},
        {WM_RBUTTONDBLCLK, 0, MakeLParam(5, 5), false},
    };
    for (const Case& c : cases) {
        Handled h = SendToWindowProc(c.message, c.wParam, c.lParam);
        EXPECT_EQ(h.result, 0) << std::hex << c.message << " " << c.wParam;
        EXPECT_EQ(h.passedOn, c.passedOn) << std::hex << c.message << " " << c.wParam;
    }
    EXPECT_EQ(fakeGame.hotKeys, 0);
}

TEST_F(ShellTest, BaseDirIsTheProgramDirectoryAtAnyLengthTheSystemGives) {
    headless::SetModuleFileName("/opt/games/my skarden/skarden-360x600");
    EXPECT_STREQ(qeSystem::GetBaseDir(), "/opt/games/my skarden/");

    // Longer than the original's 256 bytes, with a quote in it.
    std::string folder = "/" + std::string(150, 'd') + "/it's \"here\"/" + std::string(140, 'e') + "/";
    headless::SetModuleFileName((folder + "game").c_str());
    EXPECT_EQ(std::string(qeSystem::GetBaseDir()), folder);

    // The longest path the system hands out: PATH_MAX bytes with the NUL.
    std::string longest = "/" + std::string(PATH_MAX - 7, 'f') + "/game";
    ASSERT_EQ(longest.size(), size_t(PATH_MAX - 1));
    headless::SetModuleFileName(longest.c_str());
    EXPECT_EQ(std::string(qeSystem::GetBaseDir()), "/" + std::string(PATH_MAX - 7, 'f') + "/");

    // Only a program path that cannot be read leaves it empty.
    headless::SetModuleFileName((longest + "x").c_str());
    EXPECT_STREQ(qeSystem::GetBaseDir(), "");
}

TEST_F(ShellTest, FormatTextReportsWhatDoesNotFit) {
    char buf[32];
    EXPECT_EQ(qeSystem::FormatText_32(buf, "%09d", 123), 9);
    EXPECT_STREQ(buf, "000000123");
    EXPECT_EQ(qeSystem::FormatText_32(buf, "%s", std::string(40, 'x').c_str()), -1);
    EXPECT_EQ(std::string(buf).size(), 31u);

    // At the edge: a text that fits with its NUL, and one character more, which does not.
    struct Case {
        size_t size, length;
        int result;
    } cases[] = {{32, 31, 31}, {32, 32, -1}, {256, 255, 255}, {256, 256, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " characters into " << c.size);
        const std::string text(c.length, 'y');
        char big[256];
        const int n = c.size == 32 ? qeSystem::FormatText_32(big, "%s", text.c_str())
                                   : qeSystem::FormatText_256(big, "%s", text.c_str());
        EXPECT_EQ(n, c.result);
        EXPECT_EQ(std::string(big), text.substr(0, c.size - 1));
    }
}

} // namespace
