// The full-screen display mode on the real backend (SDL's dummy video driver): the window goes
// full screen at the game's mode and back to the desktop when the mode is restored; and no window
// is made where nobody could see it.
#include "engine/system.h"
#include "platform/display.h"
#include "platform/sdl/sdl_internal.h"
#include "platform/window.h"

#include <SDL.h>
#include <cstdlib>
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
