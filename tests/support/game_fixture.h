// Runs the whole game headless: the real game and engine on the headless platform, with the data
// files generated into the build directory.
#pragma once
#include "bullets/pools.h"
#include "engine/draw.h"
#include "engine/input.h"
#include "engine/system.h"
#include "game/assets.h"
#include "game/backgrounds.h"
#include "game/bosses.h"
#include "game/drops.h"
#include "game/enemies.h"
#include "game/missiles.h"
#include "game/particles.h"
#include "game/scenes.h"
#include "game/ship.h"
#include "game/state.h"
#include "game/weapons.h"
#include "layouts/layout.h"
#include "platform/headless.h"
#include "platform/window.h"
#include "support/engine_fixture.h"

// Puts every record of the game's side back to its value at program start (all of them start
// zeroed), so that no test sees what another one left behind. The picture and sound handles are
// set again by the loader. A new global of the game belongs here.
inline void ResetGameForTest() {
    playerState = {};
    scoreState = {};
    bossOne = {};
    bossTwo = {};
    bossThree = {};
    spareBossOne = {};
    spareBossTwo = {};
    playerKeys = {};
    backgroundPlanes = {};
    stars = {};
    homeBase = {};
    warningOne = {};
    warningTwo = {};
    sharedExplosions = {};
    bossOneSmallExplosions = {};
    bossTwoLargeExplosions = {};
    bossTwoSmallExplosions = {};
    bossThreeLargeExplosions = {};
    bossThreeSmallExplosions = {};
    powerUpItem = {};
    droppedCoins = {};
    stageCoins = {};
    smallEnemies = {};
    leftMissiles = {};
    rightMissiles = {};
    leftMissileLatch = {};
    rightMissileLatch = {};
    bossSparks = {};
    bossSmokeA = {};
    bossSmokeB = {};
    debrisPieces = {};
    mainShots = {};
    rearShots = {};
    laserSegments = {};
    sequencerCounts = {};
#define SKARDEN_CLEAR_POOL(ID, ...) pool_##ID = {};
    SKARDEN_BULLET_POOLS(SKARDEN_CLEAR_POOL)
#undef SKARDEN_CLEAR_POOL
}

class GameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetEngineForTest();
        ResetGameForTest();
        headless::SetModuleFileName(SKARDEN_DATA_DIR "skarden-test");
        StartGameForTest();
    }

    // Steps the program's main loop until `frames` scene frames have run (a pass that is not due
    // runs no frame): the waiting messages, one step each, then the virtual clock advances by ms
    // before the step that runs the pass.
    void RunFrames(int frames, uint32_t ms = 17) {
        int framesRun = 0;
        for (int guard = 0; framesRun < frames && guard < frames * 100 + 100; ++guard) {
            while (headless::MessagesWaiting())
                if (qeSystem::MainLoopStep() == qeSystem::LoopQuit)
                    return;
            headless::AdvanceMs(ms);
            int64_t dueBefore = lastDueTick;
            if (qeSystem::MainLoopStep() == qeSystem::LoopQuit)
                return;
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
