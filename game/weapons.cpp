/*
 * Runs the ship's shots and laser. Forward and rear shots live in fixed arrays split into bands of
 * ShotBand records. Each autofire counter places a volley every fourth step, passing volley number
 * v as record v of each band. PlaceVolley fills those records from the volley tables, DrawShots
 * draws each record with its band's sprite cell, and MoveShot steps it by the band's direction
 * signs until it leaves the screen. While powered up, main volleys attach the laser segments, and
 * RunRayBeam moves, draws and hit-tests them.
 */
#include "game/weapons.h"
#include "engine/draw.h"
#include "engine/sound.h"
#include "game/assets.h"
#include "game/collision.h"
#include "game/drops.h"
#include "game/enemies.h"
#include "game/state.h"
#include "layouts/layout.h"
#include <span>

std::array<PlayerShot, MainShotCount> mainShots{};
std::array<PlayerShot, RearShotCount> rearShots{};
std::array<LaserSegment, LaserSegmentCount> laserSegments{};

namespace {

// How the records of one band fly and look.
struct ShotBandRule {
    int dirX, dirY; // signs of the steps
    const int* pic; // sprite handle
    int cellLeft;   // left edge of the 60 x 60 cell in the picture
};
// Record i belongs to band i / ShotBand; the main bands fly straight up, up-left and up-right.
constexpr std::array<ShotBandRule, 3> MainBands = {{
    {0, -1, &imgSFLH6, 0},
    {-1, -1, &imgSFLH7, 0},
    {+1, -1, &imgSFLH8, 0},
}};
// Rear band 0 flies up using a cell of its own picture. Bands 1 to 5 fly down, left to right,
// using cells 0 to 240 of one shared picture.
constexpr std::array<ShotBandRule, 6> RearBands = {{
    {0, -1, &imgSFLHV1, 120},
    {-1, +1, &imgSFLHV2, 0},
    {-1, +1, &imgSFLHV2, 60},
    {0, +1, &imgSFLHV2, 120},
    {+1, +1, &imgSFLHV2, 180},
    {+1, +1, &imgSFLHV2, 240},
}};

// What placing a band's record also does.
enum class VolleyEffect { None, MainFlashAndSound, RearFlashAndSound, MainFlash };

// Where a volley puts the record of one band, relative to the ship.
struct VolleyRow {
    bool poweredOnly;
    int dx, dy;
    // Row b places band b's record. The rows with stepX 0 are exactly those whose band has dirX 0,
    // so the stepX they keep never moves them.
    int stepX; // unpowered; 0 leaves the record's stepX as it is
    VolleyEffect effect;
};
constexpr std::array<VolleyRow, 3> MainVolley = {{
    {false, 0, -38, 0, VolleyEffect::MainFlashAndSound},
    {true, -15, -38, 2, VolleyEffect::None},
    {true, +15, -38, 2, VolleyEffect::None},
}};
// Row 0 starts 38 above the ship, like the main shots. Rows 1 to 5 start 28 below it, and the
// middle one lights the main flash.
constexpr std::array<VolleyRow, 6> RearVolley = {{
    {false, 0, -38, 0, VolleyEffect::RearFlashAndSound},
    {false, -15, 28, 2, VolleyEffect::None},
    {false, -15, 28, 1, VolleyEffect::None},
    {false, 0, 28, 0, VolleyEffect::MainFlash},
    {false, +15, 28, 1, VolleyEffect::None},
    {false, +15, 28, 2, VolleyEffect::None},
}};

constexpr int ShotStepY = 10;
constexpr int VolleyEvery = 4;
constexpr int VolleysPerCycle = 25;
constexpr int ShotGoneXY = 5000;

constexpr std::array<const int*, 16> LaserPics = {
    &imgMYRCL51G, &imgMYRCL52G, &imgMYRCL53G, &imgMYRCL54G, &imgMYRCL55G, &imgMYRCL56G,
    &imgMYRCL57G, &imgMYRCL58G, &imgMYRCL59G, &imgMYRCL60G, &imgMYRCL61G, &imgMYRCL62G,
    &imgMYRCL63G, &imgMYRCL64G, &imgMYRCL65G, &imgMYRCL66G,
};
constexpr int LaserCycle = 81;
constexpr int LaserHalf = 16;
constexpr int RightHalfFirstStep = 41; // the left half shows on steps 1-16, the right on 41-56

bool PoweredUp() {
    return powerUpItem.poweredUp == 1;
}

void PlaceVolley(std::span<PlayerShot> shots, std::span<const VolleyRow> rows, std::span<const int> records) {
    PlayerState& p = playerState;
    // When powered up, each placed record moves twice as fast: stepY 20 instead of 10, and stepX 4
    // or 2 instead of 2 or 1.
    int scale = PoweredUp() ? 2 : 1;
    int x = int(p.x);
    int y = int(p.y);
    for (size_t b = 0; b < rows.size(); ++b) {
        const VolleyRow& row = rows[b];
        size_t k = size_t(records[b]);
        // A record still in flight is left alone, and its row's flash and sound are skipped with
        // it.
        if ((row.poweredOnly && !PoweredUp()) || k >= shots.size() || shots[k].active)
            continue;
        PlayerShot& s = shots[k];
        s.active = 1;
        s.x = x + row.dx;
        s.y = y + row.dy;
        s.stepY = ShotStepY * scale;
        if (row.stepX != 0)
            s.stepX = row.stepX * scale;
        switch (row.effect) {
        case VolleyEffect::MainFlashAndSound:
            p.mainMuzzleFlash = 1;
            qeSound::PlayObject(sndSHOT, -1);
            break;
        case VolleyEffect::RearFlashAndSound:
            p.rearMuzzleFlash = 1;
            qeSound::PlayObject(sndSHOT, -1);
            break;
        case VolleyEffect::MainFlash:
            p.mainMuzzleFlash = 1;
            break;
        case VolleyEffect::None:
            break;
        }
    }
}

// A volley on every fourth step; the volley number v runs 1 to 25, so record 0 of a band is never
// used by the sequencer.
void RunAutofire(int32_t& counter, void (*place)(int v)) {
    ++counter;
    // Example: counter 4 places volley 1, and counter 100 places volley 25 and is then reset. A
    // cycle is 100 steps with 25 volleys.
    if (counter % VolleyEvery == 0 && counter <= VolleyEvery * VolleysPerCycle)
        place(counter / VolleyEvery);
    if (counter >= VolleyEvery * VolleysPerCycle)
        counter = 0;
}

void PlaceMainVolley(int v) {
    PlaceShotVolley_Main(v, v + ShotBand, v + 2 * ShotBand);
}
void PlaceRearVolley(int v) {
    PlaceShotVolley_Rear(v, v + ShotBand, v + 2 * ShotBand, v + 3 * ShotBand, v + 4 * ShotBand,
                         v + 5 * ShotBand);
}

void DrawShots(std::span<const PlayerShot> shots, std::span<const ShotBandRule> bands) {
    for (size_t i = 0; i < shots.size(); ++i) {
        const PlayerShot& s = shots[i];
        if (!s.active)
            continue;
        const ShotBandRule& band = bands[i / ShotBand];
        qeDraw::DrawObject(s.x, s.y, *band.pic, band.cellLeft, 0, band.cellLeft + 60, 60);
    }
}

bool MoveShot(PlayerShot& s, const ShotBandRule& band, bool endsAtBottom) {
    s.y += band.dirY * s.stepY;
    s.x += band.dirX * s.stepX;
    // Main shots end only past the top; rear shots also end past the bottom. A finished record is
    // parked at 5000, 5000 and returns false.
    if (s.y < -60 || (endsAtBottom && s.y > ScreenH)) {
        s.active = 0;
        s.x = ShotGoneXY;
        s.y = ShotGoneXY;
        return false;
    }
    return true;
}

// Each segment's point tests every small enemy on its own, so a half whose sixteen segments lie
// in one place hits an enemy sixteen times.
void LaserHits() {
    for (const LaserSegment& seg : laserSegments) {
        // For attached segments, the left half at ship x-90 gives a point at ship x+30, and the
        // right half at x+30 gives x+150, both 166 above the ship.
        int px = seg.x + 120;
        int py = seg.y + 4;
        for (int i = 0; i < SmallEnemyCount; ++i) {
            const SmallEnemy& e = smallEnemies[size_t(i)];
            if (e.y < -10.0f)
                continue;
            int ex = int(e.x);
            int ey = int(e.y);
            // The hit box is 80 x 80 from the enemy's corner, and each hit adds 500 to the score.
            if (px >= ex && px <= ex + 80 && py >= ey && py <= ey + 80) {
                OnEnemyHit(i);
                AddScore(500);
            }
        }
    }
}

} // namespace

void ResetShots() {
    for (PlayerShot& s : rearShots) {
        s.x = -500;
        s.y = 500;
        s.active = 0;
    }
    for (PlayerShot& s : mainShots) {
        s.x = -500;
        s.y = 500;
        s.active = 0;
    }
}

void ResetLaser() {
    for (LaserSegment& s : laserSegments)
        s = LaserSegment{-500, 500, 0};
}

void RunAutofire_Main() {
    RunAutofire(playerState.mainVolleyCounter, PlaceMainVolley);
}
void RunAutofire_Rear() {
    RunAutofire(playerState.rearVolleyCounter, PlaceRearVolley);
}

void PlaceShotVolley_Main(int k, int k1, int k2) {
    const std::array<int, 3> records = {k, k1, k2};
    PlaceVolley(mainShots, MainVolley, records);
    // While powered up, each main volley reattaches every laser segment, which RunRayBeam then
    // keeps beside the ship.
    if (PoweredUp())
        for (LaserSegment& s : laserSegments)
            s.attached = 1;
}

void PlaceShotVolley_Rear(int k, int k1, int k2, int k3, int k4, int k5) {
    const std::array<int, 6> records = {k, k1, k2, k3, k4, k5};
    PlaceVolley(rearShots, RearVolley, records);
}

void DrawPlayerShots() {
    PlayerState& p = playerState;
    if (p.shipType != 1)
        return;
    int x = int(p.x);
    int y = int(p.y);
    if (p.mainMuzzleFlash) {
        qeDraw::DrawObject(x - 5, y - 15, imgFLHST12, 0, 0, 70, 50);
        // A flash flag is drawn once and cleared, so it shows for one draw per volley that set it.
        p.mainMuzzleFlash = 0;
    }
    DrawShots(mainShots, MainBands);
    if (p.rearMuzzleFlash) {
        qeDraw::DrawObject(x - 5, y - 15, imgFLHST2, 0, 0, 70, 36);
        if (PoweredUp())
            qeDraw::DrawObject(x - 32, y + 5, imgFLHST22, 0, 0, 124, 70);
        p.rearMuzzleFlash = 0;
    }
    DrawShots(rearShots, RearBands);
}

void RunRayBeam() {
    PlayerState& p = playerState;
    if (p.shipType != 1 || !PoweredUp())
        return;
    int x = int(p.x);
    int y = int(p.y);
    qeDraw::DrawObject(x, y - 160, imgRPANEL3R, 0, 0, 60, 50);
    // laserStep counts 1 to 81. The left half's 16 frames show on steps 1 to 16 and the right
    // half's on 41 to 56; step 81 draws nothing before the count wraps to 0.
    int s = p.laserStep + 1;
    for (int i = 0; i < LaserSegmentCount; ++i) {
        LaserSegment& seg = laserSegments[size_t(i)];
        if (!seg.attached)
            continue;
        seg.x = i < LaserHalf ? x - 90 : x + 30;
        seg.y = y - 170;
    }
    if (s >= 1 && s <= LaserHalf) {
        const LaserSegment& seg = laserSegments[size_t(s - 1)];
        qeDraw::DrawObject(seg.x, seg.y, *LaserPics[size_t(s - 1)], 0, 0, 120, 280);
    }
    int r = s - RightHalfFirstStep; // frame of the right half
    if (r >= 0 && r < LaserHalf) {
        const LaserSegment& seg = laserSegments[size_t(LaserHalf + r)];
        qeDraw::DrawObject(seg.x, seg.y, *LaserPics[size_t(r)], 120, 0, 240, 280);
    }
    if (s >= LaserCycle)
        s = 0;
    p.laserStep = s;
    // Hits are tested only on the last two frames of each half, four steps in every 81.
    if (s == 15 || s == 16 || s == 55 || s == 56)
        LaserHits();
}

bool MovePlayerShot_Main(int i) {
    return MoveShot(mainShots[size_t(i)], MainBands[size_t(i / ShotBand)], false);
}
bool MovePlayerShot_Rear(int i) {
    return MoveShot(rearShots[size_t(i)], RearBands[size_t(i / ShotBand)], true);
}
