// Puts the headless platform and the engine's shell state back to a fresh start.
#pragma once
#include "engine/draw.h"
#include "engine/input.h"
#include "engine/sound.h"
#include "engine/system.h"
#include "layouts/layout.h"
#include "platform/headless.h"
#include "platform/random.h"
#include "platform/window.h"
#include <gtest/gtest.h>

// The game under test (the real one, or the engine tests' stand-in) hands the engine its table.
void RegisterGame();

inline void ResetEngineForTest() {
    RegisterGame();
    headless::Reset();
    qeSystem::ResetShellState();
    qeSystem::ResetShutdownFlag();
    // The timing start-up that runs before the program's entry.
    qeSystem::InitTiming();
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

// Starts the program through its own start-up (window, seed, asset loading), without its loop.
inline void StartGameForTest() {
    ASSERT_EQ(qeSystem::StartUp(), qeSystem::StartUpReady);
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
