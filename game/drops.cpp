/*
 * Holds the pickup state and moves, draws and resets it: the power-up item and the coins that
 * exploding small enemies drop. The collision pass only sets picked or collected, and DrawPowerUp
 * and DrawCoin settle that touch on their next call, so a pickup counts only once its drawer has
 * run after the collision pass. Items that fall below the screen or finish settling are parked at
 * ParkX, ParkY and marked inactive.
 */
#include "game/drops.h"
#include "engine/draw.h"
#include "engine/system.h"
#include "game/assets.h"
#include "game/enemies.h"
#include "game/loop_animation.h"
#include "game/state.h"
#include "layouts/layout.h"
#include "platform/random.h"

PowerUpItem powerUpItem{};
std::array<Coin, DroppedCoinCount> droppedCoins{};
std::array<std::array<Coin, 30>, 3> stageCoins{};

namespace {

// Falls while active; active or not, an item below the screen is parked, so a coin that leaves
// during its sparkle vanishes at once while the sparkle runs on unseen.
template <class Item> void Fall(Item& item) {
    if (item.active)
        item.y += item.fallSpeed * dt;
    if (item.y > float(ScreenH)) {
        item.active = 0;
        item.x = ParkX;
        item.y = ParkY;
    }
}

} // namespace

void ResetPowerUpItem(bool everything) {
    // The carried power-up and the drop count are saved first because the whole item is
    // overwritten next, and a partial reset puts them back.
    int32_t poweredUp = powerUpItem.poweredUp;
    int32_t dropCount = powerUpItem.dropCount;
    powerUpItem = PowerUpItem{ParkX, ParkY, 0, 0, 0, 0, 0};
    if (!everything) {
        powerUpItem.poweredUp = poweredUp;
        powerUpItem.dropCount = dropCount;
    }
}

void ResetCoins(Coin* coins, int count) {
    for (int i = 0; i < count; ++i)
        coins[i] = Coin{ParkX, ParkY, 0, 0, 0, 0, 0};
}

void SpawnPowerUp() {
    PowerUpItem& p = powerUpItem;
    if (p.active)
        return;
    // For a non-negative random value the column runs from FieldX0 - 10 to FieldX0 + 309, and the
    // fall speed next from 100 to 229 per second.
    p.x = float(plat::Random() % 320 - 10 + FieldX0);
    // The 60-tall item starts fully above the top edge and slides into view.
    p.y = -60;
    p.fallSpeed = float(plat::Random() % 130 + 100);
    p.active = 1;
    p.picked = 0;
    p.dropCount += 1;
}

void MovePowerUp() {
    Fall(powerUpItem);
}

void DrawPowerUp() {
    PowerUpItem& p = powerUpItem;
    if (!p.picked) {
        qeDraw::DrawObject(int(p.x), int(p.y), imgSPOWER1, 0, 0, 60, 60);
        return;
    }
    // Drops 1 and 2 add 1 to the power count, and the third and later add 2; for example,
    // dropCount 3 adds 2.
    int32_t& power = scoreState.powerCount;
    if (p.dropCount == 0) {
        // Dropped before the last death: it counts as the first drop of the new life.
        p.dropCount = 1;
        power += 2;
    } else if (p.dropCount <= 2) {
        power += 1;
    } else {
        power += 2;
    }
    p.poweredUp = 1;
    p.active = 0;
    p.picked = 0;
    p.x = ParkX;
    p.y = ParkY;
}

void DropCoin(int slot) {
    Coin& c = droppedCoins[size_t(slot)];
    if (c.active)
        return;
    // The coin shares its slot index with the small enemy that drops it, so a slot cannot drop a
    // second coin while its first still exists.
    const SmallEnemy& e = smallEnemies[size_t(slot)];
    c.x = e.x + 20;
    c.y = e.y + 20;
    // Coins fall at 110 to 269 per second for a non-negative random value.
    c.fallSpeed = float(plat::Random() % 160 + 110);
    c.active = 1;
    c.collected = 0;
    c.sparkleFrame = 0;
}

void MoveDroppedCoin(int i) {
    Fall(droppedCoins[size_t(i)]);
}

void DrawCoin(int i) {
    Coin& c = droppedCoins[size_t(i)];
    if (!c.collected) {
        qeDraw::DrawObject(int(c.x), int(c.y), imgCOIN1, 0, 0, 30, 30);
        return;
    }
    int s = c.sparkleFrame;
    // Each sparkle cell is 80 x 80 at column 80 * s, drawn 25 up and left so it is centred on the
    // 30 x 30 coin.
    qeDraw::DrawObject(int(c.x) - 25, int(c.y) - 25, imgCOINBK1, 80 * s, 0, 80 * s + 80, 80);
    // When the animation helper reports the sparkle done, the coin is cleared and parked, which
    // frees the slot for DropCoin.
    if (StepTwiceShownAnimation(c.sparkleFrame, c.sparkleLoops)) {
        c.active = 0;
        c.collected = 0;
        c.sparkleFrame = 0;
        c.sparkleLoops = 0;
        c.x = ParkX;
        c.y = ParkY;
    }
}
