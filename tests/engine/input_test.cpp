// Input: polled key states with their edges, the command key kept in lastKey, and the mouse.
#include "engine/draw.h"
#include "engine/input.h"
#include "engine/system.h"
#include "platform/headless.h"
#include "platform/window.h"
#include "support/engine_fixture.h"
#include "support/fake_game.h"

#include <climits>
#include <vector>

namespace {

// The window uses qeSystem::WindowProc, so posted input reaches the engine's own handler. fakeGame
// and screenTransition are reset so no count, callback or running transition leaks between tests.
class InputTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        fakeGame = FakeGame{};
        screenTransition = ScreenTransition{};
        ASSERT_TRUE(plat::CreateMainWindow("input", 360, 600, false, &qeSystem::WindowProc));
        mainWindow = 1;
        fullScreen = 0;
        // Clears lastKey and sysKeyMode, as StartUpAndSetUpClearTheInputValues shows, so each test
        // starts with no command key.
        qeSystem::InitWaits();
    }
    // A test that leaves counter nonzero would make every key read up in the tests after it.
    void TearDown() override { screenTransition = ScreenTransition{}; }
    // Takes and dispatches every waiting message, as the main loop does before a pass.
    void Drain() {
        Message m;
        // The key table is updated only when a message is dispatched to the window procedure, so
        // UpdateKeyState must run after this loop or it reads stale key states.
        while (plat::PeekMessage(m))
            plat::DispatchMessage(m);
    }
    // One frame of the ship's key polling: the messages so far, then the key's new state.
    KeyState Frame(int vk, KeyState& state) {
        Drain();
        qeInput::UpdateKeyState(vk, &state);
        return state;
    }
};

// Down moves Up to Pressed, and Pressed or Released to Held; up moves Pressed or Held to Released,
// and Released to Up. A Released key pressed again goes to Held, never to Pressed.
TEST_F(InputTest, KeyStateTable) {
    struct Case {
        KeyState before;
        bool down;
        KeyState after;
    } cases[] = {
        {KeyUp, true, KeyPressed},        {KeyUp, false, KeyUp},       {KeyPressed, true, KeyHeld},
        {KeyPressed, false, KeyReleased}, {KeyHeld, true, KeyHeld},    {KeyHeld, false, KeyReleased},
        {KeyReleased, true, KeyHeld},     {KeyReleased, false, KeyUp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << (c.down ? " down" : " up"));
        // Each case posts its own down or up message, so the key's real state never depends on the
        // case before it.
        headless::PostInput(c.down ? WM_KEYDOWN : WM_KEYUP, VK_LEFT, 0);
        Drain();
        KeyState state = c.before;
        qeInput::UpdateKeyState(VK_LEFT, &state);
        EXPECT_EQ(state, c.after);
    }
}

TEST_F(InputTest, HoldingAKeyForThreeFramesThenReleasingIt) {
    KeyState state = KeyUp;
    headless::PressKey(VK_SHIFT);
    std::vector<KeyState> seen;
    for (int frame = 0; frame < 3; ++frame)
        seen.push_back(Frame(VK_SHIFT, state));
    headless::ReleaseKey(VK_SHIFT);
    seen.push_back(Frame(VK_SHIFT, state));
    seen.push_back(Frame(VK_SHIFT, state));
    // The key is down for three frames (Pressed, then Held twice). It reads Released on the first
    // frame after the release and Up on the next.
    EXPECT_EQ(seen, (std::vector<KeyState>{KeyPressed, KeyHeld, KeyHeld, KeyReleased, KeyUp}));
}

TEST_F(InputTest, PressedAgainRightAfterItsReleaseReadsHeldNotPressed) {
    KeyState state = KeyUp;
    headless::PressKey('C');
    Frame('C', state);
    headless::ReleaseKey('C');
    EXPECT_EQ(Frame('C', state), KeyReleased);
    headless::PressKey('C');
    // Per the table, Released plus down gives Held, so a quick re-press gives no second Pressed
    // edge.
    EXPECT_EQ(Frame('C', state), KeyHeld);
}

TEST_F(InputTest, EveryKeyReadsUpDuringATransitionAndComesBackPressed) {
    KeyState state = KeyUp;
    headless::PressKey(VK_UP);
    EXPECT_EQ(Frame(VK_UP, state), KeyPressed);
    // While counter is nonzero, every key reads up whatever its real state. Because the state
    // passed through KeyUp, the still-held key reads Pressed again once counter returns to 0.
    screenTransition.counter = 2;
    EXPECT_EQ(Frame(VK_UP, state), KeyUp);
    EXPECT_EQ(Frame(VK_UP, state), KeyUp);
    screenTransition.counter = 0;
    EXPECT_EQ(Frame(VK_UP, state), KeyPressed);
}

TEST_F(InputTest, EitherShiftKeyHoldsShift) {
    auto shift = [](uint32_t message, int scan) {
        // The low bits carry a repeat count of 1 and the scan code sits from bit 16 up; it tells
        // the left Shift key from the right one, though both send VK_SHIFT.
        intptr_t lParam = 1 | intptr_t(scan) << 16;
        if (message == WM_KEYUP)
            lParam |= KEY_PREVIOUS_DOWN | KEY_TRANSITION_UP;
        headless::PostInput(message, VK_SHIFT, lParam);
    };
    shift(WM_KEYDOWN, SCAN_LSHIFT);
    shift(WM_KEYDOWN, SCAN_RSHIFT);
    shift(WM_KEYUP, SCAN_LSHIFT);
    Drain();
    // The right Shift is still down, so Shift stays held; only when both scan codes are up does
    // VK_SHIFT read up.
    EXPECT_TRUE(plat::IsKeyDown(VK_SHIFT));
    shift(WM_KEYUP, SCAN_RSHIFT);
    Drain();
    EXPECT_FALSE(plat::IsKeyDown(VK_SHIFT));
}

TEST_F(InputTest, ACommandKeyIsForgottenWhenReleased) {
    headless::PressKey('S');
    Drain();
    EXPECT_EQ(lastKey, 'S');
    headless::ReleaseKey('S');
    Drain();
    EXPECT_EQ(lastKey, 0);
}

TEST_F(InputTest, ReleasingAnEarlierKeyLeavesTheLaterOne) {
    headless::PressKey('S');
    headless::PressKey('Y');
    headless::ReleaseKey('S');
    Drain();
    EXPECT_EQ(lastKey, 'Y');
    headless::ReleaseKey('Y');
    Drain();
    EXPECT_EQ(lastKey, 0);
}

TEST_F(InputTest, AutoRepeatReachesTheKeyHandlerEveryTime) {
    std::vector<int> keys;
    fakeGame.onHotKey = [&keys](int vk) { keys.push_back(vk); };
    headless::PressKey('T');
    for (int i = 0; i < 3; ++i)
        headless::PostInput(WM_KEYDOWN, 'T', 1 | KEY_PREVIOUS_DOWN);
    Drain();
    EXPECT_EQ(keys, (std::vector<int>{'T', 'T', 'T', 'T'}));
}

TEST_F(InputTest, SystemKeysNeverReachTheKeyHandler) {
    lastKey = 'Q';
    for (int vk : {VK_MENU, VK_F10, int('X')})
        headless::PostInput(WM_SYSKEYDOWN, uintptr_t(vk), 1);
    Drain();
    EXPECT_EQ(fakeGame.hotKeys, 0);
    EXPECT_EQ(lastKey, 'Q');
    // Sent straight to the window procedure, F10 returns 0 and is not passed on, and sysKeyMode
    // stays 0.
    Handled h = SendToWindowProc(WM_SYSKEYDOWN, VK_F10, 1);
    EXPECT_EQ(h.result, 0);
    EXPECT_FALSE(h.passedOn);
    EXPECT_EQ(sysKeyMode, 0);
}

// A key reads up once released, with or without Alt held at its press or at its release.
TEST_F(InputTest, AKeyReleasedWithOrWithoutAltReadsUp) {
    struct Case {
        const char* name;
        uint32_t press, release;
    } cases[] = {
        {"plain", WM_KEYDOWN, WM_KEYUP},
        {"Alt pressed after the key", WM_KEYDOWN, WM_SYSKEYUP},
        {"Alt held throughout", WM_SYSKEYDOWN, WM_SYSKEYUP},
        {"Alt let go before the key", WM_SYSKEYDOWN, WM_KEYUP},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        headless::PostInput(c.press, 'X', 1);
        Drain();
        EXPECT_TRUE(plat::IsKeyDown('X'));
        headless::PostInput(c.release, 'X', 1 | KEY_PREVIOUS_DOWN | KEY_TRANSITION_UP);
        Drain();
        EXPECT_FALSE(plat::IsKeyDown('X'));
    }
}

// Codes outside the key table read up, and are not looked up in it.
TEST_F(InputTest, KeyCodesOutsideTheTableReadUp) {
    // 255 is the last code inside the table. The codes below fall outside it on both sides,
    // including both int extremes.
    headless::PressKey(255);
    Drain();
    ASSERT_TRUE(plat::IsKeyDown(255));
    for (int vk : {-1, 256, 1000, INT_MIN, INT_MAX})
        EXPECT_FALSE(plat::IsKeyDown(vk)) << vk;
}

// Counts calls to the headless pump hook, which WaitMessage calls only when it actually waits.
int pumps = 0;

// WaitMessage asks the system to wait only when nothing at all is queued.
TEST_F(InputTest, WaitMessageWaitsOnlyWhenNothingIsQueued) {
    struct Case {
        const char* name;
        void (*queue)();
        bool waits;
    } cases[] = {
        {"nothing queued", [] {}, true},
        {"a posted message", [] { plat::PostMessage(WM_CLOSE, 0, 0); }, false},
        {"an input message", [] { headless::PressKey('A'); }, false},
        {"a quit", [] { plat::PostQuitMessage(0); }, false},
    };
    headless::SetPumpHook([] { ++pumps; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.queue();
        // Reset after queuing, so only the WaitMessage call is counted.
        pumps = 0;
        plat::WaitMessage();
        EXPECT_EQ(pumps, c.waits ? 1 : 0);
        Message m;
        // Empties the queue so the next case starts with nothing queued.
        while (plat::PeekMessage(m)) {
        }
    }
    // Removed so later tests no longer count into pumps.
    headless::SetPumpHook(nullptr);
}

TEST_F(InputTest, MouseMessages) {
    struct Case {
        uint32_t message;
        intptr_t lParam;
        int x, y, left, right;
    } cases[] = {
        {WM_MOUSEMOVE, MakeLParam(120, 450), 120, 450, 0, 0},
        {WM_LBUTTONDOWN, MakeLParam(1, 1), 120, 450, 1, 0},
        {WM_RBUTTONDOWN, 0, 120, 450, 1, 1},
        {WM_MOUSEMOVE, MakeLParam(-1, 70000), 0xFFFF, 70000 & 0xFFFF, 1, 1}, // unsigned halves
        {WM_LBUTTONUP, 0, 0xFFFF, 70000 & 0xFFFF, 0, 1},
        {WM_RBUTTONUP, 0, 0xFFFF, 70000 & 0xFFFF, 0, 0},
        {WM_LBUTTONDBLCLK, MakeLParam(5, 5), 0xFFFF, 70000 & 0xFFFF, 0, 0},
        {WM_RBUTTONDBLCLK, MakeLParam(5, 5), 0xFFFF, 70000 & 0xFFFF, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.message);
        headless::PostInput(c.message, 0, c.lParam);
        Drain();
        EXPECT_EQ(mouseX, c.x);
        EXPECT_EQ(mouseY, c.y);
        EXPECT_EQ(mouseLeftDown, c.left);
        EXPECT_EQ(mouseRightDown, c.right);
    }
}

TEST_F(InputTest, TheSecondPressOfADoubleClickIsNoPress) {
    // down, up, double click, up: the button is seen pressed once.
    std::vector<int> leftSeen;
    // The double-click message does not count as a press, so mouseLeftDown goes to 1 only for the
    // first down.
    for (uint32_t m : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}) {
        headless::PostInput(m, 0, MakeLParam(10, 10));
        Drain();
        leftSeen.push_back(mouseLeftDown);
    }
    EXPECT_EQ(leftSeen, (std::vector<int>{1, 0, 0, 0}));
    // The right double click is handled with result 0 and does not set the right button.
    EXPECT_EQ(qeSystem::WindowProc(WM_RBUTTONDBLCLK, 0, 0), 0);
    EXPECT_EQ(mouseRightDown, 0);
}

TEST_F(InputTest, StartUpAndSetUpClearTheInputValues) {
    lastKey = 'Y';
    mouseX = mouseY = mouseLeftDown = mouseRightDown = 1;
    // ResetShellState clears the command key and all four mouse values. InitWaits, below, clears
    // lastKey and sysKeyMode.
    qeSystem::ResetShellState();
    EXPECT_EQ(lastKey, 0);
    EXPECT_EQ(mouseX + mouseY + mouseLeftDown + mouseRightDown, 0);
    lastKey = 'Y';
    sysKeyMode = 2;
    qeSystem::InitWaits();
    EXPECT_EQ(lastKey, 0);
    EXPECT_EQ(sysKeyMode, 0);
}

} // namespace
