// The enemy side's reset: bosses, warning pictures, explosion sets, stage coins and every boss
// bullet pool.
#include "bullets/pools.h"
#include "game/bosses.h"
#include "game/drops.h"
#include "game/state.h"

namespace {

// Fields not set here, such as hitFlag, keep their values, which is why ResetEnemyObjects clears
// bossOne.hitFlag itself.
void ParkBoss(BossState& boss, float hitPoints) {
    boss.x = ParkX;
    boss.y = ParkY;
    boss.scriptClock = 0;
    boss.hitPoints = hitPoints;
    boss.defeatClock = 0;
    boss.attackCounter = 0;
    boss.rockFrame = 0;
}

// Works for any set size; each explosion gets 0 in its first member and the park position after
// it.
template <size_t N> void ParkExplosions(std::array<BossExplosion, N>& set) {
    for (BossExplosion& e : set)
        e = {0, ParkX, ParkY};
}

} // namespace

void ResetEnemyObjects() {
    ResetBossPools();

    // Hit points differ per boss: 1020 for boss one and 1500 for the second spare.
    ParkBoss(bossOne, 1020);
    ParkBoss(bossTwo, 1000);
    ParkBoss(bossThree, 1000);
    bossOne.hitFlag = 0;
    ParkBoss(spareBossOne, 1000);
    ParkBoss(spareBossTwo, 1500);

    warningOne = {ParkX, ParkY, 0};
    warningTwo = {ParkX, ParkY, 0};

    ParkExplosions(sharedExplosions);
    ParkExplosions(bossOneSmallExplosions);
    ParkExplosions(bossTwoLargeExplosions);
    ParkExplosions(bossTwoSmallExplosions);
    ParkExplosions(bossThreeLargeExplosions);
    ParkExplosions(bossThreeSmallExplosions);

    // Each stage's coin array is reset with its own length.
    for (auto& coins : stageCoins)
        ResetCoins(coins.data(), int(coins.size()));
}
