// The small enemies: spawning, the eleven movement patterns, the cull, the looks and the explosion.
#include "support/drops_fixture.h"
#include "support/reference_blits.h"

#include <cmath>
#include <cstring>
#include <span>
#include <vector>

namespace {

class EnemiesTest : public FieldTest {
  protected:
    static bool SameRecord(const SmallEnemy& a, const SmallEnemy& b) {
        return std::memcmp(&a, &b, sizeof a) == 0;
    }
};

TEST_F(EnemiesTest, ASpawnDrawsColumnVariantAndSpeedsInThatOrderIntoAFreeSlotOnly) {
    plat::SeedRandom(4242);
    int column = plat::Random(), variant = plat::Random(), fall = plat::Random(), side = plat::Random();
    plat::SeedRandom(4242);
    SmallEnemy& e = smallEnemies[3];
    e.patternClock = 12;
    e.circleAngle = 2;
    e.flameFrame = 7;
    e.explosionFrame = 4;
    SpawnSmallEnemy(3);
    EXPECT_EQ(e.x, float(column % 320 - 20 + FieldX0));
    EXPECT_EQ(e.variant, variant % 4);
    EXPECT_EQ(e.vy, float(fall % 70 + 70));
    EXPECT_EQ(e.vx, float(side % 20 + 20));
    EXPECT_EQ(e.y, -80.0f);
    EXPECT_EQ((std::array{e.active, e.hit, e.explosionFrame, e.flameFrame}), (std::array{1, 0, 0, 0}));
    EXPECT_EQ(e.patternClock, 0.0f);
    EXPECT_EQ(e.circleAngle, 0.0f);

    // Into a slot in play (also one that explodes) nothing changes and nothing is drawn.
    e.hit = 1;
    SmallEnemy before = e;
    uint32_t state = plat::RandomState();
    SpawnSmallEnemy(3);
    EXPECT_TRUE(SameRecord(e, before));
    EXPECT_EQ(plat::RandomState(), state);
}

TEST_F(EnemiesTest, TheCullFreesOnlyASlotWhollyOffTheScreen) {
    struct Case {
        float x, y;
        bool kept;
    };
    dt = 0; // no motion: the cull alone
    for (Case c :
         {Case{100, -80, true}, Case{100, -80.5f, false}, Case{-80, 100, true}, Case{-80.5f, 100, false},
          Case{float(ScreenW), 100, true}, Case{ScreenW + 0.5f, 100, false}, Case{100, float(ScreenH), true},
          Case{100, ScreenH + 0.5f, false}}) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        SmallEnemy& e = PlaceEnemy(0, c.x, c.y);
        e.hit = 1;
        MoveEnemy(0, 0);
        EXPECT_EQ(e.active, c.kept ? 1 : 0);
        EXPECT_EQ(e.x, c.kept ? c.x : -500.0f);
        EXPECT_EQ(e.y, c.kept ? c.y : 2550.0f);
        EXPECT_EQ(e.hit, 1); // a culled explosion runs on where the slot is parked
    }
    // A fresh spawn at the top edge survives its first move.
    ResetGameState();
    dt = 1.0f / 60.0f;
    SpawnSmallEnemy(5);
    MoveEnemy(5, 0);
    EXPECT_EQ(smallEnemies[5].active, 1);
}

// The velocity tables of the patterns that follow a table, as the design gives them: while the
// pattern clock lies in [from, to], bounds included, the next frame's velocity is (vy, vx).
struct VelocityRow {
    float from, to;
    float vy, vx;
};
constexpr float Kept = -1; // table A sets vx only: vy stays as it was
const VelocityRow TableA[] = {
    {0, 20, Kept, 10},     {21, 40, Kept, 15},    {41, 60, Kept, 20},
    {61, 80, Kept, 30},    {81, 100, Kept, 40},   {101, 120, Kept, 70},
    {121, 140, Kept, 120}, {141, 160, Kept, 160}, {161, 380, Kept, 180},
};
const VelocityRow TableB[] = {
    {0, 10, 220, 0},    {11, 20, 220, 40},  {21, 30, 220, 110}, {31, 40, 220, 160}, {41, 50, 220, 210},
    {51, 60, 220, 255}, {61, 70, 220, 310}, {71, 80, 220, 240}, {81, 90, 220, 180}, {91, 200, 0, 90},
};
const VelocityRow TableC[] = {
    {0, 10, 320, 0},       {11, 20, 280, 40},     {21, 30, 260, 110},     {31, 40, 240, 160},
    {41, 50, 220, 180},    {51, 60, 220, 200},    {61, 70, 220, 220},     {71, 80, 220, 200},
    {81, 90, 120, 180},    {91, 100, 0, 90},      {101, 110, -90, 0},     {111, 120, -130, -30},
    {121, 130, -160, -60}, {131, 140, -190, -90}, {141, 150, -220, -180}, {151, 260, -220, -240},
};
struct TablePattern {
    int pattern;
    std::span<const VelocityRow> rows;
};
const TablePattern TablePatterns[] = {{3, TableA}, {4, TableA}, {5, TableB},
                                      {6, TableB}, {7, TableC}, {8, TableC}};

TEST_F(EnemiesTest, EveryRowOfTheVelocityTablesAppliesAtBothEndsOfItsWindowAndNotJustPastIt) {
    dt = 0; // the step still looks the clock up
    auto step = [](int pattern, float clock) -> SmallEnemy& {
        SmallEnemy& e = PlaceEnemy(2, 150, 300);
        e.vy = Kept;
        e.vx = Kept;
        e.patternClock = clock;
        MoveEnemy(2, pattern);
        return e;
    };
    for (const TablePattern& t : TablePatterns)
        for (const VelocityRow& row : t.rows) {
            for (float clock : {row.from, (row.from + row.to) / 2, row.to}) {
                SCOPED_TRACE(testing::Message() << "pattern " << t.pattern << " clock " << clock);
                SmallEnemy& e = step(t.pattern, clock);
                EXPECT_EQ(e.vy, row.vy);
                EXPECT_EQ(e.vx, row.vx);
                EXPECT_EQ(e.patternClock, clock);
                EXPECT_EQ((std::array{e.x, e.y}), (std::array{150.0f, 300.0f}));
            }
            // Between this window and the next the velocity keeps its last value.
            SCOPED_TRACE(testing::Message() << "pattern " << t.pattern << " after " << row.to);
            SmallEnemy& e = step(t.pattern, row.to + 0.5f);
            EXPECT_EQ((std::array{e.vy, e.vx}), (std::array{Kept, Kept}));
        }
}

TEST_F(EnemiesTest, TheTablePatternsSetNextFramesVelocityFromTheClockWindowBoundsIncluded) {
    struct Case {
        int pattern;
        float clock;
        float vy, vx; // -1: kept from before
        float clockAfter;
    };
    const Case cases[] = {
        // Table A sets vx only; between windows the velocity stays; the clock wraps at 381.
        {3, 0, -1, 10, 0},
        {3, 20, -1, 10, 20},
        {3, 20.5f, -1, -1, 20.5f},
        {3, 21, -1, 15, 21},
        {3, 100, -1, 40, 100},
        {3, 160, -1, 160, 160},
        {3, 161, -1, 180, 161},
        {3, 380, -1, 180, 380},
        {3, 380.5f, -1, -1, 380.5f},
        {3, 381, -1, -1, 0},
        {4, 130, -1, 120, 130},
        {4, 381, -1, -1, 0},
        // Table B, wrapping at 201.
        {5, 0, 220, 0, 0},
        {5, 10.5f, -1, -1, 10.5f},
        {5, 55, 220, 255, 55},
        {5, 70, 220, 310, 70},
        {5, 91, 0, 90, 91},
        {5, 200, 0, 90, 200},
        {5, 201, -1, -1, 0},
        {6, 35, 220, 160, 35},
        {6, 201, -1, -1, 0},
        // Table C, wrapping at 261.
        {7, 0, 320, 0, 0},
        {7, 85, 120, 180, 85},
        {7, 105, -90, 0, 105},
        {7, 125, -160, -60, 125},
        {7, 260, -220, -240, 260},
        {7, 260.5f, -1, -1, 260.5f},
        {7, 261, -1, -1, 0},
        {8, 145, -220, -180, 145},
        {8, 261, -1, -1, 0},
        // The zigzag only keeps its clock in range.
        {2, 40.5f, -1, -1, 40.5f},
        {2, 41, -1, -1, 0},
    };
    dt = 0; // the step still looks the clock up
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pattern " << c.pattern << " clock " << c.clock);
        SmallEnemy& e = PlaceEnemy(2, 150, 300);
        e.vy = -1;
        e.vx = -1;
        e.patternClock = c.clock;
        MoveEnemy(2, c.pattern);
        EXPECT_EQ(e.vy, c.vy);
        EXPECT_EQ(e.vx, c.vx);
        EXPECT_EQ(e.patternClock, c.clockAfter);
        EXPECT_EQ(e.x, 150.0f);
        EXPECT_EQ(e.y, 300.0f);
    }
}

// How each table pattern moves before it takes the table's velocity: its fall (120, or its own vy),
// its side, and how fast its clock runs. dt 1/16 keeps every step exact.
TEST_F(EnemiesTest, EachTablePatternMovesWithItsFallSideAndClockRate) {
    struct Case {
        int pattern;
        float fall; // 0: falls at its vy
        float side;
        float clockRate;
    };
    const Case cases[] = {
        {3, 120, +1, 10}, {4, 120, -1, 10}, {5, 0, +1, 40}, {6, 0, -1, 40}, {7, 0, +1, 80}, {8, 0, -1, 80},
    };
    dt = 1.0f / 16.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        SmallEnemy& e = PlaceEnemy(8, 150, 300);
        e.vy = 48;
        e.vx = 32;
        e.patternClock = 0.5f; // lands in the first window: the moves above used the old velocity
        MoveEnemy(8, c.pattern);
        EXPECT_EQ(e.x, 150 + c.side * 32 / 16.0f);
        EXPECT_EQ(e.y, 300 + (c.fall != 0 ? c.fall : 48.0f) / 16.0f);
        EXPECT_EQ(e.patternClock, 0.5f + c.clockRate / 16.0f);
    }
}

// With dt 0.1 the clocks of patterns 2 to 4 advance by exactly 1 a frame.
TEST_F(EnemiesTest, PatternThreeFallsAt120WhateverItsSpeedAndMovesBeforeTakingTheTablesVelocity) {
    dt = 0.1f;
    for (int pattern : {3, 4}) {
        SCOPED_TRACE(pattern);
        SmallEnemy& e = PlaceEnemy(3, 150, -80);
        e.vy = 135; // the spawn's speed plays no part
        e.vx = 25;
        e.patternClock = 0;
        float side = pattern == 3 ? 1.0f : -1.0f;
        MoveEnemy(3, pattern); // moves with the spawn's vx, then takes 10 for clock 1
        EXPECT_NEAR(e.x, 150 + side * 2.5f, 1e-4);
        EXPECT_EQ(e.vx, 10.0f);
        for (int f = 2; f <= 21; ++f)
            MoveEnemy(3, pattern);
        // Frames 2 to 21 moved at 10 a second; frame 21 took 15 for the next.
        EXPECT_NEAR(e.x, 150 + side * (2.5f + 20.0f), 1e-3);
        EXPECT_NEAR(e.y, -80 + 21 * 12.0f, 1e-3);
        EXPECT_EQ(e.vx, 15.0f);
    }
}

TEST_F(EnemiesTest, PatternTwoZigzagsRightThenLeftAndRestsUntilItsClockWraps) {
    dt = 0.1f;
    SmallEnemy& e = PlaceEnemy(1, 100, 0);
    e.vy = 10;
    e.vx = 30; // 3 pixels a frame
    e.patternClock = 0;
    std::vector<float> xs;
    for (int f = 1; f <= 42; ++f) {
        MoveEnemy(1, 2);
        xs.push_back(e.x);
    }
    EXPECT_EQ(xs[18], 157.0f); // clock 19
    EXPECT_EQ(xs[19], 157.0f); // clock 20 lies in both windows: there and back
    EXPECT_EQ(xs[20], 154.0f);
    EXPECT_EQ(xs[39], 97.0f); // clock 40
    EXPECT_EQ(xs[40], 97.0f); // clock 41: no sideways step, the clock wraps
    EXPECT_EQ(xs[41], 100.0f);
    EXPECT_NEAR(e.y, 42.0f, 1e-3);
    EXPECT_EQ(e.vx, 30.0f); // the zigzag keeps the spawn's vx

    // At the game's pace the clock's first frames lie below 1, and the step to the right is taken.
    dt = 1.0f / 60;
    e.x = 100;
    e.patternClock = 0;
    MoveEnemy(1, 2);
    EXPECT_NEAR(e.patternClock, 1.0f / 6, 1e-5);
    EXPECT_EQ(e.x, 100.5f);
}

TEST_F(EnemiesTest, PatternOneDriftsTowardsTheShipsColumnAndNeverOvershootsByMoreThanAStep) {
    playerState.x = 200;
    SmallEnemy& e = PlaceEnemy(0, 100, -80);
    e.vy = 70;
    e.vx = 30;
    MoveEnemy(0, 1); // the spawn's vx first
    EXPECT_NEAR(e.x, 100.5f, 1e-4);
    EXPECT_EQ(e.vx, 50.0f);
    float step = 50.0f * dt;
    bool reached = false;
    for (int f = 2; f <= 200; ++f) {
        float before = e.x;
        MoveEnemy(0, 1);
        EXPECT_NEAR(std::fabs(e.x - before), step, 1e-3);
        EXPECT_EQ(std::fabs(e.vx), 50.0f);
        reached = reached || e.x >= 200.0f;
        if (reached) {
            EXPECT_LE(std::fabs(e.x - 200.0f), step + 1e-3f) << f;
        }
    }
    EXPECT_TRUE(reached);
    EXPECT_NEAR(e.y, -80 + 200 * 70.0f * dt, 1e-2);
    // Level with the ship the velocity stays as it is (the spawn's, say, neither chase speed).
    e.x = 200;
    e.vx = 30;
    dt = 0;
    MoveEnemy(0, 1);
    EXPECT_EQ(e.vx, 30.0f);
}

TEST_F(EnemiesTest, TheCirclingPatternsTurnOneDegreeAFrameMirrorImagesOfEachOther) {
    struct Point {
        int frames;
        float dx, dy; // pattern 9; pattern 10 has -dx
    };
    // A circle of radius about 162 sampled once a degree at 170 pixels a second.
    const Point points[] = {
        {90, -163.75f, 160.92f}, {180, -2.83f, 324.67f}, {270, 160.92f, 163.75f}, {360, 0, 0}};
    for (int pattern : {9, 10}) {
        SCOPED_TRACE(pattern);
        float side = pattern == 9 ? 1.0f : -1.0f;
        SmallEnemy& e = PlaceEnemy(9, 150, 100);
        e.circleAngle = 0;
        e.circleSpeed = 170;
        int frame = 0;
        for (const Point& p : points) {
            for (; frame < p.frames; ++frame)
                MoveEnemy(9, pattern);
            EXPECT_NEAR(e.x, 150 + side * p.dx, 0.05f) << p.frames;
            EXPECT_NEAR(e.y, 100 + p.dy, 0.05f) << p.frames;
        }
        // The angle starts again at one degree once it reaches a full turn, and never passes it.
        float last = e.circleAngle;
        bool wrapped = false;
        for (int f = 0; f < 400; ++f) {
            MoveEnemy(9, pattern);
            EXPECT_LT(side * e.circleAngle, 2 * PiF);
            if (side * e.circleAngle < side * last) {
                EXPECT_EQ(e.circleAngle, side * PiF / 180.0f);
                wrapped = true;
            }
            last = e.circleAngle;
        }
        EXPECT_TRUE(wrapped);

        // An angle that lands on the full turn exactly starts again too.
        const float degree = PiF / 180.0f;
        float start = 2 * PiF - degree;
        while (start + degree < 2 * PiF)
            start = std::nextafter(start, 10.0f);
        while (start + degree > 2 * PiF)
            start = std::nextafter(start, 0.0f);
        ASSERT_EQ(start + degree, 2 * PiF);
        e.circleAngle = side * start;
        MoveEnemy(9, pattern);
        EXPECT_EQ(e.circleAngle, side * degree);
    }
}

TEST_F(EnemiesTest, ASlotsFirstCirclingStepUsesTheSpeedOfItsLastOneZeroAtProgramStart) {
    SmallEnemy& e = PlaceEnemy(10, 150, 100);
    e.circleSpeed = 0;
    e.circleAngle = 0;
    MoveEnemy(10, 10);
    EXPECT_EQ(e.x, 150.0f);
    EXPECT_EQ(e.y, 100.0f);
    EXPECT_EQ(e.circleSpeed, 170.0f);
    EXPECT_EQ(e.circleAngle, -PiF / 180.0f);
    // Neither the reset nor a spawn gives the speed back.
    ResetGameState();
    SpawnSmallEnemy(10);
    EXPECT_EQ(smallEnemies[10].circleSpeed, 170.0f);
}

TEST_F(EnemiesTest, EachKindDrawsItsBodyAndFlamesWhereItsLookSays) {
    struct Flame {
        const int* sheet;
        int dx, dy;
    };
    struct Case {
        int kind;
        std::vector<Flame> flames; // drawn before the body, with cell (20 f, 0, 20 f + 20, 70)
        const int* body;
        int width, height, dx, dy;
        int flameAfter;
    };
    const Case cases[] = {
        {0, {}, &imgSZAK1, 60, 60, 5, 10, 7},
        {1, {{&imgZFIRE1, 25, -40}}, &imgSZAK10, 70, 80, 0, 0, 8},
        {2, {{&imgZFIRE2, 5, -54}, {&imgZFIRE2, 55, -54}}, &imgSZAK9, 80, 80, 0, 0, 8},
        {3, {{&imgZFIRE2, 17, -38}, {&imgZFIRE2, 43, -38}}, &imgSZAK6, 80, 80, 0, 0, 8},
        {4, {{&imgZFIRE2, 12, -42}, {&imgZFIRE2, 48, -42}}, &imgSZAK8, 80, 80, 0, 0, 8},
        {5, {}, &imgSZAK6_1, 80, 80, 0, 0, 7},
        {6, {}, &imgSZAK6_1, 80, 80, 0, 0, 7},
    };
    const int f = 7;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        qeDraw::ClearBackBuffer();
        SmallEnemy& e = PlaceEnemy(6, 100.9f, 200.9f); // drawn at the truncated position
        e.flameFrame = f;
        DrawSmallEnemy(6, c.kind);
        std::vector<refblit::Blit> blits;
        for (const Flame& fl : c.flames)
            blits.push_back({*fl.sheet, 20 * f, 0, 20 * f + 20, 70, 100 + fl.dx, 200 + fl.dy});
        blits.push_back({*c.body, 0, 0, c.width, c.height, 100 + c.dx, 200 + c.dy});
        EXPECT_TRUE(refblit::DrawnAs(blits));
        EXPECT_EQ(e.flameFrame, c.flameAfter);
    }
    // The flames run through twenty frames.
    smallEnemies[6].flameFrame = 19;
    DrawSmallEnemy(6, 2);
    EXPECT_EQ(smallEnemies[6].flameFrame, 0);
}

TEST_F(EnemiesTest, AnExplosionLastsTwentyFramesSoundsTwiceDropsOneCoinAndFreesTheSlot) {
    SmallEnemy& e = PlaceEnemy(4, 100, 200);
    e.vy = 90;
    e.variant = 1;
    e.hit = 1;
    int plays = BomPlays();
    std::vector<int> soundFrames;
    float coinSpeed = 0;
    for (int frame = 1; frame <= 20; ++frame) {
        int before = BomPlays();
        MoveEnemy(4, 0);
        DrawSmallEnemy(4, 0);
        if (BomPlays() > before)
            soundFrames.push_back(frame);
        if (frame == 1) {
            // The hit enemy made one more move before its explosion stopped it.
            EXPECT_EQ(e.y, 201.5f);
            EXPECT_EQ((std::array{e.vx, e.vy}), (std::array{0.0f, 0.0f}));
            EXPECT_EQ(droppedCoins[4].active, 1);
            EXPECT_EQ(droppedCoins[4].x, 120.0f);
            EXPECT_EQ(droppedCoins[4].y, 221.5f);
            coinSpeed = droppedCoins[4].fallSpeed;
        }
        if (frame < 20) {
            EXPECT_EQ(e.active, 1);
            EXPECT_EQ(e.y, 201.5f);
            EXPECT_EQ(droppedCoins[4].fallSpeed, coinSpeed); // dropped once
        }
    }
    EXPECT_EQ(soundFrames, (std::vector<int>{1, 11}));
    EXPECT_EQ(BomPlays() - plays, 2);
    EXPECT_EQ((std::array{e.active, e.hit, e.explosionFrame, e.explosionLoops}), (std::array{0, 0, 0, 0}));
    EXPECT_EQ(e.x, -500.0f);
    EXPECT_EQ(e.y, 2550.0f);
}

// The explosion zeroes the velocity after each move, and the patterns set theirs only after they
// have moved: an exploding enemy moves once more with the velocity it had when hit, then stays,
// unless its motion does not come from its velocity (the fixed fall of patterns 3 and 4, the circles).
TEST_F(EnemiesTest, AnExplosionStaysPutUnlessThePatternsMotionIsNotItsVelocity) {
    struct Case {
        int pattern;
        float x, y; // after the hit frame's move, at dt 0.1
        float dy;   // per frame after it
    };
    dt = 0.1f;
    for (Case c : {Case{0, 150, 208, 0}, Case{1, 153, 208, 0}, Case{5, 153, 208, 0}, Case{8, 147, 208, 0},
                   Case{3, 153, 212, 12}, Case{4, 147, 212, 12}}) {
        SCOPED_TRACE(c.pattern);
        SmallEnemy& e = PlaceEnemy(5, 150, 200);
        e.vy = 80;
        e.vx = 30;
        e.patternClock = 5;
        e.hit = 1;
        e.explosionFrame = 0;
        e.explosionLoops = 0;
        EnemyFrame(5, c.pattern);
        for (int f = 0; f <= 5; ++f) {
            EXPECT_NEAR(e.x, c.x, 1e-3);
            EXPECT_NEAR(e.y, c.y + f * c.dy, 1e-3);
            EnemyFrame(5, c.pattern);
        }
    }
    // A circling enemy goes on circling.
    SmallEnemy& e = PlaceEnemy(5, 150, 200);
    e.circleSpeed = 170;
    e.hit = 1;
    e.explosionFrame = 0;
    e.explosionLoops = 0;
    EnemyFrame(5, 9);
    float x = e.x;
    EnemyFrame(5, 9);
    EXPECT_NEAR(e.x, x - 17.0f, 0.05f);
}

TEST_F(EnemiesTest, EachExplosionVariantDrawsItsCellsWhereItsFrameSpreadsThem) {
    // A cell drawn on frame e at (x + ax + bx e, y + ay + by e), cut from a sheet of square cells
    // side by side: (size e, 0, size e + size, size).
    struct Cell {
        const int* sheet;
        int size, ax, bx, ay, by;
    };
    struct Case {
        int variant;
        std::vector<Cell> cells; // in drawing order
    };
    const std::vector<Cell> spray = {{&imgZBAK3B, 80, 0, 0, 0, 0},
                                     {&imgZBAK3B, 80, 20, -6, 20, -6},
                                     {&imgZBAK3B, 80, 20, 6, 20, 2},
                                     {&imgZBAK3B, 80, 20, -6, 20, 6},
                                     {&imgZBAK3B, 80, 20, 1, 20, -6}};
    const Case cases[] = {
        {0, spray},
        {1, spray},
        {2,
         {{&imgZBAK2B, 80, 0, 0, 0, 0},
          {&imgZBAK6B, 40, 20, -4, 20, -6},
          {&imgZBAK6B, 40, 20, 1, 20, 7},
          {&imgZBAK6B, 40, 20, 7, 20, -1},
          {&imgZBAK6B, 40, 20, -6, 20, 3},
          {&imgZBAK6B, 40, 20, -7, 20, -6},
          {&imgZBAK6B, 40, 20, 5, 20, -8}}},
        {3,
         {{&imgZBAK2B, 80, 20, 6, 20, -1},
          {&imgZBAK2B, 80, 20, 6, 20, 6},
          {&imgZBAK2B, 80, 20, -6, 20, 4},
          {&imgZBAK2B, 80, 20, 2, 20, -6},
          {&imgZBAK2B, 80, 0, 0, 0, 0},
          {&imgZBAK2B, 80, 20, -6, 20, -6}}},
    };
    for (const Case& c : cases)
        for (int frame : {0, 1, 4, 9}) {
            SCOPED_TRACE(testing::Message() << "variant " << c.variant << " frame " << frame);
            qeDraw::ClearBackBuffer();
            SmallEnemy& e = PlaceEnemy(7, 140.8f, 250.6f);
            e.variant = c.variant;
            e.hit = 1;
            e.explosionFrame = frame;
            e.explosionLoops = 0;
            DrawSmallEnemy(7, 0);
            std::vector<refblit::Blit> blits;
            for (const Cell& cell : c.cells)
                blits.push_back({*cell.sheet, cell.size * frame, 0, cell.size * frame + cell.size, cell.size,
                                 140 + cell.ax + cell.bx * frame, 250 + cell.ay + cell.by * frame});
            EXPECT_TRUE(refblit::DrawnAs(blits));
            EXPECT_EQ(e.explosionFrame, (frame + 1) % 10);
        }
}

} // namespace
