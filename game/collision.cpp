#include "game/collision.h"
#include "engine/sound.h"
#include "engine/system.h"
#include "game/assets.h"
#include "game/drops.h"
#include "game/enemies.h"
#include "game/state.h"
#include "game/weapons.h"
#include <algorithm>

namespace {

constexpr int32_t MaxScore = 999999999;

// A box around a truncated position: the point hits when it lies in [x + left, x + right] x
// [y + top, y + bottom], every bound included.
struct TargetBox {
    int left, right, top, bottom;
    bool Holds(int x, int y, int px, int py) const {
        return px >= x + left && px <= x + right && py >= y + top && py <= y + bottom;
    }
};

// The ship's point against a pickup, and a shot's point against a small enemy.
constexpr TargetBox PowerUpBox = {-60, 60, -60, 60};
constexpr TargetBox CoinBox = {-60, 60, -60, 40};
constexpr TargetBox EnemyBox = {-40, 50, -60, 50};
constexpr int PowerUpPoints = 2555;
constexpr int CoinPoints = 558;
constexpr int EnemyPoints = 100;
// The pickups and enemies are looked at only below these heights (float positions); the boxes
// then work on truncated ones.
constexpr float PowerUpBelow = 50.0f; // strictly
constexpr float CoinFrom = -10.0f;
constexpr float EnemyFrom = -10.0f;
constexpr float BossFrom = 0.0f;

// A boss a shot can hit, in the order the shots meet them.
struct BossTarget {
    BossState* boss;
    void (*onHit)(); // null for the spare records, which have no hit flag of their own
    TargetBox box;
    int rearPoints, mainPoints;
};
constexpr std::array<BossTarget, 5> BossTargets = {{
    {&bossOne, OnBossHit_B1, {80, 300, 10, 200}, 100, 50},
    {&bossThree, OnBossHit_B3, {80, 300, 10, 200}, 100, 50},
    {&bossTwo, OnBossHit_B2, {50, 390, 10, 200}, 250, 60},
    // Placed by no scene: they lie parked below the screen and are never hit in play.
    {&spareBossOne, nullptr, {80, 300, 10, 200}, 100, 50},
    {&spareBossTwo, nullptr, {80, 300, 10, 200}, 100, 50},
}};
constexpr float ShotDamagePerSecond = 100.0f;
constexpr int ShotGoneXY = 5000;

void PickUpItems(int sx, int sy) {
    const PowerUpItem& p = powerUpItem;
    if (p.active && p.y > PowerUpBelow && PowerUpBox.Holds(int(p.x), int(p.y), sx, sy)) {
        OnPowerUpCollected();
        AddScore(PowerUpPoints);
    }
    // A coin is not looked at for having been collected: every frame of overlap during its
    // sparkle pays again.
    for (int i = 0; i < DroppedCoinCount; ++i) {
        const Coin& c = droppedCoins[size_t(i)];
        if (c.y >= CoinFrom && CoinBox.Holds(int(c.x), int(c.y), sx, sy)) {
            OnCoinCollected_Drop(i);
            AddScore(CoinPoints);
        }
    }
}

// One shot after its move: it flies on through small enemies, scoring on every frame of overlap,
// and ends on the first boss it reaches.
void HitWithShot(PlayerShot& s, bool rear) {
    for (int i = 0; i < SmallEnemyCount; ++i) {
        const SmallEnemy& e = smallEnemies[size_t(i)];
        if (e.y >= EnemyFrom && EnemyBox.Holds(int(e.x), int(e.y), s.x, s.y)) {
            OnEnemyHit(i);
            AddScore(EnemyPoints);
        }
    }
    for (const BossTarget& t : BossTargets) {
        BossState& b = *t.boss;
        if (b.y < BossFrom || !t.box.Holds(int(b.x), int(b.y), s.x, s.y))
            continue;
        if (t.onHit)
            t.onHit();
        AddScore(rear ? t.rearPoints : t.mainPoints);
        b.hitPoints -= ShotDamagePerSecond * dt;
        s.active = 0;
        s.x = ShotGoneXY;
        s.y = ShotGoneXY;
        return;
    }
}

template <size_t N> void FlyShots(std::array<PlayerShot, N>& shots, bool (*move)(int), bool rear) {
    for (size_t i = 0; i < N; ++i) {
        if (!shots[i].active)
            continue;
        // A shot that leaves the screen ends at (5000, 5000), out of every box.
        if (move(int(i)))
            HitWithShot(shots[i], rear);
    }
}

void SetHitFlag(BossState& boss) {
    boss.hitFlag = 1;
}

} // namespace

void ResolveHits() {
    int sx = int(playerState.x);
    int sy = int(playerState.y);
    PickUpItems(sx, sy);
    FlyShots(rearShots, MovePlayerShot_Rear, true);
    FlyShots(mainShots, MovePlayerShot_Main, false);
}

void AddScore(int points) {
    ScoreState& s = scoreState;
    if (s.scoringMode == 1)
        s.score += points;
    s.score = std::min(s.score, MaxScore);
    s.highScore = std::max(s.highScore, s.score);
}

void OnPowerUpCollected() {
    powerUpItem.picked = 1;
    qeSound::PlayObject(sndBOM, -1);
}

void OnCoinCollected_Drop(int coin) {
    droppedCoins[size_t(coin)].collected = 1;
    qeSound::PlayObject(sndBOM, -1);
}

void OnEnemyHit(int enemy) {
    if (enemy >= 0 && enemy < SmallEnemyCount)
        smallEnemies[size_t(enemy)].hit = 1;
}

void OnBossHit_B1() {
    SetHitFlag(bossOne);
}
void OnBossHit_B2() {
    SetHitFlag(bossTwo);
}
void OnBossHit_B3() {
    SetHitFlag(bossThree);
}
