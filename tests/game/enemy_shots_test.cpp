// The small enemies' shots: the aimed shot (XP01) and the line of five (XP02) of each enemy slot,
// fired from the slot's position, moved, freed at the screen box, tested against the ship in their
// own hit zones, and drawn in the two looks.
#include "bullets/pool_motion.h"
#include "layouts/layout.h"
#include "platform/random.h"
#include "support/aimed_shots_fixture.h"
#include "support/draw_fixtures.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

AimedBullet& Shot(int slot) {
    return pool_XP01[size_t(slot)];
}
std::span<AimedBullet> LineOf(int slot) {
    return pool_XP02[size_t(slot)].bullets;
}

void PlaceEnemy(int slot, float x, float y) {
    smallEnemies[size_t(slot)].x = x;
    smallEnemies[size_t(slot)].y = y;
}

bool IsParked(const AimedBullet& r) {
    return r.active == 0 && r.x == ParkX && r.y == ParkY;
}

// The slots whose shots the stage scenes move: XP01 0 to 8, XP02 1, 2, 3, 4, 7, 8.
void MoveAsTheStagesDo() {
    for (int i = 0; i <= 8; ++i)
        MoveEnemyAimedShot_XP01(i);
    for (int i : {1, 2, 3, 4, 7, 8})
        MoveEnemyLineShot_XP02(i);
}

} // namespace

// The aimed shot leaves 25 right of and 50 below the enemy's top-left at 130 + rand() % 50 px/s,
// aimed at the ship + (15, 15); the enemy's own state plays no part. A shot in flight is not fired
// again, and no random number is drawn for it.
TEST_F(AimedShotTest, AimedShotFiresFromItsEnemySlot) {
    PlaceEnemy(3, 100, 200);
    AimAt(125, 400); // straight below the start
    plat::SeedRandom(4242);
    const float speed = float(130 + plat::Random() % 50);
    plat::SeedRandom(4242);
    FireEnemyAimedShot_XP01(3);
    const AimedBullet& r = Shot(3);
    EXPECT_EQ(r.active, 1);
    EXPECT_EQ(r.x, 125);
    EXPECT_EQ(r.y, 250);
    EXPECT_EQ(r.speed, speed);
    EXPECT_NEAR(r.angle, Pi / 2, 1e-6);
    for (int i = 0; i < SmallEnemyCount; ++i) {
        if (i != 3) {
            EXPECT_TRUE(IsParked(Shot(i))) << i;
        }
    }

    const AimedBullet before = r;
    const uint32_t randomState = plat::RandomState();
    PlaceEnemy(3, 10, 20);
    FireEnemyAimedShot_XP01(3);
    EXPECT_EQ(std::memcmp(&r, &before, sizeof r), 0);
    EXPECT_EQ(plat::RandomState(), randomState);
}

// The line leaves 25 right of and 25 below the enemy's top-left, its five records at 260 to 340 px/s
// along one angle; with the aim point on the start it points straight up.
TEST_F(AimedShotTest, LineShotFiresFromItsEnemySlot) {
    PlaceEnemy(7, 50, 60);
    AimAt(75, 85);
    FireEnemyLineShot_XP02(7);
    const float speeds[] = {260, 280, 300, 320, 340};
    for (size_t k = 0; k < 5; ++k) {
        const AimedBullet& r = LineOf(7)[k];
        EXPECT_EQ(r.active, 1);
        EXPECT_EQ(r.x, 75);
        EXPECT_EQ(r.y, 85);
        EXPECT_EQ(r.speed, speeds[k]);
        EXPECT_NEAR(r.angle, 3 * Pi / 2, 1e-6);
    }
    for (int i = 0; i < SmallEnemyCount; ++i) {
        if (i != 7) {
            for (const AimedBullet& r : LineOf(i))
                EXPECT_TRUE(IsParked(r)) << i;
        }
    }
}

// The aimed shot is parked where it leaves the box, also when it starts outside it.
TEST_F(AimedShotTest, AimedShotIsParkedWhenItLeaves) {
    struct Case {
        float enemyX, enemyY, aimX, aimY;
        int moves;
    };
    const Case cases[] = {
        {100, -91, 125, 500, 1},  // starts at y -41, still outside after one step down
        {100, 500, 125, 900, 24}, // starts at y 550, 50 above the bottom, at 130 px/s or more
        {-40, 100, -500, 150, 7}, // starts at x -15, 15 short of the left margin, flying left
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.enemyX << ", " << c.enemyY);
        ResetSmallEnemyShotPools();
        PlaceEnemy(0, c.enemyX, c.enemyY);
        AimAt(c.aimX, c.aimY);
        FireEnemyAimedShot_XP01(0);
        int moves = 0;
        while (Shot(0).active != 0 && moves < 100) {
            MoveEnemyAimedShot_XP01(0);
            ++moves;
        }
        EXPECT_TRUE(IsParked(Shot(0)));
        EXPECT_LE(moves, c.moves);
    }
}

// An enemy that has just appeared above the screen fires its line from above the box: the next move
// frees it, one step on and not parked, and the next fire call fires it from the enemy's new place,
// until the line is inside the box after its first step.
TEST_F(AimedShotTest, LineFiredFromAboveTheBoxIsFiredAgainUntilItStartsInside) {
    AimAt(75, 500);
    struct Step {
        float enemyY;
        bool staysInFlight;
    };
    for (const Step s : {Step{-80, false}, Step{-70, false}, Step{-60, false}, Step{-55, true}}) {
        SCOPED_TRACE(s.enemyY);
        PlaceEnemy(1, 50, s.enemyY);
        FireEnemyLineShot_XP02(1);
        EXPECT_EQ(LineOf(1)[0].y, s.enemyY + 25);
        MoveEnemyLineShot_XP02(1);
        for (const AimedBullet& r : LineOf(1)) {
            EXPECT_EQ(r.active, s.staysInFlight ? 1 : 0);
            EXPECT_GT(r.y, s.enemyY + 25);
        }
    }
    const std::vector<AimedBullet> flying(LineOf(1).begin(), LineOf(1).end());
    PlaceEnemy(1, 200, 200);
    FireEnemyLineShot_XP02(1);
    EXPECT_EQ(std::memcmp(LineOf(1).data(), flying.data(), LineOf(1).size_bytes()), 0);
}

// The three hit zones, bounds inclusive on every side: a boss line 0..30 / 10..30, the enemy line
// 10..30 / 10..30, the enemy's aimed shot 10..30 / 20..30 (dx / dy from the ship's top-left).
TEST_F(AimedShotTest, HitZonesIncludeTheirBounds) {
    struct Mover {
        const char* name;
        std::span<AimedBullet> records;
        void (*move)();
        ShipHitBox box;
    };
    const Mover movers[] = {
        {"boss line",
         PoolRecords<AimedBullet>(Pool(PoolId::S1P03)),
         MoveStreamBullets_S1P03,
         {0, 30, 10, 30}},
        {"enemy line", LineOf(2), [] { MoveEnemyLineShot_XP02(2); }, {10, 30, 10, 30}},
        {"aimed shot", {&Shot(5), 1}, [] { MoveEnemyAimedShot_XP01(5); }, {10, 30, 20, 30}},
    };
    for (const Mover& m : movers) {
        SCOPED_TRACE(m.name);
        const float mx = (m.box.left + m.box.right) / 2, my = (m.box.top + m.box.bottom) / 2;
        const std::pair<float, float> hits[] = {{m.box.left, m.box.top},
                                                {m.box.right, m.box.top},
                                                {m.box.left, m.box.bottom},
                                                {m.box.right, m.box.bottom},
                                                {mx, my}};
        const std::pair<float, float> misses[] = {{m.box.left - 0.5f, my},
                                                  {m.box.right + 0.5f, my},
                                                  {mx, m.box.top - 0.1f},
                                                  {mx, m.box.bottom + 0.5f}};
        playerState.x = 100;
        playerState.y = 200;
        auto touches = [&](std::pair<float, float> d) {
            for (AimedBullet& r : m.records)
                r = {0, 100 + d.first, 200 + d.second, 0, 0, 0, 1}; // standing still
            playerState.alive = 1;
            m.move();
            return playerState.alive == 0;
        };
        for (auto d : hits)
            EXPECT_TRUE(touches(d)) << d.first << ", " << d.second;
        for (auto d : misses)
            EXPECT_FALSE(touches(d)) << d.first << ", " << d.second;
    }
    // While the ship is down nothing is tested and the flag stays 0.
    playerState.alive = 0;
    Shot(5) = {0, 115, 225, 0, 0, 0, 1};
    MoveEnemyAimedShot_XP01(5);
    EXPECT_EQ(playerState.alive, 0);
    EXPECT_EQ(Shot(5).active, 1);
}

// Shots fired into the slots the stages never move stay where they started, active, and further
// fire calls leave them alone, until the next reset.
TEST_F(AimedShotTest, ShotsOfUnmovedSlotsWaitWhereTheyStarted) {
    AimAt(180, 500);
    PlaceEnemy(11, 40, 100);
    FireEnemyAimedShot_XP01(11);
    FireEnemyLineShot_XP02(11);
    FireEnemyLineShot_XP02(5);
    for (int f = 0; f < 300; ++f)
        MoveAsTheStagesDo();
    PlaceEnemy(11, 300, 300);
    FireEnemyAimedShot_XP01(11);
    FireEnemyLineShot_XP02(11);
    EXPECT_EQ(Shot(11).active, 1);
    EXPECT_EQ(Shot(11).x, 65);
    EXPECT_EQ(Shot(11).y, 150);
    for (const AimedBullet& r : LineOf(11)) {
        EXPECT_EQ(r.active, 1);
        EXPECT_EQ(r.x, 65);
        EXPECT_EQ(r.y, 125);
    }
    for (const AimedBullet& r : LineOf(5))
        EXPECT_EQ(r.active, 1);

    ResetSmallEnemyShotPools();
    EXPECT_TRUE(IsParked(Shot(11)));
    EXPECT_TRUE(IsParked(LineOf(11)[4]));
}

namespace {

// The shot drawers on numbered pictures, read back from the back buffer.
class ShotDrawTest : public drawtest::DisplayTest {
  protected:
    void SetUp() override {
        DisplayTest::SetUp();
        ResetSmallEnemyShotPools();
        qeDraw::ClearBackBuffer();
        strip = Use(imgVAL16241, 16 * 24, 16, 1);
        still1 = Use(imgVALL301, 30, 30, 2);
        still2 = Use(imgVALL302, 30, 30, 3);
    }
    void TearDown() override {
        for (auto& [handle, value] : saved)
            *handle = value;
        DisplayTest::TearDown();
    }

    drawtest::Picture Use(int& handle, int w, int h, uint32_t tag) {
        const drawtest::Picture p = drawtest::Numbered(w, h, tag);
        saved.emplace_back(&handle, handle);
        handle = LoadPicture("IMAGE/S" + std::to_string(tag) + ".BMP", p);
        EXPECT_GT(handle, 0);
        return p;
    }

    // The drawn pixels: exactly the w x h square of the picture from (left, 0), put at (x, y) of
    // the field.
    void ExpectOnly(std::vector<std::pair<int, int>> at, const drawtest::Picture& p, std::vector<int> lefts,
                    int size) {
        const drawtest::Picture back = drawtest::ReadSurface(qeDraw::BackBufferSurface());
        int wrong = 0, lit = 0;
        for (uint32_t px : back.px)
            lit += px != 0 ? 1 : 0;
        for (size_t n = 0; n < at.size(); ++n)
            for (int dy = 0; dy < size; ++dy)
                for (int dx = 0; dx < size; ++dx)
                    wrong += back.At(FieldX0 + at[n].first + dx, at[n].second + dy) != p.At(lefts[n] + dx, dy)
                                 ? 1
                                 : 0;
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(lit, int(at.size()) * size * size);
        qeDraw::ClearBackBuffer();
    }

    drawtest::Picture strip, still1, still2;
    std::vector<std::pair<int*, int>> saved;
};

void PlaceShot(AimedBullet& r, float x, float y, int frame, int active = 1) {
    r = {frame, float(FieldX0) + x, y, 0, 0, 0, active};
}

} // namespace

// Look 0 draws the record's cell of the 16-pixel strip at its position and steps the cell on,
// from 23 back to 0; look 1 the second still picture 5 pixels up and left. A waiting shot draws
// nothing and keeps its cell.
TEST_F(ShotDrawTest, AimedShotLooks) {
    PlaceShot(pool_XP01[4], 40.9f, 60.5f, 23);
    DrawEnemyAimedShot_XP01(4, 0);
    ExpectOnly({{40, 60}}, strip, {23 * 16}, 16);
    EXPECT_EQ(pool_XP01[4].frame, 0);
    DrawEnemyAimedShot_XP01(4, 0);
    ExpectOnly({{40, 60}}, strip, {0}, 16);
    EXPECT_EQ(pool_XP01[4].frame, 1);

    DrawEnemyAimedShot_XP01(4, 1);
    ExpectOnly({{35, 55}}, still2, {0}, 30);
    EXPECT_EQ(pool_XP01[4].frame, 1);

    pool_XP01[4].active = 0;
    DrawEnemyAimedShot_XP01(4, 0);
    ExpectOnly({}, strip, {}, 16);
    EXPECT_EQ(pool_XP01[4].frame, 1);
}

// The line's flying records only, each on its own cell counter, 2 pixels down and right in look 0;
// look 1 draws the first still picture 5 pixels up and left.
TEST_F(ShotDrawTest, LineShotLooks) {
    const std::span<AimedBullet> line = LineOf(6);
    PlaceShot(line[0], 10, 100, 5);
    PlaceShot(line[1], 50, 100, 9, 0);
    PlaceShot(line[2], 90, 100.9f, 23);
    PlaceShot(line[3], 130, 100, 0, 0);
    PlaceShot(line[4], 170, 100, 2);
    DrawEnemyLineShot_XP02(6, 0);
    ExpectOnly({{12, 102}, {92, 102}, {172, 102}}, strip, {5 * 16, 23 * 16, 2 * 16}, 16);
    EXPECT_EQ(line[0].frame, 6);
    EXPECT_EQ(line[1].frame, 9);
    EXPECT_EQ(line[2].frame, 0);
    EXPECT_EQ(line[4].frame, 3);

    DrawEnemyLineShot_XP02(6, 1);
    ExpectOnly({{5, 95}, {85, 95}, {165, 95}}, still1, {0, 0, 0}, 30);
    EXPECT_EQ(line[0].frame, 6);
}
