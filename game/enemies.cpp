#include "game/enemies.h"
#include "engine/draw.h"
#include "engine/sound.h"
#include "engine/system.h"
#include "game/assets.h"
#include "game/drops.h"
#include "game/loop_animation.h"
#include "game/state.h"
#include "layouts/layout.h"
#include "platform/random.h"
#include <cmath>
#include <span>

namespace {

// One row of a velocity table: while the pattern clock lies in [from, to], bounds included, the
// next frame's velocity is (vy, vx). Between two rows the velocity keeps its last value.
struct VelocityRow {
    float from, to;
    float vy, vx;
};
// Patterns 3 and 4 set only vx.
constexpr VelocityRow SwerveRows[] = {
    {0, 20, 0, 10},    {21, 40, 0, 15},    {41, 60, 0, 20},    {61, 80, 0, 30},    {81, 100, 0, 40},
    {101, 120, 0, 70}, {121, 140, 0, 120}, {141, 160, 0, 160}, {161, 380, 0, 180},
};
constexpr VelocityRow DiveRows[] = {
    {0, 10, 220, 0},    {11, 20, 220, 40},  {21, 30, 220, 110}, {31, 40, 220, 160}, {41, 50, 220, 210},
    {51, 60, 220, 255}, {61, 70, 220, 310}, {71, 80, 220, 240}, {81, 90, 220, 180}, {91, 200, 0, 90},
};
constexpr VelocityRow LoopRows[] = {
    {0, 10, 320, 0},       {11, 20, 280, 40},     {21, 30, 260, 110},     {31, 40, 240, 160},
    {41, 50, 220, 180},    {51, 60, 220, 200},    {61, 70, 220, 220},     {71, 80, 220, 200},
    {81, 90, 120, 180},    {91, 100, 0, 90},      {101, 110, -90, 0},     {111, 120, -130, -30},
    {121, 130, -160, -60}, {131, 140, -190, -90}, {141, 150, -220, -180}, {151, 260, -220, -240},
};

enum class Motion {
    Straight, // down at vy
    Chase,    // down at vy, drifting towards the ship's column
    Zigzag,   // down at vy, sideways by vx one way and then the other
    Rows,     // the velocity follows a table over the pattern clock
    Circle,   // a circle turned one degree per frame
};

struct MovePattern {
    Motion motion;
    float side;      // +1, or -1 for the mirror image
    float fixedFall; // Rows: falls at this speed in place of vy when not 0
    bool setsVy;     // Rows: the table sets vy as well as vx
    float clockRate; // pattern clock units per second
    float wrapAt;    // the clock returns to 0 once it reaches this
    std::span<const VelocityRow> rows;
};
constexpr std::array<MovePattern, 11> Patterns = {{
    {Motion::Straight, 1, 0, false, 0, 0, {}},
    {Motion::Chase, 1, 0, false, 0, 0, {}},
    {Motion::Zigzag, 1, 0, false, 10, 41, {}},
    {Motion::Rows, 1, 120, false, 10, 381, SwerveRows},
    {Motion::Rows, -1, 120, false, 10, 381, SwerveRows},
    {Motion::Rows, 1, 0, true, 40, 201, DiveRows},
    {Motion::Rows, -1, 0, true, 40, 201, DiveRows},
    {Motion::Rows, 1, 0, true, 80, 261, LoopRows},
    {Motion::Rows, -1, 0, true, 80, 261, LoopRows},
    {Motion::Circle, 1, 0, false, 0, 0, {}},
    {Motion::Circle, -1, 0, false, 0, 0, {}},
}};

constexpr float ChaseSpeed = 50.0f;
constexpr float CircleSpeed = 170.0f;
constexpr float OneDegree = PiF / 180.0f;
constexpr float FullTurn = 2.0f * PiF;

void MoveByRows(SmallEnemy& e, const MovePattern& p) {
    e.y += (p.fixedFall != 0.0f ? p.fixedFall : e.vy) * dt;
    e.x += p.side * e.vx * dt;
    e.patternClock += p.clockRate * dt;
    float c = e.patternClock;
    for (const VelocityRow& row : p.rows) {
        if (c < row.from || c > row.to)
            continue;
        if (p.setsVy)
            e.vy = row.vy;
        e.vx = row.vx;
    }
    if (e.patternClock >= p.wrapAt)
        e.patternClock = 0;
}

void MoveByZigzag(SmallEnemy& e, const MovePattern& p) {
    e.y += e.vy * dt;
    e.patternClock += p.clockRate * dt;
    float c = e.patternClock;
    if (c >= 0 && c <= 20)
        e.x += e.vx * dt;
    if (c >= 20 && c <= 40)
        e.x -= e.vx * dt;
    if (c >= p.wrapAt)
        e.patternClock = 0;
}

void MoveTowardsShip(SmallEnemy& e) {
    e.y += e.vy * dt;
    e.x += e.vx * dt;
    if (e.x > playerState.x)
        e.vx = -ChaseSpeed;
    else if (e.x < playerState.x)
        e.vx = ChaseSpeed;
}

// The step uses the speed of the slot's previous circling step: 0 until the slot has circled once.
// The turn is per frame, not scaled by the frame time.
void MoveInCircle(SmallEnemy& e, float side) {
    float a = e.circleAngle;
    float s = e.circleSpeed;
    e.y += side * sinf(a) * s * dt;
    e.x -= side * cosf(a) * s * dt;
    e.circleSpeed = CircleSpeed;
    a += side * OneDegree;
    if (side * a >= FullTurn)
        a = side * OneDegree;
    e.circleAngle = a;
}

// Where a kind draws its engine flames and its body, relative to the enemy's position.
struct Offset {
    int dx, dy;
};
struct EnemyLook {
    const int* flameSheet; // twenty 20 x 70 frames; null: no flames
    int flameCount;
    std::array<Offset, 2> flames;
    const int* body;
    int width, height;
    Offset bodyAt;
};
constexpr std::array<EnemyLook, 7> Looks = {{
    {nullptr, 0, {}, &imgSZAK1, 60, 60, {5, 10}},
    {&imgZFIRE1, 1, {{{25, -40}}}, &imgSZAK10, 70, 80, {0, 0}},
    {&imgZFIRE2, 2, {{{5, -54}, {55, -54}}}, &imgSZAK9, 80, 80, {0, 0}},
    {&imgZFIRE2, 2, {{{17, -38}, {43, -38}}}, &imgSZAK6, 80, 80, {0, 0}},
    {&imgZFIRE2, 2, {{{12, -42}, {48, -42}}}, &imgSZAK8, 80, 80, {0, 0}},
    {nullptr, 0, {}, &imgSZAK6_1, 80, 80, {0, 0}},
    {nullptr, 0, {}, &imgSZAK6_1, 80, 80, {0, 0}},
}};
constexpr int FlameFrames = 20;

// A cell of an explosion, drawn on frame e at (x + ax + bx e, y + ay + by e) from a sheet of
// square cells side by side.
struct BlastCell {
    const int* sheet;
    int size;
    int ax, bx, ay, by;
};
constexpr BlastCell BlastSpray[] = {
    {&imgZBAK3B, 80, 0, 0, 0, 0},    {&imgZBAK3B, 80, 20, -6, 20, -6}, {&imgZBAK3B, 80, 20, 6, 20, 2},
    {&imgZBAK3B, 80, 20, -6, 20, 6}, {&imgZBAK3B, 80, 20, 1, 20, -6},
};
constexpr BlastCell BlastSparks[] = {
    {&imgZBAK2B, 80, 0, 0, 0, 0},    {&imgZBAK6B, 40, 20, -4, 20, -6}, {&imgZBAK6B, 40, 20, 1, 20, 7},
    {&imgZBAK6B, 40, 20, 7, 20, -1}, {&imgZBAK6B, 40, 20, -6, 20, 3},  {&imgZBAK6B, 40, 20, -7, 20, -6},
    {&imgZBAK6B, 40, 20, 5, 20, -8},
};
constexpr BlastCell BlastBurst[] = {
    {&imgZBAK2B, 80, 20, 6, 20, -1}, {&imgZBAK2B, 80, 20, 6, 20, 6}, {&imgZBAK2B, 80, 20, -6, 20, 4},
    {&imgZBAK2B, 80, 20, 2, 20, -6}, {&imgZBAK2B, 80, 0, 0, 0, 0},   {&imgZBAK2B, 80, 20, -6, 20, -6},
};
// By variant.
constexpr std::array<std::span<const BlastCell>, 4> Blasts = {BlastSpray, BlastSpray, BlastSparks,
                                                              BlastBurst};

void Park(SmallEnemy& e) {
    e.x = ParkX;
    e.y = ParkY;
}

void DrawExplosion(int slot) {
    SmallEnemy& e = smallEnemies[size_t(slot)];
    int f = e.explosionFrame;
    int x = int(e.x);
    int y = int(e.y);
    for (const BlastCell& c : Blasts[size_t(e.variant)])
        qeDraw::DrawObject(x + c.ax + c.bx * f, y + c.ay + c.by * f, *c.sheet, c.size * f, 0,
                           c.size * f + c.size, c.size);
    DropCoin(slot);
    // Patterns that set their own velocity go on moving the explosion.
    e.vx = 0;
    e.vy = 0;
    if (f == 0)
        qeSound::PlayObject(sndBOM, -1);
    if (StepTwiceShownAnimation(e.explosionFrame, e.explosionLoops)) {
        e.active = 0;
        e.hit = 0;
        e.explosionFrame = 0;
        e.explosionLoops = 0;
        Park(e);
    }
}

} // namespace

void ResetSmallEnemies() {
    for (SmallEnemy& e : smallEnemies) {
        Park(e);
        e.vx = 0;
        e.vy = 0;
        e.patternClock = 0;
        e.explosionLoops = 0;
        e.explosionFrame = 0;
        e.flameFrame = 0;
        e.active = 0;
        e.hit = 0;
        e.variant = plat::Random() % 4;
        // The circling angle and speed keep their values.
    }
}

void SpawnSmallEnemy(int slot) {
    SmallEnemy& e = smallEnemies[size_t(slot)];
    if (e.active)
        return;
    e.x = float(plat::Random() % 320 - 20 + FieldX0);
    e.variant = plat::Random() % 4;
    e.vy = float(plat::Random() % 70 + 70);
    e.vx = float(plat::Random() % 20 + 20);
    e.y = -80;
    e.active = 1;
    e.hit = 0;
    e.explosionFrame = 0;
    e.flameFrame = 0;
    e.patternClock = 0;
    e.circleAngle = 0;
}

void MoveEnemy(int slot, int pattern) {
    SmallEnemy& e = smallEnemies[size_t(slot)];
    if (e.active) {
        const MovePattern& p = Patterns[size_t(pattern)];
        switch (p.motion) {
        case Motion::Straight:
            e.y += e.vy * dt;
            break;
        case Motion::Chase:
            MoveTowardsShip(e);
            break;
        case Motion::Zigzag:
            MoveByZigzag(e, p);
            break;
        case Motion::Rows:
            MoveByRows(e, p);
            break;
        case Motion::Circle:
            MoveInCircle(e, p.side);
            break;
        }
    }
    if (e.x + 80 < 0 || e.x > float(ScreenW) || e.y + 80 < 0 || e.y > float(ScreenH)) {
        e.active = 0;
        Park(e);
    }
}

void DrawSmallEnemy(int slot, int kind) {
    SmallEnemy& e = smallEnemies[size_t(slot)];
    if (e.hit) {
        DrawExplosion(slot);
        return;
    }
    const EnemyLook& look = Looks[size_t(kind)];
    int x = int(e.x);
    int y = int(e.y);
    if (look.flameSheet) {
        int f = e.flameFrame;
        for (int i = 0; i < look.flameCount; ++i) {
            Offset o = look.flames[size_t(i)];
            qeDraw::DrawObject(x + o.dx, y + o.dy, *look.flameSheet, 20 * f, 0, 20 * f + 20, 70);
        }
        e.flameFrame = (f + 1) % FlameFrames;
    }
    qeDraw::DrawObject(x + look.bodyAt.dx, y + look.bodyAt.dy, *look.body, 0, 0, look.width, look.height);
}
