// The ship's side of a stage frame, played headless: a game started from the title, keys held through the
// headless message queue, and one frame of the ship, its weapons and its missiles in the order the stage
// scenes call them.
#pragma once
#include "game/drops.h"
#include "game/enemies.h"
#include "game/missiles.h"
#include "game/ship.h"
#include "game/weapons.h"
#include "platform/headless_audio.h"
#include "platform/surface.h"
#include "support/game_fixture.h"
#include <algorithm>

class ShipTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        // A game started from the title with Enter; the tests skip its screen transition, during
        // which every key reads up.
        headless::PressKey(VK_RETURN);
        RunFrames(1);
        headless::ReleaseKey(VK_RETURN);
        ASSERT_EQ(scene, SceneStageOne);
        screenTransition.counter = 0;
        screenTransition.direction = 0;
        playerKeys = PlayerKeys{};
        dt = 1.0f / 60.0f;
    }

    static void Hold(int vk) { headless::PressKey(vk); }
    static void Release(int vk) { headless::ReleaseKey(vk); }

    // One frame: the messages taken before the pass, then the stage's drawing order (shots and
    // missiles, ship, laser, latches), and after the present the ship's move, the shots' flight
    // (as the collision pass moves them) and the missiles.
    void ShipFrame() {
        DrainMessages();
        DrawPlayerShots();
        DrawSideMissiles_L();
        DrawSideMissiles_R();
        RunSideMissiles_L();
        RunSideMissiles_R();
        DrawPlayer();
        RunRayBeam();
        LatchSideMissile_L();
        LatchSideMissile_R();
        MovePlayer();
        for (int i = 0; i < RearShotCount; ++i)
            if (rearShots[size_t(i)].active)
                MovePlayerShot_Rear(i);
        for (int i = 0; i < MainShotCount; ++i)
            if (mainShots[size_t(i)].active)
                MovePlayerShot_Main(i);
        MoveSideMissiles_L();
        MoveSideMissiles_R();
    }
    static size_t SoundPlays() { return headless::SoundPlays().size(); }

    void ShipFrames(int n) {
        for (int i = 0; i < n; ++i)
            ShipFrame();
    }
};
