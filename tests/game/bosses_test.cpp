// The three bosses: script windows and wraps, the warning pictures, pictures by damage state,
// damage bursts, falling rocks, and the defeat show with its sounds, music stop, resets and scene
// change, also forced twice a frame as the stages do at their time-out.
#include "engine/draw_fixtures.h"
#include "engine/sound.h"
#include "game/bosses.h"
#include "game/state.h"
#include "platform/headless_audio.h"
#include "platform/random.h"
#include "support/game_fixture.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

using drawtest::BackPixel;
using drawtest::Picture;

// A sixteenth of a second: the script clock steps by 0.625 and every script speed by an exact
// amount, so positions can be compared exactly.
constexpr float ExactStep = 1.0f / 16.0f;

struct BossCalls {
    const char* name;
    BossState* boss;
    void (*move)();
    void (*draw)();
    void (*defeat)();
};
const BossCalls One{"boss 1", &bossOne, MoveBossOne, DrawBossOne, RunBossDefeat_B1};
const BossCalls Two{"boss 2", &bossTwo, MoveBossTwo, DrawBossTwo, RunBossDefeat_B2};
const BossCalls Three{"boss 3", &bossThree, MoveBossThree, DrawBossThree, RunBossDefeat_B3};

int BomPlays() {
    const auto& plays = headless::SoundPlays();
    const int* copies = soundTable.copies[sndBOM];
    const int* end = copies + soundTable.mixCount[sndBOM];
    return int(std::count_if(plays.begin(), plays.end(),
                             [&](int buffer) { return std::find(copies, end, buffer) != end; }));
}

int StopCommands() {
    const auto& sent = headless::MidiCommands();
    return int(std::count(sent.begin(), sent.end(), std::string("stop midi")));
}

// ---- Scripts ----------------------------------------------------------------------------------

class BossScriptTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        ResetEnemyObjects();
        dt = ExactStep;
    }
};

// One call at clock c (after its step) from a known position; x is relative to the field.
TEST_F(BossScriptTest, WindowsApplyInTableOrderWithTheirEndsAndGapsAndWrap) {
    struct Case {
        const BossCalls* boss;
        float c;
        float x, y;       // expected after the call, from (10, 20)
        float clockAfter; // the clock after the call (the wrap)
    };
    const Case cases[] = {
        {&One, 60.0f, 10, 20, 60.0f}, // (60, 90] leaves 60 out
        {&One, 60.625f, -40, -360, 60.625f},
        {&One, 90.0f, -40, -360, 90.0f},
        {&One, 90.625f, 10, 20, 90.625f}, // between 90 and 91 nothing moves
        {&One, 91.0f, 10, 25, 91.0f},     // +80 a second
        {&One, 135.0f, -40, 0, 135.0f},   // moved, then set by the window that shares 135
        {&One, 159.375f, -40, 0, 159.375f},
        {&One, 160.0f, -40, 0, 138.0f},
        {&Two, 60.625f, -70, -400, 60.625f},
        {&Two, 91.0f, 10, 25.8125f, 91.0f}, // +93 a second
        {&Two, 162.0f, -65, 0, 162.0f},     // set, then the sway's first window
        {&Two, 171.5f, 10, 20, 171.5f},
        {&Two, 172.0f, 5, 20, 172.0f},
        {&Two, 201.0f, 16.25f, 20, 201.0f},
        {&Two, 250.0f, -70, 0, 250.0f},
        {&Two, 250.5f, 10, 20, 250.5f},
        {&Two, 251.0f, 16.25f, 20, 251.0f},
        {&Two, 330.5f, 10, 20, 330.5f},
        {&Two, 331.0f, 10, 20, 145.0f},
        {&Three, 0.0f, 10, 20, 0.0f}, // (0, 30] leaves 0 out
        {&Three, 0.625f, -40, -480, 0.625f},
        {&Three, 31.0f, 10, 26.5f, 31.0f},
        {&Three, 75.0f, -40, 0, 75.0f},
        {&Three, 90.5f, 10, 20, 90.5f},
        {&Three, 91.0f, 10, 23.75f, 91.0f},
        {&Three, 116.0f, 10, 16.25f, 116.0f},
        {&Three, 201.0f, 16.25f, 23.125f, 201.0f},
        {&Three, 240.0f, -40, 0, 240.0f},      // moved, then set
        {&Three, 250.0f, -30.625f, 0, 250.0f}, // set, then moved
        {&Three, 291.0f, 22.5f, 26.25f, 291.0f},
        {&Three, 321.0f, 22.5f, 13.75f, 321.0f},
        {&Three, 331.0f, 10, 20, 80.0f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.boss->name) + " at " + std::to_string(k.c));
        BossState& b = *k.boss->boss;
        b.x = float(FieldX0) + 10;
        b.y = 20;
        b.scriptClock = k.c - 0.625f;
        k.boss->move();
        EXPECT_EQ(b.x, float(FieldX0) + k.x);
        EXPECT_EQ(b.y, k.y);
        EXPECT_EQ(b.scriptClock, k.clockAfter);
    }
}

// From the reset at 60 frames a second: each boss comes down, reaches its home position at the
// end of the approach and comes back to it in every later pass through its set windows.
TEST_F(BossScriptTest, BossesApproachAndKeepReturningHome) {
    struct Case {
        const BossCalls* boss;
        float homeX;
        float startY;
        float approachFrom, approachTo; // the window of the approach
        std::vector<std::pair<float, float>> homeWindows;
        bool sways;
    };
    const Case cases[] = {
        {&One, -40, -360, 91, 135, {{135, 162}}, false},
        {&Two, -70, -400, 91, 135, {{135, 162}, {241, 250}}, true},
        {&Three, -40, -480, 31, 75, {{75, 90}, {141, 162}, {240, 250}}, true},
    };
    dt = 1.0f / 60.0f;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.boss->name);
        ResetEnemyObjects();
        BossState& b = *k.boss->boss;
        float lastY = -10000;
        float clockBefore = 0;
        bool wrapped = false;
        float minX = 1e9f, maxX = -1e9f;
        for (int frame = 0; frame < 6000; ++frame) {
            clockBefore = b.scriptClock;
            k.boss->move();
            const float c = clockBefore + 10 * dt;
            if (b.scriptClock < clockBefore)
                wrapped = true;
            if (c > k.approachFrom && c < k.approachTo) {
                EXPECT_GT(b.y, lastY) << c;
                EXPECT_EQ(b.x, float(FieldX0) + k.homeX);
                EXPECT_GT(b.y, k.startY);
                EXPECT_LT(b.y, 10.0f); // boss 2 passes 0 by about 9 pixels before it is set there
            }
            for (auto [from, to] : k.homeWindows)
                if (c >= from && c <= to) {
                    EXPECT_EQ(b.x, float(FieldX0) + k.homeX) << c;
                    EXPECT_EQ(b.y, 0.0f) << c;
                }
            lastY = b.y;
            if (c > k.approachTo) {
                minX = std::min(minX, b.x);
                maxX = std::max(maxX, b.x);
            }
        }
        EXPECT_TRUE(wrapped);
        if (k.sways) {
            EXPECT_LT(minX, float(FieldX0) + k.homeX - 150);
            EXPECT_GT(maxX, float(FieldX0) + k.homeX + 150);
        } else {
            EXPECT_EQ(minX, maxX);
            EXPECT_GE(b.scriptClock, 138.0f);
            EXPECT_LT(b.scriptClock, 160.0f);
        }
    }
}

// The warning waits below the screen, skips one clock unit, then rises at its speed and is parked
// once its top is above -480 (for the rest of the window its x is set again, far below the
// screen); after clock 59 it is left alone.
TEST_F(BossScriptTest, WarningWaitsBelowThenRisesAndIsParkedAboveTheScreen) {
    struct Case {
        const BossCalls* boss;
        WarningPicture* warning;
        float x;
        float riseSpeed;
        float lastBelow;
    };
    for (const Case& k : {Case{&One, &warningOne, -60, 400, 20}, Case{&Two, &warningTwo, -70, 500, 13}}) {
        SCOPED_TRACE(k.boss->name);
        ResetEnemyObjects();
        WarningPicture& w = *k.warning;
        const float rise = k.riseSpeed * ExactStep;
        int risingFrames = 0;
        float expectedY = float(ScreenH);
        bool parked = false;
        for (int frame = 0; frame < 120; ++frame) {
            k.boss->move();
            const float c = k.boss->boss->scriptClock;
            if (c <= k.lastBelow) {
                EXPECT_EQ(w.x, float(FieldX0) + k.x);
                EXPECT_EQ(w.y, float(ScreenH));
                EXPECT_EQ(w.riseSpeed, k.riseSpeed);
            } else if (c <= k.lastBelow + 1) {
                EXPECT_EQ(w.y, float(ScreenH)) << c;
            } else if (c <= 59 && !parked) {
                ++risingFrames;
                expectedY -= rise;
                if (expectedY < -480) {
                    parked = true;
                    EXPECT_EQ(w.x, ParkX);
                    EXPECT_EQ(w.y, ParkY);
                    EXPECT_EQ(w.riseSpeed, 0.0f);
                } else {
                    EXPECT_EQ(w.x, float(FieldX0) + k.x);
                    EXPECT_EQ(w.y, expectedY) << c;
                }
            } else {
                if (c <= 59) {
                    EXPECT_EQ(w.x, float(FieldX0) + k.x);
                }
                EXPECT_EQ(w.y, ParkY);
                EXPECT_EQ(w.riseSpeed, 0.0f);
            }
        }
        EXPECT_TRUE(parked);
        EXPECT_EQ(float(risingFrames), std::ceil((float(ScreenH) + 480) / rise + 1e-3f));
    }
}

TEST_F(BossScriptTest, BossThreeHasNoWarning) {
    warningOne = {1, 2, 3};
    warningTwo = {4, 5, 6};
    for (int frame = 0; frame < 100; ++frame)
        MoveBossThree();
    EXPECT_EQ(warningOne.y, 2.0f);
    EXPECT_EQ(warningTwo.y, 5.0f);
}

// ---- Pictures ---------------------------------------------------------------------------------

// Every picture is a strip of solid cells in a colour of its own, so a pixel tells which picture
// and which cell was drawn there.
uint32_t Colour(int tag, int cell) {
    return uint32_t(tag) << 16 | uint32_t(cell + 1) << 8 | 0x40u;
}

class BossPictureTest : public drawtest::DisplayTest {
  protected:
    // Every picture the bosses draw starts as an empty slot, which draws nothing.
    void SetUp() override {
        DisplayTest::SetUp();
        for (int* handle :
             {&imgBOS111, &imgBOSS11, &imgBOSS71, &imgBOSS71_1, &imgBOSS71_2, &imgBOSS71_3, &imgBOSS41,
              &imgBOSS41_1, &imgBOSS41_2, &imgBOSS41_3, &imgBBAK1B, &imgZBAK1B, &imgZBAK3B}) {
            saved.emplace_back(handle, *handle);
            *handle = SpriteSlotCount - 1;
        }
        ResetEnemyObjects();
        qeDraw::ClearBackBuffer();
        dt = ExactStep;
    }
    void TearDown() override {
        for (auto& [handle, value] : saved)
            *handle = value;
        DisplayTest::TearDown();
    }

    // Loads a strip of solid w x h cells into the handle for the test's length; returns its tag.
    int Use(int& handle, int cells, int w, int h) {
        const int tag = ++loaded;
        handle =
            LoadPicture("IMAGE/B" + std::to_string(tag) + ".BMP",
                        drawtest::MakePicture(cells * w, h, [&](int x, int) { return Colour(tag, x / w); }));
        EXPECT_GT(handle, 0);
        return tag;
    }

    std::vector<std::pair<int*, int>> saved;
    int loaded = 0;
};

TEST_F(BossPictureTest, WarningIsDrawnWhereItWasBeforeItRises) {
    const int tag = Use(imgBOS111, 1, 480, 480);
    warningOne = {float(FieldX0 - 60), 100, 400};
    bossOne.scriptClock = 30 - 0.625f;
    MoveBossOne();
    EXPECT_EQ(BackPixel(FieldX0 + 10, 100), Colour(tag, 0));
    EXPECT_EQ(BackPixel(FieldX0 + 10, 99), 0u);
    EXPECT_EQ(warningOne.y, 75.0f);

    // Between clock 20 and 21 the warning is not drawn.
    qeDraw::ClearBackBuffer();
    bossOne.scriptClock = 20.5f - 0.625f;
    MoveBossOne();
    EXPECT_EQ(BackPixel(FieldX0 + 10, 100), 0u);
    EXPECT_EQ(warningOne.y, 75.0f);
}

TEST_F(BossPictureTest, PictureFollowsTheDamageState) {
    int boss1 = Use(imgBOSS11, 1, 440, 360);
    int b2[4], b3[4];
    int* twoHandles[] = {&imgBOSS71, &imgBOSS71_1, &imgBOSS71_2, &imgBOSS71_3};
    int* threeHandles[] = {&imgBOSS41, &imgBOSS41_1, &imgBOSS41_2, &imgBOSS41_3};
    for (int i = 0; i < 4; ++i) {
        b2[i] = Use(*twoHandles[i], 1, 500, 400);
        b3[i] = Use(*threeHandles[i], 1, 440, 380);
    }
    struct Case {
        const BossCalls* boss;
        float h;
        int tag; // 0: nothing drawn
    };
    const Case cases[] = {
        {&One, 1020, boss1},  {&One, 500, boss1},     {&One, 1, boss1},      {&One, -500, boss1},
        {&Two, 1000, b2[0]},  {&Two, 500.01f, b2[0]}, {&Two, 500, b2[1]},    {&Two, 300, b2[2]},
        {&Two, 150, b2[3]},   {&Two, 0, b2[3]},       {&Two, -99.9f, b2[3]}, {&Two, -100, 0},
        {&Two, 1000.5f, 0},   {&Three, 1000, b3[0]},  {&Three, 500, b3[1]},  {&Three, 300.5f, b3[1]},
        {&Three, 300, b3[2]}, {&Three, 150, b3[3]},   {&Three, -100, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.boss->name) + " at " + std::to_string(k.h));
        ResetEnemyObjects();
        qeDraw::ClearBackBuffer();
        BossState& b = *k.boss->boss;
        b.x = float(FieldX0);
        b.y = 100;
        b.hitPoints = k.h;
        b.defeatClock = -1000; // keeps the defeat show from ending the stage
        k.boss->draw();
        EXPECT_EQ(BackPixel(FieldX0 + 20, 120), k.tag ? Colour(k.tag, 0) : 0u);
    }
}

TEST_F(BossPictureTest, OnlyBossOneClearsItsHitFlag) {
    for (const BossCalls* k : {&One, &Two, &Three}) {
        k->boss->hitFlag = 1;
        k->draw();
        EXPECT_EQ(k->boss->hitFlag, k == &One ? 0 : 1) << k->name;
    }
}

// Rocks of the current cell at the two "90" points while 0 < h <= 90, and also at the two "70"
// points while 0 < h <= 70; the cell advances every frame, rocks or not.
TEST_F(BossPictureTest, RocksFallAtTheirPointsInTheCurrentCell) {
    const int rocks = Use(imgZBAK3B, 10, 80, 80);
    struct Points {
        const BossCalls* boss;
        std::pair<int, int> ninety[2], seventy[2]; // (x, y) at rock cell 3, relative to the boss
    };
    const Points bosses[] = {
        {&One, {{140, 134}, {220, 134}}, {{60, 184}, {300, 184}}},
        {&Two, {{150, 154}, {270, 154}}, {{90, 84}, {330, 84}}},
        {&Three, {{140, 154}, {220, 154}}, {{60, 207}, {300, 207}}},
    };
    constexpr float BossX = -40, BossY = 50;
    for (const Points& p : bosses) {
        for (float h : {91.0f, 90.0f, 70.5f, 70.0f, 0.5f, 0.0f}) {
            SCOPED_TRACE(std::string(p.boss->name) + " at " + std::to_string(h));
            ResetEnemyObjects();
            qeDraw::ClearBackBuffer();
            BossState& b = *p.boss->boss;
            b.x = float(FieldX0) + BossX;
            b.y = BossY;
            b.hitPoints = h;
            b.rockFrame = 3;
            b.defeatClock = -1000;
            p.boss->draw();
            auto rockAt = [&](std::pair<int, int> at) {
                return BackPixel(FieldX0 + int(BossX) + at.first + 40, int(BossY) + at.second + 40) ==
                       Colour(rocks, 3);
            };
            const bool ninety = h > 0 && h <= 90, seventy = h > 0 && h <= 70;
            for (auto at : p.ninety)
                EXPECT_EQ(rockAt(at), ninety) << at.first;
            for (auto at : p.seventy)
                EXPECT_EQ(rockAt(at), seventy) << at.first;
            EXPECT_EQ(b.rockFrame, 4);
        }
    }
    bossTwo.rockFrame = 9;
    DrawBossTwo();
    EXPECT_EQ(bossTwo.rockFrame, 0);
}

// In the three bands the eight shared records are drawn where they were placed last frame, step
// their cell and are placed again around the boss.
TEST_F(BossPictureTest, DamageBurstsInTheirBandsOnly) {
    const int blast = Use(imgBBAK1B, 4, 160, 160);
    for (float h : {530.0f, 500.0f, 470.0f, 330.0f, 270.0f, 180.0f, 150.0f, 120.0f, 1000.0f, 50.0f}) {
        for (const BossCalls* k : {&One, &Two, &Three}) {
            SCOPED_TRACE(std::string(k->name) + " at " + std::to_string(h));
            ResetEnemyObjects();
            qeDraw::ClearBackBuffer();
            BossState& b = *k->boss;
            b.x = float(FieldX0) + 20;
            b.y = 400;
            b.hitPoints = h;
            sharedExplosions[0] = {3, float(FieldX0) + 10, 10};
            sharedExplosions[7] = {1, float(FieldX0) + 190, 30};
            const bool burst = (h > 470 && h <= 530) || (h > 270 && h <= 330) || (h > 120 && h <= 180);
            plat::SeedRandom(99);
            k->draw();
            EXPECT_EQ(BackPixel(FieldX0 + 15, 15), burst ? Colour(blast, 3) : 0u);
            EXPECT_EQ(BackPixel(FieldX0 + 195, 35), burst ? Colour(blast, 1) : 0u);
            if (!burst) {
                EXPECT_EQ(sharedExplosions[0].frame, 3);
                continue;
            }
            EXPECT_EQ(sharedExplosions[0].frame, 0);
            EXPECT_EQ(sharedExplosions[7].frame, 2);
            plat::SeedRandom(99);
            for (const BossExplosion& e : sharedExplosions) {
                const float x = b.x + float(plat::Random() % 440) - 100;
                const float y = b.y + float(plat::Random() % 360) - 100;
                EXPECT_EQ(e.x, x);
                EXPECT_EQ(e.y, y);
            }
        }
    }
}

// The explosions go on over a beaten boss, also once hits have driven it to -100 or below and its
// picture is no longer drawn.
TEST_F(BossPictureTest, DefeatExplosionsAreDrawnOverTheBoss) {
    const int large = Use(imgBBAK1B, 4, 160, 160);
    const int small = Use(imgZBAK1B, 10, 60, 60);
    const int boss = Use(imgBOSS41_3, 1, 440, 380);
    for (float h : {0.0f, -150.0f}) {
        SCOPED_TRACE(h);
        qeDraw::ClearBackBuffer();
        bossThree = {float(FieldX0) - 40, 0, 100, h, 0, 0, 0, 0};
        bossThreeLargeExplosions[2] = {3, float(FieldX0) + 10, 20};
        bossThreeSmallExplosions[5] = {9, float(FieldX0) + 250, 300};
        DrawBossThree();
        EXPECT_EQ(BackPixel(FieldX0 + 15, 25), Colour(large, 3));
        EXPECT_EQ(BackPixel(FieldX0 + 255, 305), Colour(small, 9));
        EXPECT_EQ(BackPixel(FieldX0 + 200, 200), h > -100 ? Colour(boss, 0) : 0u);
        EXPECT_EQ(bossThreeLargeExplosions[2].frame, 0);
        EXPECT_EQ(bossThreeSmallExplosions[5].frame, 0);
        EXPECT_EQ(bossThree.defeatClock, 0.625f);
    }
}

// ---- Defeat show ------------------------------------------------------------------------------

class BossDefeatTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        ResetEnemyObjects();
        dt = ExactStep;
        screenTransition = {};
    }
};

struct DefeatCase {
    const BossCalls* boss;
    std::array<BossExplosion, 8>* large;
    BossExplosion* small;
    int spreadX, largeY, smallY;
    int steps, next;
    float fullHitPoints;
};
const DefeatCase Defeats[] = {
    {&One, &sharedExplosions, bossOneSmallExplosions.data(), 440, 360, 360, 30, SceneStageTwo, 1020},
    {&Two, &bossTwoLargeExplosions, bossTwoSmallExplosions.data(), 500, 350, 350, 60, SceneStageThree, 1000},
    {&Three, &bossThreeLargeExplosions, bossThreeSmallExplosions.data(), 440, 320, 310, 60, SceneEnding,
     1000},
};

TEST_F(BossDefeatTest, NothingWhileTheBossHasHitPoints) {
    for (const DefeatCase& d : Defeats) {
        d.boss->boss->hitPoints = 0.01f;
        const uint32_t seed = plat::RandomState();
        const int plays = BomPlays();
        d.boss->defeat();
        EXPECT_EQ(d.boss->boss->defeatClock, 0.0f) << d.boss->name;
        EXPECT_EQ(plat::RandomState(), seed);
        EXPECT_EQ(BomPlays(), plays);
    }
}

// Every large record draws x then y, then every small record; one sound; the clock gains 10 a
// second.
TEST_F(BossDefeatTest, OneStepPlacesBothSetsInOrderAndSoundsOnce) {
    for (const DefeatCase& d : Defeats) {
        SCOPED_TRACE(d.boss->name);
        BossState& b = *d.boss->boss;
        b = {float(FieldX0) - 50, 30, 200, 0, 10, 0, 0, 0};
        (*d.large)[0].frame = 3;
        d.small[0].frame = 9;
        d.small[1].frame = 4;
        const int plays = BomPlays();
        plat::SeedRandom(5);
        d.boss->defeat();
        const uint32_t after = plat::RandomState();
        EXPECT_EQ(BomPlays(), plays + 1);
        EXPECT_EQ(b.defeatClock, 10.625f);
        EXPECT_EQ((*d.large)[0].frame, 0);
        EXPECT_EQ((*d.large)[1].frame, 1);
        EXPECT_EQ(d.small[0].frame, 0);
        EXPECT_EQ(d.small[1].frame, 5);
        plat::SeedRandom(5);
        for (const BossExplosion& e : *d.large) {
            const float x = b.x + float(plat::Random() % d.spreadX) - 100;
            const float y = b.y + float(plat::Random() % d.largeY);
            EXPECT_EQ(e.x, x);
            EXPECT_EQ(e.y, y);
        }
        for (int i = 0; i < 6; ++i) {
            const float x = b.x + float(plat::Random() % d.spreadX) - 40;
            const float y = b.y + float(plat::Random() % d.smallY);
            EXPECT_EQ(d.small[i].x, x);
            EXPECT_EQ(d.small[i].y, y);
        }
        EXPECT_EQ(plat::RandomState(), after) << "no further draws";
    }
}

// The show ends on the step that takes its clock past 70 (not at exactly 70): both sides are
// reset, the frame as drawn so far is kept for the transition, and the next scene starts.
TEST_F(BossDefeatTest, ShowEndsPastSeventyWithResetsSnapshotAndSceneChange) {
    for (const DefeatCase& d : Defeats) {
        SCOPED_TRACE(d.boss->name);
        ResetEnemyObjects();
        screenTransition = {};
        scene = d.boss == &One ? SceneStageOne : d.boss == &Two ? SceneStageTwo : SceneStageThree;
        previousScene = scene;
        scoreState.score = 4321;
        scoreState.lives = 7;
        scoreState.stageClock = 5000;
        playerState.vx = 100;
        BossState& b = *d.boss->boss;
        b.x = float(FieldX0) - 40;
        b.y = 0;
        b.hitPoints = 0;
        b.defeatClock = 70 - 0.625f;
        qeDraw::ClearBackBuffer();
        d.boss->draw();
        EXPECT_EQ(b.defeatClock, 70.0f);
        EXPECT_EQ(scene, previousScene);

        d.boss->draw();
        EXPECT_EQ(scene, d.next);
        EXPECT_EQ(previousScene, 0);
        EXPECT_EQ(screenTransition.kind, 3);
        EXPECT_EQ(screenTransition.stepCount, d.steps);
        EXPECT_EQ(screenTransition.counter, d.steps);
        EXPECT_EQ(screenTransition.direction, -1);
        // Both sides reset: the boss is parked with full hit points, the player's clocks are 0,
        // and the score side carries over.
        EXPECT_EQ(b.hitPoints, d.fullHitPoints);
        EXPECT_EQ(b.defeatClock, 0.0f);
        EXPECT_EQ(b.x, ParkX);
        EXPECT_EQ(scoreState.stageClock, 0.0f);
        EXPECT_EQ(playerState.vx, 0.0f);
        EXPECT_EQ(scoreState.score, 4321);
        EXPECT_EQ(scoreState.lives, 7);
        // The snapshot is the back buffer: the boss and its explosions.
        const Picture back = drawtest::ReadSurface(qeDraw::BackBufferSurface());
        const Picture snap = drawtest::ReadSurface(spriteObjects[1].surface);
        ASSERT_GE(snap.w, ScreenW);
        int lit = 0, differ = 0;
        for (int y = 0; y < ScreenH; ++y)
            for (int x = 0; x < ScreenW; ++x) {
                lit += back.At(x, y) != 0;
                differ += back.At(x, y) != snap.At(x, y);
            }
        EXPECT_GT(lit, 10000);
        EXPECT_EQ(differ, 0);

        // A reset boss shows nothing more of the show.
        const int plays = BomPlays();
        d.boss->defeat();
        EXPECT_EQ(BomPlays(), plays);
    }
}

// The next scene's first frame has firstFrame raised: the ending then starts its clock from 0
// (a clock left at 500 would skip its first phase) and its music with its first frame.
TEST_F(BossDefeatTest, NextSceneStartsWithItsFirstFrame) {
    scene = SceneStageThree;
    previousScene = scene;
    bossThree.hitPoints = 0;
    bossThree.defeatClock = 71;
    RunBossDefeat_B3();
    ASSERT_EQ(scene, SceneEnding);
    scoreState.stageClock = 500;
    headless::ClearMidiCommands();
    RunFrames(1);
    EXPECT_EQ(previousScene, SceneEnding);
    EXPECT_LT(scoreState.stageClock, 1.0f);
    EXPECT_EQ(scoreState.musicFrameCount, 1);
    EXPECT_TRUE(headless::MidiSounding());
}

// Boss 3's show stops the music on every step with its clock strictly between 50 and 60; the
// others never do.
TEST_F(BossDefeatTest, OnlyBossThreeStopsTheMusicBetweenFiftyAndSixty) {
    for (const DefeatCase& d : Defeats) {
        SCOPED_TRACE(d.boss->name);
        BossState& b = *d.boss->boss;
        b.hitPoints = 0;
        b.defeatClock = 48.75f;
        std::vector<float> stoppedAt;
        while (b.defeatClock < 62) {
            qeSound::PlayMidi("MIDI/QRNB1.MID", 1);
            headless::ClearMidiCommands();
            d.boss->defeat();
            if (StopCommands() > 0)
                stoppedAt.push_back(b.defeatClock);
        }
        if (d.boss == &Three) {
            const std::vector<float> expected{50.625f, 51.25f,  51.875f, 52.5f,   53.125f,
                                              53.75f,  54.375f, 55.0f,   55.625f, 56.25f,
                                              56.875f, 57.5f,   58.125f, 58.75f,  59.375f};
            EXPECT_EQ(stoppedAt, expected);
        } else {
            EXPECT_TRUE(stoppedAt.empty());
        }
        qeSound::StopMidi();
    }
}

// Steps of 10 * dt, added in float as the show adds them, until the clock is past 70.
int StepsPastSeventy() {
    float clock = 0;
    int steps = 0;
    while (clock <= 70) {
        clock += 10 * dt;
        ++steps;
    }
    return steps;
}

TEST_F(BossDefeatTest, ShowLastsSevenSecondsAndSoundsEveryFrame) {
    dt = 1.0f / 60.0f;
    scene = SceneStageTwo;
    previousScene = scene;
    bossTwo.hitPoints = -5;
    const int plays = BomPlays();
    int frames = 0;
    while (scene == SceneStageTwo && frames < 1000) {
        DrawBossTwo();
        ++frames;
    }
    EXPECT_EQ(frames, StepsPastSeventy());
    EXPECT_NEAR(frames, 420, 1);
    EXPECT_EQ(BomPlays() - plays, frames);
}

// The stage's time-out forces the hit points to 0 and runs the show once more after the drawer:
// from the second frame on it runs twice a frame and ends in about half the time; the next
// stage's boss starts whole.
TEST_F(BossDefeatTest, ForcedDefeatAtTheTimeOutRunsTwiceAFrame) {
    dt = 1.0f / 60.0f;
    for (const DefeatCase& d : Defeats) {
        SCOPED_TRACE(d.boss->name);
        const int stage = d.boss == &One ? SceneStageOne : d.boss == &Two ? SceneStageTwo : SceneStageThree;
        const float timeOut = d.boss == &One ? 10000.0f : 11000.0f;
        auto frames = [&](bool forced) {
            ResetGameState();
            ResetEnemyObjects();
            scene = stage;
            previousScene = scene;
            scoreState.stageClock = timeOut;
            d.boss->boss->scriptClock = 200;
            if (!forced)
                d.boss->boss->hitPoints = 0;
            int n = 0;
            while (scene == stage && n < 1000) {
                d.boss->move();
                d.boss->draw();
                if (forced && scoreState.stageClock >= timeOut) {
                    d.boss->boss->hitPoints = 0;
                    d.boss->defeat();
                }
                ++n;
            }
            return n;
        };
        const int once = frames(false);
        const int twice = frames(true);
        EXPECT_EQ(once, StepsPastSeventy());
        EXPECT_EQ(twice, 1 + once / 2); // one step in the first frame, two in each after it
        EXPECT_EQ(scene, d.next);
        EXPECT_EQ(d.boss->boss->hitPoints, d.fullHitPoints);
        EXPECT_EQ(d.boss->boss->defeatClock, 0.0f);
    }
}

} // namespace
