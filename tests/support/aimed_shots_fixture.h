// What the aimed-line and small-enemy shot tests share: the bosses, the ship and the small enemies
// at known places, every bullet pool parked, a fixed frame step, and the state put back afterwards.
#pragma once
#include "bullets/pools.h"
#include "engine/system.h"
#include "game/enemies.h"
#include "game/state.h"
#include "support/engine_fixture.h"

#include <numbers>

constexpr double Pi = std::numbers::pi;

class AimedShotTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        ResetBossPools();
        ResetSmallEnemyShotPools();
        playerState = {};
        playerState.alive = 1;
        bossOne = bossTwo = bossThree = {};
        smallEnemies = {};
        dt = 1.0f / 60.0f;
    }
    void TearDown() override {
        playerState = savedPlayer;
        bossOne = savedBosses[0];
        bossTwo = savedBosses[1];
        bossThree = savedBosses[2];
        smallEnemies = savedEnemies;
        dt = savedDt;
    }

    // Puts the ship so that its aim point, top-left + offset, lies at (x, y).
    static void AimAt(float x, float y, float offset = 15.0f) {
        playerState.x = x - offset;
        playerState.y = y - offset;
    }

  private:
    PlayerState savedPlayer = playerState;
    BossState savedBosses[3] = {bossOne, bossTwo, bossThree};
    std::array<SmallEnemy, SmallEnemyCount> savedEnemies = smallEnemies;
    float savedDt = dt;
};
