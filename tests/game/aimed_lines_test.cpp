// The bosses' aimed lines: the aim rule, the launch from a gun port, the spread along one ray, the
// flight by the frame step, the two sliding lines and the screen box that frees a whole line.
#include "bullets/pool_motion.h"
#include "layouts/layout.h"
#include "support/aimed_shots_fixture.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

std::span<AimedBullet> Line(PoolId id) {
    return PoolRecords<AimedBullet>(Pool(id));
}

std::vector<AimedBullet> Copy(std::span<const AimedBullet> line) {
    return {line.begin(), line.end()};
}

bool SameRecords(std::span<const AimedBullet> a, const std::vector<AimedBullet>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size_bytes()) == 0;
}

constexpr float SpeedsA[] = {260, 280, 300, 320, 340};
constexpr float SpeedsB[] = {170, 200, 230, 250, 270};
constexpr float SpeedsC[] = {260, 280, 300, 320, 340, 360, 380, 400};

// One row per member of the aimed-line family: the boss whose position it reads, its record count,
// its gun port, its aim offset, its turn in degrees (positive clockwise on the screen), its speed
// set and its sideways slide (-1 left, +1 right, 0 none).
struct LineRow {
    const char* name;
    void (*launch)();
    void (*move)();
    PoolId pool;
    int boss;
    int records;
    float portX, portY;
    float aimOffset;
    int turnDegrees;
    const float* speeds;
    int slide;
};

#define L(ID) #ID, LaunchAimedLine_##ID, MoveStreamBullets_##ID, PoolId::ID
// clang-format off
const LineRow LineRows[] = {
    {L(S1P03), 1, 5,  85, 100, 15,  +18, SpeedsA, +0},
    {L(S1P04), 1, 5,  85, 100,  9,   +0, SpeedsA, +0},
    {L(S1P05), 1, 5,  85, 100,  9,  -18, SpeedsA, +0},
    {L(S1P06), 1, 5, 325, 100, 15,  +18, SpeedsA, +0},
    {L(S1P07), 1, 5, 325, 100, 15,   +0, SpeedsA, +0},
    {L(S1P08), 1, 5, 325, 100, 15,  -18, SpeedsA, +0},
    {L(S1P10), 1, 5, 105, 100, 15,   +0, SpeedsA, +0},
    {L(S1P11), 1, 5, 305, 100, 15,   +0, SpeedsA, +0},
    {L(S2P10), 2, 5, 115, 100, 15,  +54, SpeedsB, +0},
    {L(S2P11), 2, 5, 115, 100, 15,  +36, SpeedsB, +0},
    {L(S2P12), 2, 5, 115, 100, 15,  +18, SpeedsB, +0},
    {L(S2P13), 2, 5, 115, 100, 15,   +0, SpeedsB, +0},
    {L(S2P14), 2, 5, 115, 100, 15,  -18, SpeedsB, +0},
    {L(S2P15), 2, 5, 115, 100, 15,  -36, SpeedsB, +0},
    {L(S2P16), 2, 5, 355, 100, 15,  -54, SpeedsB, +0},
    {L(S2P17), 2, 5, 355, 100, 15,  -36, SpeedsB, +0},
    {L(S2P18), 2, 5, 355, 100, 15,  -18, SpeedsB, +0},
    {L(S2P19), 2, 5, 355, 100, 15,   +0, SpeedsB, +0},
    {L(S2P20), 2, 5, 355, 100, 15,  +18, SpeedsB, +0},
    {L(S2P21), 2, 5, 355, 100, 15,  +36, SpeedsB, +0},
    {L(S3P24), 3, 5,  85, 100, 15,  +90, SpeedsB, +0},
    {L(S3P25), 3, 5,  85, 100, 15,  +60, SpeedsB, +0},
    {L(S3P26), 3, 5,  85, 100, 15,  +30, SpeedsB, +0},
    {L(S3P27), 3, 5,  85, 100, 15,   +0, SpeedsB, +0},
    {L(S3P28), 3, 5,  85, 100, 15,  -30, SpeedsB, +0},
    {L(S3P29), 3, 5,  85, 100, 15,  -60, SpeedsB, +0},
    {L(S3P30), 3, 5,  85, 100, 15,  -90, SpeedsB, +0},
    {L(S3P36), 3, 5, 325, 100, 15,  -90, SpeedsB, +0},
    {L(S3P37), 3, 5, 325, 100, 15,  -60, SpeedsB, +0},
    {L(S3P38), 3, 5, 325, 100, 15,  -30, SpeedsB, +0},
    {L(S3P39), 3, 5, 325, 100, 15,   +0, SpeedsB, +0},
    {L(S3P40), 3, 5, 325, 100, 15,  +30, SpeedsB, +0},
    {L(S3P41), 3, 5, 325, 100, 15,  +60, SpeedsB, +0},
    {L(S3P42), 3, 5, 325, 100, 15,  +90, SpeedsB, +0},
    {L(S3P53), 3, 8, 105, 100, 15,   +0, SpeedsC, -1},
    {L(S3P54), 3, 8, 305, 100, 15,   +0, SpeedsC, +1},
    {L(S3P55), 3, 5, 105, 100, 15,   +0, SpeedsA, +0},
    {L(S3P56), 3, 5, 305, 100, 15,   +0, SpeedsA, +0},
    {L(S3P57), 3, 5,  75, 140, 15,   +0, SpeedsA, +0},
    {L(S3P58), 3, 5, 335, 140, 15,   +0, SpeedsA, +0},
};
// clang-format on
#undef L

} // namespace

// The angle points from the start to the aim point, turned, and is never wrapped into a range:
// everything aimed to the left or straight up lies between pi/2 and 3pi/2 before the turn.
TEST(AimRule, PointsAtTheAimPointWithoutWrapping) {
    struct Case {
        float ax, ay;
        double turn, angle;
    };
    const Case cases[] = {
        {1, 1, 0, Pi / 4},
        {1, -1, 0, -Pi / 4},
        {-1, 1, 0, 3 * Pi / 4},
        {-1, -1, 0, 5 * Pi / 4}, // not -3pi/4
        {0, 5, 0, Pi / 2},       // straight below
        {0, -5, 0, 3 * Pi / 2},  // straight above
        {0, 0, 0, 3 * Pi / 2},   // on the start point: up
        {-3, 4, Pi / 10, Pi - std::atan(4.0 / 3.0) + Pi / 10},
        {0, 5, -Pi / 2, 0},
        {0, 0, Pi / 2, 2 * Pi},
        {4, -3, -Pi / 3, -std::atan(3.0 / 4.0) - Pi / 3},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(AimAngle(c.ax, c.ay, float(c.turn)), c.angle, 1e-6)
            << c.ax << ", " << c.ay << " turn " << c.turn;
}

// Every record leaves the member's gun port with the same angle and its own speed; the aim point is
// the ship's top-left plus the member's offset.
TEST_F(AimedShotTest, LaunchFiresFromTheGunPortTowardsTheShipTurned) {
    struct Case {
        const char* name;
        void (*launch)();
        PoolId pool;
        BossState* boss;
        float portX, portY, aimOffset;
        float aimDx, aimDy; // aim point relative to the gun port
        double angle;
        const float* speeds;
    };
    const Case cases[] = {
        {"S1P04", LaunchAimedLine_S1P04, PoolId::S1P04, &bossOne, 85, 100, 9, 0, 200, Pi / 2, SpeedsA},
        {"S1P05", LaunchAimedLine_S1P05, PoolId::S1P05, &bossOne, 85, 100, 9, 0, 200, Pi / 2 - Pi / 10,
         SpeedsA},
        {"S1P07", LaunchAimedLine_S1P07, PoolId::S1P07, &bossOne, 325, 100, 15, -50, -50, 5 * Pi / 4,
         SpeedsA},
        {"S2P16", LaunchAimedLine_S2P16, PoolId::S2P16, &bossTwo, 355, 100, 15, 0, 200, Pi / 2 - 3 * Pi / 10,
         SpeedsB},
        {"S2P21", LaunchAimedLine_S2P21, PoolId::S2P21, &bossTwo, 355, 100, 15, 80, 80, Pi / 4 + Pi / 5,
         SpeedsB},
        {"S3P42", LaunchAimedLine_S3P42, PoolId::S3P42, &bossThree, 325, 100, 15, 0, 200, Pi, SpeedsB},
        {"S3P58", LaunchAimedLine_S3P58, PoolId::S3P58, &bossThree, 335, 140, 15, 0, 0, 3 * Pi / 2, SpeedsA},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        *c.boss = BossState{};
        c.boss->x = 12.0f;
        c.boss->y = -30.0f;
        const float px = 12.0f + c.portX, py = -30.0f + c.portY;
        AimAt(px + c.aimDx, py + c.aimDy, c.aimOffset);
        c.launch();
        const std::span<AimedBullet> line = Line(c.pool);
        for (size_t k = 0; k < line.size(); ++k) {
            EXPECT_EQ(line[k].active, 1);
            EXPECT_EQ(line[k].x, px);
            EXPECT_EQ(line[k].y, py);
            EXPECT_EQ(line[k].speed, c.speeds[k]);
            EXPECT_NEAR(line[k].angle, c.angle, 1e-6);
        }
    }
}

// Every member as its row gives it: the three bosses stand at different places, so a port read from
// the wrong boss or a shifted port moves the start; the ship lies off every port's diagonal, so an
// aim offset of 9 instead of 15 turns the line; each record has its set's speed. One move then
// shows the slide: half the speed sideways and a tenth of it down, on top of the flight.
TEST_F(AimedShotTest, EveryMemberFiresItsRowOfTheTable) {
    ASSERT_EQ(std::size(LineRows), 40u);
    const BossState* const bosses[] = {nullptr, &bossOne, &bossTwo, &bossThree};
    for (const LineRow& c : LineRows) {
        SCOPED_TRACE(c.name);
        ResetBossPools();
        bossOne.x = 17, bossOne.y = -20;
        bossTwo.x = -10, bossTwo.y = 5;
        bossThree.x = 5, bossThree.y = 30;
        playerState.x = 160;
        playerState.y = 420;
        playerState.alive = 0; // no hit test in the move below
        const std::span<AimedBullet> line = Line(c.pool);
        ASSERT_EQ(line.size(), size_t(c.records));
        for (AimedBullet& r : line)
            r.slideClock = 77;

        c.launch();
        const BossState& boss = *bosses[c.boss];
        const float px = boss.x + c.portX, py = boss.y + c.portY;
        const double ax = double(playerState.x + c.aimOffset - px);
        const double ay = double(playerState.y + c.aimOffset - py);
        const double angle = std::atan(ay / ax) + (ax < 0 ? Pi : 0) + c.turnDegrees * Pi / 180;
        for (size_t k = 0; k < line.size(); ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(line[k].active, 1);
            EXPECT_EQ(line[k].x, px);
            EXPECT_EQ(line[k].y, py);
            EXPECT_NEAR(line[k].angle, angle, 1e-5);
            EXPECT_EQ(line[k].speed, c.speeds[k]);
            EXPECT_EQ(line[k].slideClock, c.slide != 0 ? 0.0f : 77.0f);
        }

        dt = 0.05f;
        c.move();
        for (size_t k = 0; k < line.size(); ++k) {
            SCOPED_TRACE(k);
            const double v = c.speeds[k] * 0.05;
            EXPECT_NEAR(line[k].x, px + c.slide * v / 2 + std::cos(angle) * v, 1e-3);
            EXPECT_NEAR(line[k].y, py + (c.slide != 0 ? v / 10 : 0) + std::sin(angle) * v, 1e-3);
        }
    }
}

// A record in flight is neither restarted nor aimed again, and the launch writes no animation
// frame or slide clock of a plain line. The ship's alive flag plays no part.
TEST_F(AimedShotTest, LaunchFiresOnlyFreeRecords) {
    const std::span<AimedBullet> line = Line(PoolId::S2P13);
    for (AimedBullet& r : line) {
        r.frame = 7;
        r.slideClock = 55;
    }
    line[2] = {3, 100, 200, 1.0f, 99, 55, 1};
    playerState.alive = 0;
    AimAt(300, 500);
    LaunchAimedLine_S2P13();
    for (size_t k = 0; k < line.size(); ++k) {
        EXPECT_EQ(line[k].active, 1);
        EXPECT_EQ(line[k].slideClock, 55);
        EXPECT_EQ(line[k].frame, k == 2 ? 3 : 7);
    }
    EXPECT_EQ(line[2].x, 100);
    EXPECT_EQ(line[2].speed, 99);
    EXPECT_EQ(line[4].speed, 270);

    const std::vector<AimedBullet> before = Copy(line);
    AimAt(10, 10);
    LaunchAimedLine_S2P13();
    EXPECT_TRUE(SameRecords(line, before));
}

// After t seconds record k lies speed_k * t out along the one ray: the line spreads, the rear
// record slowest.
TEST_F(AimedShotTest, LineSpreadsAlongOneRayByItsSpeeds) {
    bossOne.x = 20;
    bossOne.y = 10;
    AimAt(20 + 105 + 90, 10 + 100 + 120); // a 3-4-5 direction from the port
    playerState.alive = 0;
    LaunchAimedLine_S1P10();
    const int frames = 20;
    for (int f = 0; f < frames; ++f)
        MoveStreamBullets_S1P10();
    const float t = frames * dt;
    const std::span<AimedBullet> line = Line(PoolId::S1P10);
    for (size_t k = 0; k < line.size(); ++k) {
        EXPECT_EQ(line[k].active, 1);
        EXPECT_NEAR(line[k].x, 125 + 0.6f * SpeedsA[k] * t, 1e-3);
        EXPECT_NEAR(line[k].y, 110 + 0.8f * SpeedsA[k] * t, 1e-3);
    }
}

TEST_F(AimedShotTest, StreamMovesBySpeedTimesTheFrameStep) {
    bossOne.x = 0;
    AimAt(305, 400); // straight below the S1P11 port
    LaunchAimedLine_S1P11();
    const std::span<AimedBullet> line = Line(PoolId::S1P11);
    for (float step : {0.02f, 0.01f, 0.05f}) {
        dt = step;
        const std::vector<AimedBullet> before = Copy(line);
        MoveStreamBullets_S1P11();
        for (size_t k = 0; k < line.size(); ++k) {
            EXPECT_NEAR(line[k].y - before[k].y, SpeedsA[k] * step, 1e-4);
            EXPECT_NEAR(line[k].x, 305, 1e-4);
        }
    }
}

// The two eight-bullet lines drift sideways at half their speed and down at a tenth of it while the
// slide clock (260 a second) is at most 300, 300 included; the frame that carries it past 300 makes no slide
// step, and the clock then holds at 300. Firing again restarts the slide.
TEST_F(AimedShotTest, SlidingLinesDriftUntilTheirClockPassesThreeHundred) {
    struct Case {
        const char* name;
        void (*launch)();
        void (*move)();
        PoolId pool;
        float bossX, side;
    };
    const Case cases[] = {
        {"S3P53", LaunchAimedLine_S3P53, MoveStreamBullets_S3P53, PoolId::S3P53, 100, -1},
        {"S3P54", LaunchAimedLine_S3P54, MoveStreamBullets_S3P54, PoolId::S3P54, -100, +1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bossThree.x = c.bossX;
        bossThree.y = 0;
        AimAt(205, 500); // straight down from the port at (205, 100)
        playerState.alive = 0;
        c.launch();
        const std::span<AimedBullet> line = Line(c.pool);
        ASSERT_EQ(line.size(), 8u);
        dt = 0.1f;
        for (int frame = 1; frame <= 13; ++frame) {
            const std::vector<AimedBullet> before = Copy(line);
            c.move();
            const bool slides = frame <= 11; // 11 x 26 = 286, 12 x 26 = 312
            for (size_t k = 0; k < line.size(); ++k) {
                SCOPED_TRACE(frame);
                const float v = SpeedsC[k] * dt;
                EXPECT_NEAR(line[k].x - before[k].x, slides ? c.side * v * 0.5f : 0.0f, 1e-3);
                EXPECT_NEAR(line[k].y - before[k].y, v + (slides ? v / 10 : 0.0f), 1e-3);
                EXPECT_NEAR(line[k].slideClock, slides ? 26.0f * float(frame) : 300.0f, 1e-3);
            }
        }
        EXPECT_EQ(line[0].active, 1);

        for (AimedBullet& r : line)
            r.active = 0;
        c.launch();
        for (const AimedBullet& r : line)
            EXPECT_EQ(r.slideClock, 0.0f);

        // A clock that lands on 300 exactly still slides.
        line[0].slideClock = 274;
        const float x0 = line[0].x;
        c.move();
        EXPECT_EQ(line[0].slideClock, 300.0f);
        EXPECT_NEAR(line[0].x - x0, c.side * 13, 1e-3);
    }
}

// Only record 0, the rear, decides when the line is freed: on the box's edge it is still inside;
// beyond it every record goes inactive in that frame where it stands. Front records beyond the edge
// keep flying while the rear is inside.
TEST_F(AimedShotTest, RearRecordLeavingTheScreenBoxFreesTheWholeLine) {
    const float W = float(ScreenW), H = float(ScreenH);
    struct Case {
        float x, y;
        bool freed;
    };
    const Case cases[] = {
        {W, 100, false},    {W + 1, 100, true}, {-30, 100, false}, {-31, 100, true},      {100, H, false},
        {100, H + 1, true}, {100, -30, false},  {100, -31, true},  {W + 0.5f, 100, true}, {100, -30.5f, true},
    };
    const std::span<AimedBullet> line = Line(PoolId::S2P10);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        line[0] = {0, c.x, c.y, 0, 0, 0, 1}; // a rear that stands still
        for (size_t k = 1; k < line.size(); ++k)
            line[k] = {0, W + 50, 100, 0, 100, 0, 1}; // beyond the right edge, flying right
        MoveStreamBullets_S2P10();
        EXPECT_EQ(line[0].x, c.x);
        EXPECT_EQ(line[0].y, c.y);
        for (size_t k = 0; k < line.size(); ++k)
            EXPECT_EQ(line[k].active, c.freed ? 0 : 1) << k;
        for (size_t k = 1; k < line.size(); ++k)
            EXPECT_NEAR(line[k].x, W + 50 + 100 * dt, 1e-4);
    }
}

// A line fired from above the box is freed by the first move, one step on; a record that has
// already reached the inside stays there, inactive, and still touches the ship.
TEST_F(AimedShotTest, LineFiredOutsideTheBoxIsFreedAfterOneStep) {
    bossOne.x = 0;
    bossOne.y = -145; // the S1P10 port at (105, -45)
    dt = 0.05f;       // the rear steps to y -32, the front to -28
    AimAt(105, 300);
    LaunchAimedLine_S1P10();
    playerState.y = -48; // the ship where only freed records can meet it
    MoveStreamBullets_S1P10();
    const std::span<AimedBullet> line = Line(PoolId::S1P10);
    for (const AimedBullet& r : line)
        EXPECT_EQ(r.active, 0);
    EXPECT_NEAR(line[0].y, -32, 1e-4);
    EXPECT_NEAR(line[4].y, -28, 1e-4);
    EXPECT_EQ(playerState.alive, 0);
}

// A hit ends the ship's life but not the bullet, which flies on.
TEST_F(AimedShotTest, HitLeavesTheLineFlying) {
    bossTwo.x = 0;
    bossTwo.y = 0;
    AimAt(115, 500); // straight down from the S2P13 port at (115, 100)
    LaunchAimedLine_S2P13();
    playerState.y = 100 - 12; // the start lies 12 below the ship's top
    MoveStreamBullets_S2P13();
    EXPECT_EQ(playerState.alive, 0);
    const std::span<AimedBullet> line = Line(PoolId::S2P13);
    const float y0 = line[0].y;
    MoveStreamBullets_S2P13();
    EXPECT_EQ(line[0].active, 1);
    EXPECT_GT(line[0].y, y0);
    EXPECT_EQ(playerState.alive, 0);
}

// The pools that no launcher fills: their movers leave the parked records as they are.
TEST_F(AimedShotTest, UnlaunchedStreamPoolsStayParked) {
    for (PoolId id : {PoolId::S1P12, PoolId::S1P13, PoolId::S3P22, PoolId::S3P35, PoolId::S3P45}) {
        const std::vector<AimedBullet> before = Copy(Line(id));
        MoveStreamBullets(Pool(id));
        EXPECT_TRUE(SameRecords(Line(id), before)) << Pool(id).name;
    }
    EXPECT_EQ(playerState.alive, 1);
}
