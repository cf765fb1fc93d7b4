// The three stage scenes: one frame shared by all three, shaped by each stage's
// setup.
#include "game/stages.h"
#include "engine/draw.h"
#include "engine/input.h"
#include "engine/sound.h"
#include "engine/system.h"
#include "game/backgrounds.h"
#include "game/collision.h"
#include "game/drops.h"
#include "game/enemies.h"
#include "game/hud.h"
#include "game/missiles.h"
#include "game/scenes.h"
#include "game/ship.h"
#include "game/weapons.h"
#include "state/assets.h"

#include <type_traits>

namespace {

// Makes one call of the frame, reported first to a watching test.
template <class... Args> void Call(void (*f)(Args...), std::type_identity_t<Args>... args) {
    ReportStageCall(f, int(args)...);
    f(args...);
}

constexpr int KeyY = 0x59;
constexpr int MusicCountWrap = 100999999;

// A dropped coin for each small-enemy slot, also in the stage without small
// enemies.
constexpr int CoinSlots = 15;

// The small enemies' shots are moved and drawn in every stage, with a look per
// slot; the aimed shots of slots 9 to 14 and the line shots of the other slots
// are left where they are.
struct ShotLook {
    int slot, look;
};
constexpr ShotLook AimedShotLooks[] = {{0, 0}, {1, 1}, {2, 1}, {3, 0}, {4, 0},
                                       {5, 0}, {6, 0}, {7, 1}, {8, 1}};
constexpr ShotLook LineShotLooks[] = {{1, 0}, {2, 0}, {3, 1}, {4, 1}, {7, 0}, {8, 0}};

// The scene's first frame, the pause and the answer to the continue prompt.
// False when the frame stops here: a paused frame draws and presents nothing.
bool EnterFrame(const StageSetup& stage) {
    if (stage.entryClearsPause && firstFrame) {
        scoreState.paused = 0;
        scoreState.continuePrompt = 0;
        return true;
    }
    if (scoreState.paused == 0)
        return true;
    if (scoreState.continuePrompt == 1 && scoreState.paused == 1 && lastKey == KeyY) {
        scoreState.paused = 0;
        scoreState.continuePrompt = 0;
        scoreState.powerCount = 5;
        scoreState.lives = 111;
        scoreState.score = 0;
        playerState.invincible = 1;
        playerState.alive = 1;
    }
    return false;
}

void CountMusicFrame() {
    scoreState.musicFrameCount += 1;
    if (scoreState.musicFrameCount == 1)
        qeSound::PlayMidi(midQRNB1, 1);
    if (scoreState.musicFrameCount >= MusicCountWrap)
        scoreState.musicFrameCount = 0;
}

void DrawBackdrops(const StageSetup& stage) {
    Call(DrawBackgroundPlane_8);
    Call(RunStarfield, stage.starRange, stage.starBase);
    for (void (*draw)() : stage.nearBackdrops)
        if (draw)
            Call(draw);
}

// The stage clock, the boss's hit points and its counter are read afresh at
// each test: the defeat show, run from the boss's drawer, may have reset them
// on its last frame.
void RunBoss(const StageBoss& b) {
    if (!(b.after < scoreState.stageClock && scoreState.stageClock < b.before))
        return;
    Call(b.move);
    Call(b.draw);
    BossState& boss = *b.boss;
    if (0 < boss.hitPoints && boss.hitPoints < b.attackBelow) {
        boss.attackCounter += 1;
        const int c = boss.attackCounter;
        RunWindows(b.timeline, Ends::Closed, c);
        if (c >= b.cycle)
            boss.attackCounter = 0;
    }
    if (scoreState.stageClock >= b.timeOut) {
        boss.hitPoints = 0;
        Call(b.defeat);
    }
}

void RunPowerUp(const StageSetup& stage) {
    Call(DrawPowerUp);
    Call(MovePowerUp);
    RunWindows(stage.powerUps, Ends::Closed, scoreState.stageClock);
}

void RunWeapons() {
    Call(DrawPlayerShots);
    Call(DrawSideMissiles_L);
    Call(DrawSideMissiles_R);
    Call(RunSideMissiles_L);
    Call(RunSideMissiles_R);
}

void RunSmallEnemies(const StageSetup& stage) {
    for (const EnemySlot& e : stage.enemies) {
        Call(MoveEnemy, e.slot, e.pattern);
        Call(DrawSmallEnemy, e.slot, e.kind);
    }
}

void RunCoins() {
    for (int i = 0; i < CoinSlots; ++i) {
        Call(DrawCoin, i);
        Call(MoveDroppedCoin, i);
    }
}

void RunStep(const StageSetup& stage, StageStep step) {
    switch (step) {
    case StageStep::PowerUp:
        RunPowerUp(stage);
        break;
    case StageStep::Boss:
        RunBoss(stage.boss);
        break;
    case StageStep::Weapons:
        RunWeapons();
        break;
    case StageStep::SmallEnemies:
        RunSmallEnemies(stage);
        break;
    case StageStep::Spawns:
        RunWindows(stage.spawns, Ends::Open, scoreState.stageClock);
        break;
    case StageStep::Coins:
        RunCoins();
        break;
    case StageStep::Player:
        Call(DrawPlayer);
        break;
    }
}

void CallOnPool(void (*f)(const BulletPool&), const BulletPool& pool) {
    if (f == nullptr)
        return;
    ReportStageCall(f, int(pool.id));
    f(pool);
}

void RunStagePools(const StageSetup& stage) {
    for (int id = int(stage.firstPool); id <= int(stage.lastPool); ++id) {
        CallOnPool(MoverOf(BulletPools[id]), BulletPools[id]);
        CallOnPool(DrawPool, BulletPools[id]);
    }
}

void RunSmallEnemyShots() {
    for (ShotLook s : AimedShotLooks) {
        Call(MoveEnemyAimedShot_XP01, s.slot);
        Call(DrawEnemyAimedShot_XP01, s.slot, s.look);
    }
    for (ShotLook s : LineShotLooks) {
        Call(MoveEnemyLineShot_XP02, s.slot);
        Call(DrawEnemyLineShot_XP02, s.slot, s.look);
    }
}

} // namespace

void RunStageFrame(const StageSetup& stage) {
    if (!EnterFrame(stage))
        return;
    if (stage.startsMusic)
        CountMusicFrame();
    Call(qeDraw::ClearBackBuffer);
    scoreState.stageClock += stage.clockRate * dt;
    DrawBackdrops(stage);
    for (StageStep step : stage.steps)
        RunStep(stage, step);
    RunStagePools(stage);
    RunSmallEnemyShots();
    for (void (*particles)() : stage.particles)
        Call(particles);
    Call(RunRayBeam);
    Call(LatchSideMissile_L);
    Call(LatchSideMissile_R);
    Call(DrawStatus);
    Call(PromptContinueAtGameOver);
    Call(qeDraw::SetVSync, 1);
    Call(qeDraw::PresentFrame);

    if (scoreState.stageClock >= stage.shipMovesFrom)
        Call(MovePlayer);
    Call(ResolveHits);
    Call(MoveSideMissiles_L);
    Call(MoveSideMissiles_R);
}

void StageOneScene() {
    RunStageFrame(StageOneSetup);
}

void StageTwoScene() {
    RunStageFrame(StageTwoSetup);
}

void StageThreeScene() {
    RunStageFrame(StageThreeSetup);
}
