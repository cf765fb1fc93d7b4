// The enemy side's reset; the bullet pools join it as they land.
#include "game/state.h"

void ResetEnemyObjects() {
    bossOne = BossState{ParkX, ParkY, 0, 1020, 0, 0, 0, 0};
    bossTwo = BossState{ParkX, ParkY, 0, 1000, 0, 0, 0, 0};
    bossThree = BossState{ParkX, ParkY, 0, 1000, 0, 0, 0, 0};
    spareBossOne = BossState{ParkX, ParkY, 0, 1000, 0, 0, 0, 0};
    spareBossTwo = BossState{ParkX, ParkY, 0, 1500, 0, 0, 0, 0};
}
