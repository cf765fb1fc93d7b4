// The full-screen display mode on the real backend (SDL's dummy video driver): the window goes
// full screen at the game's mode and back to the desktop when the mode is restored.
#include "engine/system.h"
#include "platform/display.h"
#include "platform/sdl/sdl_internal.h"
#include "platform/window.h"

#include <SDL.h>
#include <gtest/gtest.h>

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

} // namespace
