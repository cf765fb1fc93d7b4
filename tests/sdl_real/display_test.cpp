// The full-screen display mode on the real backend (SDL's dummy video driver): the window goes
// full screen at the game's mode and back to the desktop when the mode is restored; and no window
// is made where nobody could see it.
#include "engine/system.h"
#include "platform/display.h"
#include "platform/sdl/sdl_internal.h"
#include "platform/window.h"

#include <SDL.h>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

intptr_t NoProc(uint32_t, uintptr_t, intptr_t) {
    return 0;
}

TEST(RealDisplayTest, TheWindowGoesFullScreenAtTheModeAndBackWhenItIsRestored) {
    qeSystem::ResetShellState();
    ASSERT_TRUE(plat::OpenDisplay());
    ASSERT_TRUE(plat::CreateMainWindow("display", 640, 480, true, &NoProc));
    SDL_Window* window = plat::sdl::MainWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(plat::SetDisplayMode(640, 480, 32)) << "only at the full-screen level";
    ASSERT_TRUE(plat::SetCooperativeLevel(true));
    ASSERT_TRUE(plat::SetDisplayMode(640, 480, 32));
    EXPECT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN);
    plat::RestoreDisplayMode();
    EXPECT_FALSE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN);
    plat::CloseDisplay();
    plat::DestroyMainWindow();
}

// The window (and with it the renderer, and every texture SDL made for it) can go before the primary
// surface is released: the screen is then invalid, and neither presenting nor releasing it hands
// SDL a texture it has already freed.
TEST(RealDisplayTest, ThePrimarySurfaceOutlivingTheWindowIsInvalidAndReleasesCleanly) {
    qeSystem::ResetShellState();
    ASSERT_TRUE(plat::OpenDisplay());
    ASSERT_TRUE(plat::CreateMainWindow("display", 64, 48, false, &NoProc));
    plat::Surface* primary = plat::CreatePrimarySurface(64, 48, false);
    ASSERT_NE(primary, nullptr);
    plat::Surface* back = plat::CreateSurface(64, 48, true);
    ASSERT_NE(back, nullptr);
    const plat::ScreenRect all{0, 0, 64, 48};
    EXPECT_EQ(plat::Present(primary, back, all, all), plat::SurfaceOk);
    plat::DestroyMainWindow();
    EXPECT_EQ(plat::Present(primary, back, all, all), plat::SurfaceInvalid);
    plat::ReleasePrimarySurface(primary);
    plat::ReleaseSurface(back);
    plat::CloseDisplay();
    // A new window takes a new screen.
    ASSERT_TRUE(plat::CreateMainWindow("display", 64, 48, false, &NoProc));
    primary = plat::CreatePrimarySurface(64, 48, false);
    ASSERT_NE(primary, nullptr);
    back = plat::CreateSurface(64, 48, true);
    EXPECT_EQ(plat::Present(primary, back, all, all), plat::SurfaceOk);
    plat::ReleasePrimarySurface(primary);
    plat::ReleaseSurface(back);
    plat::DestroyMainWindow();
}

// Where another window uncovers part of the game's window, the window shows its last picture
// again (black before the first) once the game presents no frames of its own; a game that is
// presenting gets it with its next frame and nothing is presented in between. The software
// renderer draws into the window's surface, so what is shown is read there, and the other
// window's pixels are painted there.
TEST(RealDisplayTest, AnUncoveredWindowShowsItsLastPictureOnceNoFrameComes) {
    qeSystem::ResetShellState();
    ASSERT_TRUE(plat::OpenDisplay());
    ASSERT_TRUE(plat::CreateMainWindow("display", 64, 48, false, &NoProc));
    plat::ShowMainWindow();
    SDL_Window* window = plat::sdl::MainWindow();
    plat::Surface* primary = plat::CreatePrimarySurface(64, 48, false);
    ASSERT_NE(primary, nullptr);
    plat::Surface* back = plat::CreateSurface(64, 48, true);
    ASSERT_NE(back, nullptr);
    SDL_Surface* shown = SDL_GetWindowSurface(window);
    ASSERT_NE(shown, nullptr);
    const auto shownAt = [&](int x, int y) {
        Uint8 r = 0, g = 0, b = 0;
        SDL_LockSurface(shown);
        const auto* row = static_cast<const Uint8*>(shown->pixels) + ptrdiff_t(y) * shown->pitch;
        Uint32 pixel = 0;
        std::memcpy(&pixel, row + x * shown->format->BytesPerPixel, shown->format->BytesPerPixel);
        SDL_UnlockSurface(shown);
        SDL_GetRGB(pixel, shown->format, &r, &g, &b);
        return (Uint32(r) << 16) | (Uint32(g) << 8) | b;
    };
    const Uint32 white = 0xFFFFFF;
    // Puts a colour straight into what the window shows, where only a repaint would change it.
    const auto paintShown = [&](Uint8 r, Uint8 g, Uint8 b) {
        SDL_FillRect(shown, nullptr, SDL_MapRGB(shown->format, r, g, b));
    };
    const auto coverAndUncover = [&] {
        paintShown(255, 255, 255);
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_EXPOSED;
        e.window.windowID = SDL_GetWindowID(window);
        SDL_PushEvent(&e);
    };
    const auto takeMessages = [] {
        Message m;
        while (plat::PeekMessage(m)) {
        }
    };
    const auto waitPastAFrame = [] { SDL_Delay(250); }; // no frame for longer than a game's pause

    // Before the first frame: black.
    coverAndUncover();
    waitPastAFrame();
    takeMessages();
    EXPECT_EQ(shownAt(10, 10), 0u);

    // Uncovered just after a frame: the next frame repaints it; nothing before that. Seen where
    // the messages are taken well within the idle time after the frame (tried again where the
    // machine was too busy for that).
    const plat::ScreenRect all{0, 0, 64, 48};
    bool seenBetweenFrames = false;
    for (int tries = 0; tries < 20 && !seenBetweenFrames; ++tries) {
        plat::FillRect(back, 0, 0, 64, 48, 0x00C08040);
        ASSERT_EQ(plat::Present(primary, back, all, all), plat::SurfaceOk);
        const Uint32 presented = SDL_GetTicks();
        EXPECT_EQ(shownAt(10, 10), 0xC08040u);
        coverAndUncover();
        takeMessages();
        if (SDL_GetTicks() - presented < 50) {
            seenBetweenFrames = true;
            EXPECT_EQ(shownAt(10, 10), white) << "presented again between the game's frames";
        }
    }
    EXPECT_TRUE(seenBetweenFrames) << "the messages were never taken soon after a frame";
    plat::FillRect(back, 0, 0, 64, 48, 0x00204060);
    ASSERT_EQ(plat::Present(primary, back, all, all), plat::SurfaceOk);
    EXPECT_EQ(shownAt(10, 10), 0x204060u);
    // The game's frame was the repaint: once frames stop, nothing repaints the window again. A
    // colour put into the window after the frame, which any repaint would paint over, stays.
    paintShown(0x10, 0x30, 0x50);
    waitPastAFrame();
    takeMessages();
    EXPECT_EQ(shownAt(10, 10), 0x103050u) << "the frame is repainted once, by the game";

    // Uncovered while no frame comes (a warning box, the pause): the last picture again.
    coverAndUncover();
    waitPastAFrame();
    takeMessages();
    EXPECT_EQ(shownAt(10, 10), 0x204060u);

    plat::ReleasePrimarySurface(primary);
    plat::ReleaseSurface(back);
    plat::CloseDisplay();
    plat::DestroyMainWindow();
}

// With no display to be had, SDL falls back on a driver that shows nothing; the window then counts
// as not made (the game ends instead of running unseen), unless that driver was asked for. Run in
// a fresh process, since video can be set up only once per process here.
TEST(RealDisplayTest, AWindowNobodyCanSeeIsNotMadeUnlessAskedFor) {
    struct Case {
        const char* asked; // SDL_VIDEODRIVER, or none
        bool made;
    };
    for (const Case& c : {Case{nullptr, false}, Case{"offscreen", true}}) {
        SCOPED_TRACE(c.asked ? c.asked : "none");
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        EXPECT_EXIT(
            {
                if (c.asked)
                    setenv("SDL_VIDEODRIVER", c.asked, 1);
                else
                    unsetenv("SDL_VIDEODRIVER");
                setenv("DISPLAY", ":65000", 1); // no such server
                unsetenv("WAYLAND_DISPLAY");
                qeSystem::ResetShellState();
                const bool made = plat::CreateMainWindow("unseen", 64, 48, false, &NoProc);
                _exit(made == c.made ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
    }
}

} // namespace
