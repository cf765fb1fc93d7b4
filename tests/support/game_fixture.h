// Runs the whole game headless: the real game and engine on the headless platform, with the data
// files generated into the build directory.
#pragma once
#include "engine/draw.h"
#include "engine/input.h"
#include "engine/system.h"
#include "game/assets.h"
#include "game/state.h"
#include "layouts/layout.h"
#include "platform/headless.h"
#include "platform/window.h"
#include "support/engine_fixture.h"

class GameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetEngineForTest();
        headless::SetModuleFileName(SKARDEN_DATA_DIR "skarden-test");
        StartGameForTest();
    }

    // Steps the main loop, advancing the virtual clock by ms before each pass, until `frames` scene
    // frames have run (a pass that is not due runs no frame).
    void RunFrames(int frames, uint32_t ms = 17) {
        int framesRun = 0;
        for (int guard = 0; framesRun < frames && guard < frames * 100 + 100; ++guard) {
            Message m;
            while (plat::PeekMessage(m)) {
                if (m.message == WM_QUIT)
                    return;
                plat::DispatchMessage(m);
            }
            headless::AdvanceMs(ms);
            int64_t dueBefore = lastDueTick;
            qeSystem::RunPass();
            if (lastDueTick != dueBefore)
                ++framesRun;
        }
    }

    // Dispatches every waiting message without running a pass.
    void DrainMessages() {
        Message m;
        while (plat::PeekMessage(m))
            if (m.message != WM_QUIT)
                plat::DispatchMessage(m);
    }
};
