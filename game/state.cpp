/*
 * Puts the run-time records back to their starting values. ResetGameState reseeds the random
 * source and clears the ship, shots, drops, clocks and pause. ResetBackgroundAndScore restores the
 * background planes, score, lives, power count and ship position. The two set none of the same
 * fields, but both call ResetPowerUpItem: here with false, there with true, so whichever runs last
 * decides.
 */
#include "game/state.h"
#include "bullets/pools.h"
#include "engine/system.h"
#include "game/backgrounds.h"
#include "game/drops.h"
#include "game/enemies.h"
#include "game/missiles.h"
#include "game/particles.h"
#include "game/ship.h"
#include "game/weapons.h"
#include "layouts/layout.h"
#include "platform/random.h"

void ResetGameState() {
    // Seeded from the clock in whole seconds.
    plat::SeedRandom(uint32_t(qeSystem::TimeSeconds()));
    ResetPowerUpItem(false);
    ResetCoins(droppedCoins.data(), DroppedCoinCount);
    ResetSideMissiles();

    PlayerState& p = playerState;
    p.laserStep = 0;
    p.bankFrame = 3;
    p.bankDirection = 0;
    p.flameFrame = 0;
    p.vx = 0;
    p.vy = 0;
    p.mainVolleyCounter = 0;
    p.rearVolleyCounter = 0;
    p.leftMissileCounter = 0;
    p.rightMissileCounter = 0;
    p.alive = 1;
    p.invincible = 0;
    p.invincibleTimer = 0;
    p.mainMuzzleFlash = 0;
    p.rearMuzzleFlash = 0;
    scoreState.musicFrameCount = 0;
    scoreState.stageClock = 0;
    scoreState.paused = 0;
    scoreState.continuePrompt = 0;

    ResetLaser();
    ResetDebris();
    ResetParticles();
    ResetShots();
    ResetSmallEnemies();
    ResetSmallEnemyShotPools();
    ResetStars();
}

void ResetBackgroundAndScore() {
    ResetBackgroundPlanes();
    playerState.level = 0;
    scoreState.score = 0;
    scoreState.powerCount = 5;
    scoreState.lives = 999;
    playerState.x = float(FieldX0 + 150);
    playerState.y = float(ScreenH - 80);
    ResetPowerUpItem(true);
}
