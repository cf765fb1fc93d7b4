// The cursor confinement of the full-screen builds through the real backend: the rectangle holds
// while the window has focus, is asked for again each time focus comes back (the system drops it
// when focus leaves), and is let go at shutdown.
#include "engine/system.h"
#include "platform/sdl/sdl_internal.h"
#include "platform/window.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

intptr_t NoProc(uint32_t, uintptr_t, intptr_t) {
    return 0;
}

class RealCursorTest : public testing::Test {
  protected:
    void SetUp() override {
        qeSystem::ResetShellState();
        ASSERT_TRUE(plat::CreateMainWindow("cursor", 360, 600, false, &NoProc));
        window_ = plat::sdl::MainWindow();
        ASSERT_NE(window_, nullptr);
        Drain();
    }
    void TearDown() override {
        plat::ClipCursor(nullptr);
        plat::DestroyMainWindow();
    }
    static void Drain() {
        Message m;
        while (plat::PeekMessage(m)) {
        }
    }
    static void FocusGained() {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
        SDL_PushEvent(&e);
        Drain();
    }
    SDL_Window* window_ = nullptr;
};

TEST_F(RealCursorTest, TheRectangleIsAskedForAgainWhenFocusComesBack) {
    int x = 0, y = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    const int rect[4] = {x + 10, y + 20, x + 110, y + 220};
    plat::ClipCursor(rect);
    const SDL_Rect* held = SDL_GetWindowMouseRect(window_);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->x, 10);
    EXPECT_EQ(held->y, 20);
    EXPECT_EQ(held->w, 100);
    EXPECT_EQ(held->h, 200);
    // Held without a pointer grab, which would keep every other program from the pointer.
    EXPECT_FALSE(SDL_GetWindowFlags(window_) & SDL_WINDOW_MOUSE_GRABBED);

    // Focus leaves and the system lets the cursor go; when focus returns the rectangle is back.
    SDL_SetWindowMouseRect(window_, nullptr);
    FocusGained();
    held = SDL_GetWindowMouseRect(window_);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->w, 100);
    EXPECT_EQ(held->h, 200);
    EXPECT_FALSE(SDL_GetWindowFlags(window_) & SDL_WINDOW_MOUSE_GRABBED);
}

TEST_F(RealCursorTest, TheCursorShowsWhileItsCounterIsNotBelowZero) {
    // The counter goes up and down by one a call; bring it to 0 from wherever it stands.
    int count = plat::ShowCursor(true);
    while (count > 0)
        count = plat::ShowCursor(false);
    while (count < 0)
        count = plat::ShowCursor(true);
    ASSERT_EQ(count, 0);
    const struct {
        bool show;
        int count;
        int shown;
    } steps[] = {{false, -1, SDL_DISABLE}, {false, -2, SDL_DISABLE}, {true, -1, SDL_DISABLE},
                 {true, 0, SDL_ENABLE},    {true, 1, SDL_ENABLE},    {false, 0, SDL_ENABLE}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.count);
        EXPECT_EQ(plat::ShowCursor(s.show), s.count);
        EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), s.shown);
    }
}

TEST_F(RealCursorTest, ShutdownLetsTheCursorGo) {
    qeSystem::ConfineCursorRect(0, 0, 360, 600);
    ASSERT_NE(SDL_GetWindowMouseRect(window_), nullptr);
    qeSystem::ReleaseCursorClip();
    EXPECT_EQ(SDL_GetWindowMouseRect(window_), nullptr);
    EXPECT_FALSE(SDL_GetWindowFlags(window_) & SDL_WINDOW_MOUSE_GRABBED);
    // Nor does focus coming back take it again.
    FocusGained();
    EXPECT_EQ(SDL_GetWindowMouseRect(window_), nullptr);
    EXPECT_FALSE(SDL_GetWindowFlags(window_) & SDL_WINDOW_MOUSE_GRABBED);
}

} // namespace
