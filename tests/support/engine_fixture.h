// Puts the headless platform and the engine's shell state back to a fresh start.
#pragma once
#include "engine/game_entry.h"
#include "engine/system.h"
#include "layouts/layout.h"
#include "platform/headless.h"
#include "platform/random.h"
#include "platform/window.h"
#include <gtest/gtest.h>

inline void ResetEngineForTest() {
    headless::Reset();
    qeSystem::ResetShellState();
    qeSystem::ResetShutdownFlag();
    qeSystem::InitFrameTimer(60);
    frameLimiter = 1;
    plat::SeedRandom(1);
}

// Opens the window and loads the game the way WinMain does, without its loop.
inline void StartGameForTest() {
    fullScreen = IsFullScreenLayout() ? 1 : 0;
    ASSERT_TRUE(plat::CreateMainWindow("VORNA SKARDEN SF SHOOTING VERSION2", ScreenW, ScreenH,
                                       fullScreen != 0, &qeSystem::WindowProc));
    mainWindow = 1;
    plat::ShowMainWindow();
    LoadAssets();
    qeSystem::RestartFrameClock();
}

class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetEngineForTest(); }
};
