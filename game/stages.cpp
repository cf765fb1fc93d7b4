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

namespace {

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
        qeSound::PlayMidi("MIDI/QRNB1.MID", 1);
    if (scoreState.musicFrameCount >= MusicCountWrap)
        scoreState.musicFrameCount = 0;
}

void DrawBackdrops(const StageSetup& stage) {
    DrawBackgroundPlane_8();
    RunStarfield(stage.starRange, stage.starBase);
    for (void (*draw)() : stage.nearBackdrops)
        if (draw)
            draw();
}

// The stage clock, the boss's hit points and its counter are read afresh at
// each test: the defeat show, run from the boss's drawer, may have reset them
// on its last frame.
void RunBoss(const StageBoss& b) {
    if (!(b.after < scoreState.stageClock && scoreState.stageClock < b.before))
        return;
    b.move();
    b.draw();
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
        b.defeat();
    }
}

void RunPowerUp(const StageSetup& stage) {
    DrawPowerUp();
    MovePowerUp();
    RunWindows(stage.powerUps, Ends::Closed, scoreState.stageClock);
}

void RunWeapons() {
    DrawPlayerShots();
    DrawSideMissiles_L();
    DrawSideMissiles_R();
    RunSideMissiles_L();
    RunSideMissiles_R();
}

void RunSmallEnemies(const StageSetup& stage) {
    for (const EnemySlot& e : stage.enemies) {
        MoveEnemy(e.slot, e.pattern);
        DrawSmallEnemy(e.slot, e.kind);
    }
}

void RunCoins() {
    for (int i = 0; i < CoinSlots; ++i) {
        DrawCoin(i);
        MoveDroppedCoin(i);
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
        DrawPlayer();
        break;
    }
}

void MovePool(const BulletPool& pool) {
    switch (pool.mover) {
    case MoverFamily::MoveFallingBullets:
        MoveFallingBullets(pool);
        break;
    case MoverFamily::MoveDriftingBullets:
        MoveDriftingBullets(pool);
        break;
    case MoverFamily::MoveStreamBullets:
        MoveStreamBullets(pool);
        break;
    case MoverFamily::MoveAngledBullets:
        MoveAngledBullets(pool);
        break;
    case MoverFamily::MoveCurvingFan:
        MoveCurvingFan(pool);
        break;
    case MoverFamily::MoveHookShots:
        MoveHookShots(pool);
        break;
    case MoverFamily::MoveEnemyAimedShot: // moved per enemy slot
    case MoverFamily::MoveEnemyLineShot:
        break;
    }
}

void RunStagePools(const StageSetup& stage) {
    for (int id = int(stage.firstPool); id <= int(stage.lastPool); ++id) {
        MovePool(BulletPools[id]);
        DrawPool(BulletPools[id]);
    }
}

void RunSmallEnemyShots() {
    for (ShotLook s : AimedShotLooks) {
        MoveEnemyAimedShot_XP01(s.slot);
        DrawEnemyAimedShot_XP01(s.slot, s.look);
    }
    for (ShotLook s : LineShotLooks) {
        MoveEnemyLineShot_XP02(s.slot);
        DrawEnemyLineShot_XP02(s.slot, s.look);
    }
}

} // namespace

void RunStageFrame(const StageSetup& stage) {
    if (!EnterFrame(stage))
        return;
    if (stage.startsMusic)
        CountMusicFrame();
    qeDraw::ClearBackBuffer();
    scoreState.stageClock += stage.clockRate * dt;
    DrawBackdrops(stage);
    for (StageStep step : stage.steps)
        RunStep(stage, step);
    RunStagePools(stage);
    RunSmallEnemyShots();
    for (void (*particles)() : stage.particles)
        particles();
    RunRayBeam();
    LatchSideMissile_L();
    LatchSideMissile_R();
    DrawStatus();
    ShowContinue();
    qeDraw::SetVSync(1);
    qeDraw::PresentFrame();

    if (scoreState.stageClock >= stage.shipMovesFrom)
        MovePlayer();
    ResolveHits();
    MoveSideMissiles_L();
    MoveSideMissiles_R();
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
