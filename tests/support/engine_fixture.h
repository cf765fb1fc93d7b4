// Puts the headless platform and the engine's shell state back to a fresh start.
#pragma once
#include "engine/draw.h"
#include "engine/game_entry.h"
#include "engine/input.h"
#include "engine/sound.h"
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
    // What the timing start-up sets before the program's entry.
    qeSystem::InitFrameTimer(60);
    frameLimiter = 1;
    qeDraw::SetVSync(0);
    // The rest of the engine's state as the program starts with it.
    screenTransition = {};
    qeDraw::FreeFontBlock();
    cursorConfined = 0;
    clientOrigin = {};
    presentRect = {};
    FieldRect = {};
    for (int32_t& slot : waitSlots)
        slot = 0;
    sysKeyMode = 0;
    midiOpen = 0;
    midiLoop = 1;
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

// What the window procedure did with one message: its result, and whether it passed the message
// on to the default procedure (a refused message is answered without it).
struct Handled {
    intptr_t result;
    bool passedOn;
};
inline Handled SendToWindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    headless::ClearPassedToDefault();
    intptr_t result = qeSystem::WindowProc(message, wParam, lParam);
    return {result, !headless::PassedToDefault().empty()};
}

class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetEngineForTest(); }
};
