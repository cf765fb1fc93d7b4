// SDL's keyboard and mouse events as the window messages the engine receives, and the warning
// box where no box can be shown.
#include "engine/system.h"
#include "platform/msgbox.h"
#include "platform/window.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

intptr_t NoProc(uint32_t, uintptr_t, intptr_t) {
    return 0;
}

class RealEventsTest : public testing::Test {
  protected:
    void SetUp() override {
        // Each test starts from a reset shell state, before the window exists, so nothing one test
        // leaves there reaches the next.
        qeSystem::ResetShellState();
        // The 360 by 600 client area sets the bounds that the motion test checks: x from 0 to 359
        // and y from 0 to 599.
        ASSERT_TRUE(plat::CreateMainWindow("events", 360, 600, false, &NoProc));
        // Draining here means each test's first Taken() returns only the events that test pushed.
        Taken(); // whatever the window's creation queued
    }
    void TearDown() override { plat::DestroyMainWindow(); }

    // Pushes a synthetic key event into SDL's own queue, where plat::PeekMessage reads it like a
    // real key.
    static void Key(Uint32 type, SDL_Keycode sym, Uint16 mod = KMOD_NONE, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        // A repeated key down is expected to carry KEY_PREVIOUS_DOWN in its lParam, while the
        // first down is not.
        e.key.repeat = repeat;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
    }
    // Pushes a button event. With clicks set to 2, a down is expected to become a double-click
    // message rather than a second button-down.
    static void Button(Uint32 type, Uint8 button, Uint8 clicks, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = clicks;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    // Pushes a motion event at window coordinates. Points outside the client area are expected to
    // produce no message.
    static void Motion(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        SDL_PushEvent(&e);
    }
    // The input messages taken from the queue since the last call.
    static std::vector<Message> Taken() {
        std::vector<Message> out;
        Message m;
        // PeekMessage returns false once the queue is empty, so this loop takes everything.
        // Window-state messages are dropped because they can be queued at any point and would
        // shift the indexes the tests check.
        while (plat::PeekMessage(m))
            if (m.message != WM_MOVE && m.message != WM_ACTIVATEAPP && m.message != WM_SETCURSOR)
                out.push_back(m);
        return out;
    }
};

TEST_F(RealEventsTest, KeysBecomeKeyMessagesWithTheirVirtualKeyCodes) {
    struct Case {
        SDL_Keycode sym;
        int vk;
        Uint16 mod = KMOD_NONE;
    };
    // Keypad keys appear twice: without Num Lock they share the navigation keys' codes (KP_8 maps
    // to VK_UP), and with KMOD_NUM they take the codes added below. KP_PERIOD maps to 0x2E without
    // Num Lock and to 0x6E with it.
    std::vector<Case> cases = {
        {SDLK_LEFT, VK_LEFT},
        {SDLK_UP, VK_UP},
        {SDLK_RIGHT, VK_RIGHT},
        {SDLK_DOWN, VK_DOWN},
        {SDLK_LSHIFT, VK_SHIFT},
        {SDLK_RSHIFT, VK_SHIFT},
        {SDLK_LCTRL, VK_CONTROL},
        {SDLK_RCTRL, VK_CONTROL},
        {SDLK_RETURN, VK_RETURN},
        {SDLK_ESCAPE, VK_ESCAPE},
        {SDLK_SPACE, VK_SPACE},
        // The rest of the keyboard, so that every key down reaches the hot-key handler.
        {SDLK_BACKSPACE, 0x08},
        {SDLK_TAB, 0x09},
        {SDLK_KP_ENTER, VK_RETURN},
        {SDLK_PAUSE, 0x13},
        {SDLK_CAPSLOCK, 0x14},
        {SDLK_PAGEUP, 0x21},
        {SDLK_PAGEDOWN, 0x22},
        {SDLK_END, 0x23},
        {SDLK_HOME, 0x24},
        {SDLK_PRINTSCREEN, 0x2C},
        {SDLK_INSERT, 0x2D},
        {SDLK_DELETE, 0x2E},
        {SDLK_LGUI, 0x5B},
        {SDLK_RGUI, 0x5C},
        {SDLK_APPLICATION, 0x5D},
        {SDLK_KP_PERIOD, 0x6E, KMOD_NUM},
        {SDLK_KP_0, 0x2D},
        {SDLK_KP_1, 0x23},
        {SDLK_KP_2, VK_DOWN},
        {SDLK_KP_3, 0x22},
        {SDLK_KP_4, VK_LEFT},
        {SDLK_KP_5, 0x0C},
        {SDLK_KP_6, VK_RIGHT},
        {SDLK_KP_7, 0x24},
        {SDLK_KP_8, VK_UP},
        {SDLK_KP_9, 0x21},
        {SDLK_KP_PERIOD, 0x2E},
        {SDLK_KP_MULTIPLY, 0x6A},
        {SDLK_KP_PLUS, 0x6B},
        {SDLK_KP_MINUS, 0x6D},
        {SDLK_KP_DIVIDE, 0x6F},
        {SDLK_NUMLOCKCLEAR, 0x90},
        {SDLK_SCROLLLOCK, 0x91},
        {SDLK_SEMICOLON, 0xBA},
        {SDLK_EQUALS, 0xBB},
        {SDLK_COMMA, 0xBC},
        {SDLK_MINUS, 0xBD},
        {SDLK_PERIOD, 0xBE},
        {SDLK_SLASH, 0xBF},
        {SDLK_BACKQUOTE, 0xC0},
        {SDLK_LEFTBRACKET, 0xDB},
        {SDLK_BACKSLASH, 0xDC},
        {SDLK_RIGHTBRACKET, 0xDD},
        {SDLK_QUOTE, 0xDE},
    };
    // Letters and digits are their own characters; F1 to F24 run from 0x70, the keypad's digits
    // with Num Lock from 0x60.
    for (int i = 0; i < 26; ++i)
        cases.push_back({SDLK_a + i, 'A' + i});
    for (int i = 0; i < 10; ++i)
        cases.push_back({SDLK_0 + i, '0' + i});
    const SDL_Keycode functionKeys[] = {SDLK_F1,  SDLK_F2,  SDLK_F3,  SDLK_F4,  SDLK_F5,  SDLK_F6,
                                        SDLK_F7,  SDLK_F8,  SDLK_F9,  SDLK_F10, SDLK_F11, SDLK_F12,
                                        SDLK_F13, SDLK_F14, SDLK_F15, SDLK_F16, SDLK_F17, SDLK_F18,
                                        SDLK_F19, SDLK_F20, SDLK_F21, SDLK_F22, SDLK_F23, SDLK_F24};
    // The code for the function key at index i is 0x70 + i, so F1 gives 0x70, F12 gives 0x7B and
    // F24 gives 0x87. Index 9 (F10) is skipped because it produces system-key messages.
    for (int i = 0; i < 24; ++i)
        if (i != 9) // F10 is a system key (below)
            cases.push_back({functionKeys[i], 0x70 + i});
    const SDL_Keycode padDigits[] = {SDLK_KP_0, SDLK_KP_1, SDLK_KP_2, SDLK_KP_3, SDLK_KP_4,
                                     SDLK_KP_5, SDLK_KP_6, SDLK_KP_7, SDLK_KP_8, SDLK_KP_9};
    // With Num Lock set, KP_0 maps to 0x60 and KP_9 to 0x69.
    for (int i = 0; i < 10; ++i)
        cases.push_back({padDigits[i], 0x60 + i, KMOD_NUM});
    // Each case is pushed and then drained on its own, so a wrong count in one case cannot shift
    // the next case's messages.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(SDL_GetKeyName(c.sym)) + (c.mod & KMOD_NUM ? " with Num Lock" : ""));
        Key(SDL_KEYDOWN, c.sym, c.mod);
        Key(SDL_KEYDOWN, c.sym, c.mod, true); // auto-repeat
        Key(SDL_KEYUP, c.sym, c.mod);
        std::vector<Message> got = Taken();
        // ASSERT rather than EXPECT, so the indexes used below are never out of range.
        ASSERT_EQ(got.size(), 3u);
        EXPECT_EQ(got[0].message, WM_KEYDOWN);
        EXPECT_EQ(got[1].message, WM_KEYDOWN);
        EXPECT_EQ(got[2].message, WM_KEYUP);
        for (const Message& m : got)
            EXPECT_EQ(m.wParam, uintptr_t(c.vk));
        EXPECT_FALSE(got[0].lParam & KEY_PREVIOUS_DOWN);
        EXPECT_TRUE(got[1].lParam & KEY_PREVIOUS_DOWN);
    }
}

TEST_F(RealEventsTest, TheKeyStateFollowsTheMessagesTaken) {
    Key(SDL_KEYDOWN, SDLK_RSHIFT);
    Key(SDL_KEYDOWN, SDLK_v);
    // The key state is checked only after the messages are taken, because it is expected to follow
    // what PeekMessage has handed out, not what was pushed.
    Taken();
    EXPECT_TRUE(plat::IsKeyDown(VK_SHIFT));
    EXPECT_TRUE(plat::IsKeyDown('V'));
    Key(SDL_KEYUP, SDLK_RSHIFT);
    Taken();
    EXPECT_FALSE(plat::IsKeyDown(VK_SHIFT));
    // Releasing right shift clears VK_SHIFT, since both shifts map to that one code. V was never
    // released, so it stays down.
    EXPECT_TRUE(plat::IsKeyDown('V'));
}

TEST_F(RealEventsTest, AltCombinationsAndF10AreSystemKeys) {
    Key(SDL_KEYDOWN, SDLK_LALT, KMOD_LALT);
    Key(SDL_KEYDOWN, SDLK_F4, KMOD_LALT);
    Key(SDL_KEYDOWN, SDLK_x, KMOD_RALT);
    Key(SDL_KEYDOWN, SDLK_F10);
    Key(SDL_KEYUP, SDLK_F10);
    std::vector<Message> got = Taken();
    ASSERT_EQ(got.size(), 5u);
    // F4 held with Alt is expected to give 0x73, the same code the function-key rule gives (0x70 +
    // 3). With the right Alt, x still gives 'X'.
    const int vks[] = {0x12, 0x73, 'X', VK_F10, VK_F10};
    // Only the first four entries are system key downs; the fifth message is F10's release, which
    // is checked separately below.
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(got[i].message, WM_SYSKEYDOWN) << i;
        EXPECT_EQ(got[i].wParam, uintptr_t(vks[i])) << i;
    }
    EXPECT_EQ(got[4].message, WM_SYSKEYUP);
}

TEST_F(RealEventsTest, MouseButtonsAndQuickDoubleClicks) {
    Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 10, 20);
    Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1, 10, 20);
    Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 2, 10, 20);
    Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 2, 10, 20);
    Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 30, 40);
    Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 2, 30, 40);
    // The middle press is expected to produce no message, because the list below ends at the right
    // double-click.
    Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 1, 30, 40);
    std::vector<Message> got = Taken();
    std::vector<uint32_t> messages;
    for (const Message& m : got)
        messages.push_back(m.message);
    EXPECT_EQ(messages, (std::vector<uint32_t>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP,
                                               WM_RBUTTONDOWN, WM_RBUTTONDBLCLK}));
    // Only the first message's position is checked; MakeLParam packs x=10 and y=20.
    EXPECT_EQ(got[0].lParam, MakeLParam(10, 20));
}

TEST_F(RealEventsTest, MovesAreReportedOnlyOverTheClientArea) {
    Motion(0, 0);
    Motion(359, 599);
    // These three points are outside the area: x of -3, x of 360 (one past the width) and y of 600
    // (one past the height). Only the first two points stay.
    Motion(-3, 10);
    Motion(360, 10);
    Motion(10, 600);
    std::vector<Message> got = Taken();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].lParam, MakeLParam(0, 0));
    EXPECT_EQ(got[1].lParam, MakeLParam(359, 599));
}

TEST_F(RealEventsTest, WindowEventsBecomeTheirMessages) {
    struct Case {
        Uint8 event; // a window event, or 0 for SDL's quit
        uint32_t message;
        uintptr_t wParam;
        intptr_t lParam;
    } cases[] = {
        {SDL_WINDOWEVENT_FOCUS_GAINED, WM_ACTIVATEAPP, 1, 0},
        {SDL_WINDOWEVENT_FOCUS_LOST, WM_ACTIVATEAPP, 0, 0},
        {SDL_WINDOWEVENT_ENTER, WM_SETCURSOR, 0, 0},
        {SDL_WINDOWEVENT_MOVED, WM_MOVE, 0, MakeLParam(-20, 300)},
        {SDL_WINDOWEVENT_CLOSE, WM_CLOSE, 0, 0},
        {0, WM_CLOSE, 0, 0},
    };
    // Each window event must produce exactly one message, which is why a second PeekMessage must
    // find the queue empty.
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.event));
        SDL_Event e{};
        // A case whose event is 0 pushes SDL_QUIT instead, which is expected to produce WM_CLOSE
        // like the window's close.
        e.type = c.event ? SDL_WINDOWEVENT : SDL_QUIT;
        e.window.event = c.event;
        // data1 and data2 are set for every case, but only MOVED is expected to carry them, as
        // MakeLParam(-20, 300); the negative x must survive the packing.
        e.window.data1 = -20;
        e.window.data2 = 300;
        SDL_PushEvent(&e);
        Message m;
        ASSERT_TRUE(plat::PeekMessage(m));
        EXPECT_EQ(m.message, c.message);
        EXPECT_EQ(m.wParam, c.wParam);
        EXPECT_EQ(m.lParam, c.lParam);
        EXPECT_FALSE(plat::PeekMessage(m));
    }
    plat::ClipCursor(nullptr); // focus coming back asks for the confinement again
}

// Runs without the fixture, so no window is created, and the box has nowhere to show.
TEST(RealWarningBox, WithoutADisplayTheTextGoesToStandardErrorAndTheGameGoesOn) {
    testing::internal::CaptureStderr();
    // A return of 0 is what lets the caller go on. The message is written with its caller name and
    // text joined by " : ", as the second check below expects.
    EXPECT_EQ(qeSystem::ShowError("qeSound::LoadObject", "WAVEリソースが見つかりません"), 0);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("エラー発生"), std::string::npos) << err;
    EXPECT_NE(err.find("qeSound::LoadObject : WAVEリソースが見つかりません"), std::string::npos) << err;
}

} // namespace
