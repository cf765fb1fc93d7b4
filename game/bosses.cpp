// The bosses' drawing by damage state and their defeat shows. Each boss is a row of data (pictures
// by hit-point band, rock points, explosion sets and where its stage leads) read by one drawer and
// one defeat show.
#include "game/bosses.h"
#include "engine/draw.h"
#include "engine/sound.h"
#include "engine/system.h"
#include "game/assets.h"
#include "game/scenes.h"
#include "game/state.h"
#include "layouts/layout.h"
#include "platform/random.h"

#include <limits>
#include <span>

WarningPicture warningOne{};
WarningPicture warningTwo{};
std::array<BossExplosion, 8> sharedExplosions{};
std::array<BossExplosion, 6> bossOneSmallExplosions{};
std::array<BossExplosion, 8> bossTwoLargeExplosions{};
std::array<BossExplosion, 6> bossTwoSmallExplosions{};
std::array<BossExplosion, 8> bossThreeLargeExplosions{};
std::array<BossExplosion, 6> bossThreeSmallExplosions{};

namespace {

// A strip of cells side by side; cell k is the source rectangle (k w, 0, k w + w, h).
struct Sheet {
    const int* handle;
    int cellW, cellH;
    int lastCell;
};
constexpr Sheet LargeBlast{&imgBBAK1B, 160, 160, 3};
constexpr Sheet SmallBlast{&imgZBAK1B, 60, 60, 9};
constexpr Sheet Rocks{&imgZBAK3B, 80, 80, 9};

void DrawCell(float x, float y, const Sheet& s, int cell) {
    qeDraw::DrawObject(int(x), int(y), *s.handle, cell * s.cellW, 0, cell * s.cellW + s.cellW, s.cellH);
}

// Where an explosion goes next, relative to the boss: x + (rand() % rangeX) + offX, the same for y.
struct Scatter {
    int rangeX, offX;
    int rangeY, offY;
};

// Draws the record where it was placed last time, steps its cell and places it again.
void StepExplosion(BossExplosion& e, const Sheet& s, const BossState& boss, Scatter to) {
    DrawCell(e.x, e.y, s, e.frame);
    e.frame += 1;
    if (e.frame > s.lastCell)
        e.frame = 0;
    e.x = boss.x + float(plat::Random() % to.rangeX) + float(to.offX);
    e.y = boss.y + float(plat::Random() % to.rangeY) + float(to.offY);
}

constexpr float Unbounded = std::numeric_limits<float>::infinity();

// above < hit points <= upTo.
struct Band {
    float above, upTo;
    bool Holds(float h) const { return above < h && h <= upTo; }
};

constexpr Band BurstBands[] = {{470, 530}, {270, 330}, {120, 180}};
constexpr Scatter BurstScatter{440, -100, 360, -100};

struct PictureBand {
    Band band;
    const int* handle;
};

// Two rocks side by side at (boss x + leftX or rightX, boss y + stepY * rockFrame + offY).
struct RockPair {
    float upTo; // drawn while 0 < hit points <= upTo
    int leftX, rightX;
    int stepY, offY;
};

struct BossLook {
    BossState* boss;
    std::span<const PictureBand> pictures;
    int width, height;
    bool clearsHitFlag;
    RockPair rocks[2];
};

constexpr PictureBand BossOnePictures[] = {{{-Unbounded, Unbounded}, &imgBOSS11}};
constexpr PictureBand BossTwoPictures[] = {{{500, 1000}, &imgBOSS71},
                                           {{300, 500}, &imgBOSS71_1},
                                           {{150, 300}, &imgBOSS71_2},
                                           {{-100, 150}, &imgBOSS71_3}};
constexpr PictureBand BossThreePictures[] = {{{500, 1000}, &imgBOSS41},
                                             {{300, 500}, &imgBOSS41_1},
                                             {{150, 300}, &imgBOSS41_2},
                                             {{-100, 150}, &imgBOSS41_3}};

constexpr BossLook BossOneLook{
    &bossOne, BossOnePictures, 440, 360, true, {{90, 140, 220, 28, 50}, {70, 60, 300, 28, 100}}};
constexpr BossLook BossTwoLook{&bossTwo, BossTwoPictures, 500,
                               400,      false,           {{90, 150, 270, 28, 70}, {70, 90, 330, 28, 0}}};
constexpr BossLook BossThreeLook{
    &bossThree, BossThreePictures, 440, 380, false, {{90, 140, 220, 28, 70}, {70, 60, 300, 19, 150}}};

void DrawBoss(const BossLook& look) {
    BossState& boss = *look.boss;
    const float h = boss.hitPoints;

    for (const Band& band : BurstBands) {
        if (!band.Holds(h))
            continue;
        for (BossExplosion& e : sharedExplosions) {
            StepExplosion(e, LargeBlast, boss, BurstScatter);
            qeSound::PlayObject(sndBOM, -1);
        }
    }

    for (const PictureBand& p : look.pictures)
        if (p.band.Holds(h))
            qeDraw::DrawObject(int(boss.x), int(boss.y), *p.handle, 0, 0, look.width, look.height);
    if (look.clearsHitFlag && boss.hitFlag > 0)
        boss.hitFlag = 0;

    const int f = boss.rockFrame;
    for (const RockPair& r : look.rocks) {
        if (!(0 < h && h <= r.upTo))
            continue;
        const float y = boss.y + float(r.stepY * f) + float(r.offY);
        DrawCell(boss.x + float(r.leftX), y, Rocks, f);
        DrawCell(boss.x + float(r.rightX), y, Rocks, f);
    }
    boss.rockFrame += 1;
    if (boss.rockFrame > Rocks.lastCell)
        boss.rockFrame = 0;
}

struct DefeatShow {
    BossState* boss;
    std::span<BossExplosion> large, small;
    int spreadX, largeSpreadY, smallSpreadY;
    int transitionSteps;
    int nextScene;
    bool stopsMusic;
};

constexpr DefeatShow BossOneDefeat{
    &bossOne, sharedExplosions, bossOneSmallExplosions, 440, 360, 360, 30, SceneStageTwo, false};
constexpr DefeatShow BossTwoDefeat{
    &bossTwo, bossTwoLargeExplosions, bossTwoSmallExplosions, 500, 350, 350, 60, SceneStageThree, false};
constexpr DefeatShow BossThreeDefeat{
    &bossThree, bossThreeLargeExplosions, bossThreeSmallExplosions, 440, 320, 310, 60, SceneEnding, true};

constexpr float DefeatShowEnd = 70.0f;
constexpr float MusicStopFrom = 50.0f, MusicStopTo = 60.0f;

// The stage is over: a new start for both sides, and the scene change behind the shaking lines
// over a snapshot of this frame as drawn so far.
void EndStage(const DefeatShow& show) {
    ResetGameState();
    ResetEnemyObjects();
    LeaveSceneWithTransition(show.nextScene, show.transitionSteps);
}

void RunDefeat(const DefeatShow& show) {
    BossState& boss = *show.boss;
    if (boss.hitPoints > 0)
        return;
    for (BossExplosion& e : show.large)
        StepExplosion(e, LargeBlast, boss, {show.spreadX, -100, show.largeSpreadY, 0});
    for (BossExplosion& e : show.small)
        StepExplosion(e, SmallBlast, boss, {show.spreadX, -40, show.smallSpreadY, 0});
    qeSound::PlayObject(sndBOM, -1);
    boss.defeatClock += 10 * dt;
    if (show.stopsMusic && MusicStopFrom < boss.defeatClock && boss.defeatClock < MusicStopTo)
        qeSound::StopMidi();
    if (boss.defeatClock > DefeatShowEnd)
        EndStage(show);
}

} // namespace

void DrawBossOne() {
    DrawBoss(BossOneLook);
    RunBossDefeat_B1();
}
void DrawBossTwo() {
    DrawBoss(BossTwoLook);
    RunBossDefeat_B2();
}
void DrawBossThree() {
    DrawBoss(BossThreeLook);
    RunBossDefeat_B3();
}

void RunBossDefeat_B1() {
    RunDefeat(BossOneDefeat);
}
void RunBossDefeat_B2() {
    RunDefeat(BossTwoDefeat);
}
void RunBossDefeat_B3() {
    RunDefeat(BossThreeDefeat);
}
