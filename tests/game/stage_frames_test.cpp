// What the three stage scenes share and where their constants differ: the boss window, the attack
// threshold and the time-out, the spawn and power-up windows, the pause and the continue answer,
// the first frame, the music, the ship's start and every pool run once a frame.
#include "game/assets.h"
#include "game/drops.h"
#include "game/ship.h"
#include "support/draw_fixtures.h"
#include "support/stage_fixture.h"

#include <cmath>
#include <cstring>

namespace {

class StageFramesTest : public StageTest {
  protected:
    // Past every boss window, spawn window and drop window of all three stages.
    static constexpr float Quiet = 11200;

    // The pixels of the source rectangle of a picture that are not its colour key and that the
    // back buffer, at (x, y) of the screen, does not show: 0 when the cell lies there unhidden.
    // `shown` counts the picture's pixels compared.
    static int CellMisses(const drawtest::Picture& back, int handle, int left, int top, int right, int bottom,
                          int x, int y, int* shown) {
        const drawtest::Picture sheet = drawtest::ReadSurface(spriteObjects[handle].surface);
        const uint32_t key = plat::PixelFromRGB(uint32_t(spriteObjects[handle].colorKey));
        int misses = 0;
        *shown = 0;
        for (int sy = top; sy < bottom; ++sy)
            for (int sx = left; sx < right; ++sx) {
                const int bx = x + sx - left, by = y + sy - top;
                if (sheet.At(sx, sy) == key || bx < 0 || by < 0 || bx >= back.w || by >= back.h)
                    continue;
                ++*shown;
                misses += back.At(bx, by) != sheet.At(sx, sy) ? 1 : 0;
            }
        return misses;
    }
    static void ExpectCell(const drawtest::Picture& back, int handle, int left, int top, int right,
                           int bottom, int x, int y, const std::string& what) {
        int shown = 0;
        EXPECT_EQ(CellMisses(back, handle, left, top, right, bottom, x, y, &shown), 0) << what;
        EXPECT_GT(shown, 20) << what;
    }

    static size_t PoolBytes(const BulletPool& pool) {
        size_t bytes = 0;
        ForEachRecord(pool, [&](auto& r, int) { bytes += sizeof r; });
        return bytes;
    }

    // The pixels that a draw call puts on a black back buffer, as a picture.
    static drawtest::Picture DrawnAlone(const std::function<void()>& draw) {
        qeDraw::ClearBackBuffer();
        draw();
        return drawtest::ReadSurface(qeDraw::BackBufferSurface());
    }
};

TEST_F(StageFramesTest, TheBossRunsOnlyStrictlyInsideItsWindow) {
    for (const StageInfo* s : AllStages) {
        EnterStage(*s);
        const float step = s->rate * Step;
        struct Case {
            float clock; // after the frame's step
            bool runs;
        } cases[] = {
            {s->after, false}, {s->after + step, true}, {s->before - step, true}, {s->before, false}};
        for (const Case& c : cases) {
            ResetEnemyObjects();
            HoldBoss(*s->boss, s->attackBelow - 1);
            s->boss->rockFrame = 5;
            FrameAt(*s, c.clock);
            EXPECT_EQ(scoreState.stageClock, c.clock);
            // The drawer steps the rocks on every call; the timeline counts only inside the window.
            EXPECT_EQ(s->boss->rockFrame, c.runs ? 6 : 5) << s->scene << " " << c.clock;
            EXPECT_EQ(s->boss->attackCounter, c.runs ? 1 : 0) << s->scene << " " << c.clock;
        }
    }
}

// Full hit points, down to the threshold itself, keep the counter at 0; the first frame below it
// runs the timeline with c = 1. Beaten bosses do not attack.
TEST_F(StageFramesTest, TheTimelineRunsOnlyBetweenZeroAndTheThresholdHitPoints) {
    struct Case {
        const StageInfo* stage;
        float hitPoints;
        PoolTouches touched; // when the timeline runs with c = 1
    } cases[] = {
        {&StageOneInfo, 1020, {}},
        {&StageOneInfo, 1010, {}},
        {&StageOneInfo, 1009.5f, Pools("S1P", {{15, 15}, {30, 31}})},
        {&StageOneInfo, 0.5f, Pools("S1P", {{15, 15}, {30, 31}})},
        {&StageTwoInfo, 1000, {}},
        {&StageTwoInfo, 980, {}},
        {&StageTwoInfo, 979.5f, Pools("S2P", {{33, 41}})},
        {&StageThreeInfo, 1000, {}},
        {&StageThreeInfo, 780, {}},
        {&StageThreeInfo, 779.5f, {}}, // boss 3 fires nothing before c = 30
    };
    for (const Case& c : cases) {
        if (scene != c.stage->scene)
            EnterStage(*c.stage);
        for (float hitPoints : {c.hitPoints, 0.0f}) {
            ResetEnemyObjects();
            HoldBoss(*c.stage->boss, hitPoints);
            FrameAt(*c.stage, 2000);
            const bool attacks = 0 < hitPoints && hitPoints < c.stage->attackBelow;
            EXPECT_EQ(c.stage->boss->attackCounter, attacks ? 1 : 0) << c.stage->scene << " " << hitPoints;
            EXPECT_EQ(Touched(*c.stage), attacks ? c.touched : PoolTouches{})
                << c.stage->scene << " " << hitPoints;
        }
    }
}

TEST_F(StageFramesTest, TheTimeOutForcesTheDefeatWhichThenRunsTwicePerFrame) {
    for (const StageInfo* s : AllStages) {
        EnterStage(*s);
        BossState& boss = *s->boss;
        ResetEnemyObjects();
        HoldBoss(boss, 600);
        FrameAt(*s, s->timeOut - s->rate * Step);
        EXPECT_EQ(boss.hitPoints, 600) << s->scene;
        EXPECT_EQ(boss.defeatClock, 0) << s->scene;
        // At exactly the time-out the drawer's defeat show still sees the hit points; the forced
        // one runs once.
        Frame(s->frame);
        EXPECT_EQ(scoreState.stageClock, s->timeOut);
        EXPECT_EQ(boss.hitPoints, 0) << s->scene;
        EXPECT_EQ(boss.defeatClock, 10 * Step) << s->scene;
        EXPECT_EQ(boss.attackCounter, 2) << s->scene;
        Frame(s->frame);
        EXPECT_EQ(boss.defeatClock, 3 * 10 * Step) << s->scene;
        EXPECT_EQ(boss.attackCounter, 2) << s->scene;
    }
}

TEST_F(StageFramesTest, SmallEnemiesSpawnOnlyStrictlyInsideTheirWindows) {
    struct Case {
        const StageInfo* stage;
        float clock; // after the frame's step
        std::vector<int> enemies;
    } cases[] = {
        {&StageOneInfo, 120, {}},
        {&StageOneInfo, 121.25f, {9, 10}},
        {&StageOneInfo, 500, {1, 2, 9, 10}},     // 250 < t < 500 has just closed
        {&StageOneInfo, 700, {3}},               // 120 < t < 700 and 700 < t < 900 both leave it out
        {&StageOneInfo, 1100, {5, 6, 7, 8}},     //
        {&StageOneInfo, 1300, {}},               // every window around 1300 leaves it out
        {&StageOneInfo, 1400, {11, 12, 13, 14}}, // 1300 < t < 1400 leaves out slot 10
        {&StageOneInfo, 1500, {}},
        {&StageTwoInfo, 80, {}},
        {&StageTwoInfo, 81.125f, {5}},
        {&StageTwoInfo, 150, {6, 7, 8, 9, 10}},
        {&StageTwoInfo, 180, {9, 10}},
        {&StageTwoInfo, 200, {}},
        {&StageThreeInfo, 150, {}},
        {&StageThreeInfo, 1100, {}},
    };
    for (const Case& c : cases) {
        if (scene != c.stage->scene)
            EnterStage(*c.stage);
        ResetSmallEnemies();
        ResetSmallEnemyShotPools();
        FrameAt(*c.stage, c.clock);
        EXPECT_EQ(ActiveEnemies(), c.enemies) << c.stage->scene << " " << c.clock;
    }
}

TEST_F(StageFramesTest, PowerUpsDropInTheirWindowsWithBothEndsIncluded) {
    struct Case {
        const StageInfo* stage;
        std::vector<float> drops, none;
    } cases[] = {
        {&StageOneInfo,
         {500, 550, 800, 850, 950, 1000},
         {498.75f, 551.25f, 798.75f, 851.25f, 900, 1001.25f, 300}},
        {&StageTwoInfo,
         {300, 350, 500, 550, 800, 850, 1000, 1050},
         {298.875f, 351.125f, 499, 551, 900, 1051.125f, 100}},
        {&StageThreeInfo,
         {100, 150, 300, 350, 500, 550, 800, 850, 1000, 1050},
         {99, 151, 299, 351, 700, 1051}},
    };
    for (const Case& c : cases) {
        EnterStage(*c.stage);
        for (bool drops : {true, false}) {
            for (float clock : drops ? c.drops : c.none) {
                ResetPowerUpItem(true);
                FrameAt(*c.stage, clock);
                EXPECT_EQ(powerUpItem.active, drops ? 1 : 0) << c.stage->scene << " " << clock;
            }
        }
    }
}

TEST_F(StageFramesTest, OnlyStageOneHoldsTheShipUntilStageClock150) {
    struct Case {
        const StageInfo* stage;
        float clock;
        bool moves;
    } cases[] = {
        {&StageOneInfo, 1.25f, false}, {&StageOneInfo, 148.75f, false}, {&StageOneInfo, 150, true},
        {&StageOneInfo, 400, true},    {&StageTwoInfo, 1.125f, true},   {&StageThreeInfo, 1, true},
    };
    for (const Case& c : cases) {
        if (scene != c.stage->scene)
            EnterStage(*c.stage);
        playerState.x = float(FieldX0 + 150);
        playerKeys.keyLeft = KeyHeld;
        headless::PressKey(VK_LEFT);
        DrainMessages();
        FrameAt(*c.stage, c.clock);
        EXPECT_EQ(playerState.x < float(FieldX0 + 150), c.moves) << c.stage->scene << " " << c.clock;
    }
}

TEST_F(StageFramesTest, APausedFrameDrawsNothingAndYAnswersOnlyTheContinuePrompt) {
    for (const StageInfo* s : AllStages) {
        EnterStage(*s);
        const int presents = headless::Display().presents;
        const float clock = scoreState.stageClock;

        headless::PressKey('S');
        headless::ReleaseKey('S');
        RunFrames(3);
        EXPECT_EQ(scoreState.paused, 1);
        headless::PressKey('Y');
        RunFrames(2);
        headless::ReleaseKey('Y');
        EXPECT_EQ(scoreState.paused, 1) << s->scene;
        EXPECT_EQ(scoreState.lives, 999) << s->scene;
        EXPECT_EQ(scoreState.stageClock, clock) << s->scene;
        EXPECT_EQ(headless::Display().presents, presents) << s->scene;

        // The prompt is up: Y answers it in a frame that still draws nothing.
        scoreState.continuePrompt = 1;
        scoreState.lives = 0;
        scoreState.score = 1234;
        scoreState.powerCount = 2;
        playerState.invincible = 0;
        playerState.alive = 0;
        headless::PressKey('Y');
        RunFrames(1);
        headless::ReleaseKey('Y');
        EXPECT_EQ(scoreState.paused, 0) << s->scene;
        EXPECT_EQ(scoreState.continuePrompt, 0);
        EXPECT_EQ(scoreState.lives, 111);
        EXPECT_EQ(scoreState.score, 0);
        EXPECT_EQ(scoreState.powerCount, 5);
        EXPECT_EQ(playerState.invincible, 1);
        EXPECT_EQ(playerState.alive, 1);
        EXPECT_EQ(headless::Display().presents, presents) << s->scene;
        EXPECT_EQ(scoreState.stageClock, clock) << s->scene;
        RunFrames(1);
        EXPECT_EQ(headless::Display().presents, presents + 1) << s->scene;
        EXPECT_GT(scoreState.stageClock, clock) << s->scene;
    }
}

TEST_F(StageFramesTest, OnlyStageOnesFirstFrameClearsThePause) {
    for (const StageInfo* s : AllStages) {
        StartFromTitle(s->startKey, s->scene);
        scoreState.paused = 1;
        scoreState.continuePrompt = 1;
        const int presents = headless::Display().presents;
        RunFrames(1);
        const bool cleared = s == &StageOneInfo;
        EXPECT_EQ(scoreState.paused, cleared ? 0 : 1) << s->scene;
        EXPECT_EQ(scoreState.continuePrompt, cleared ? 0 : 1) << s->scene;
        EXPECT_EQ(headless::Display().presents, presents + (cleared ? 1 : 0)) << s->scene;
    }
}

TEST_F(StageFramesTest, StagesTwoAndThreeStartedFromTheTitlePlayNoMusic) {
    for (const StageInfo* s : AllStages) {
        headless::ClearMidiCommands();
        EnterStage(*s);
        RunFrames(10);
        const bool music = s == &StageOneInfo;
        EXPECT_EQ(MidiOpens("MIDI/QRNB1.MID"), music ? 1 : 0) << s->scene;
        EXPECT_EQ(scoreState.musicFrameCount, music ? 11 : 0) << s->scene;
    }
}

// A pool of the animated drawer steps its frames once per call, so each such pool of the stage,
// fired or idle, steps once per frame, and the pools of the other stages not at all.
TEST_F(StageFramesTest, EveryPoolOfTheStageAndNoOtherRunsOncePerFrame) {
    for (const StageInfo* s : AllStages) {
        EnterStage(*s);
        ResetEnemyObjects();
        std::vector<int> before(PoolCount);
        for (const BulletPool& pool : BulletPools)
            before[size_t(pool.id)] = FirstFrame(pool);
        Frame(s->frame);
        for (const BulletPool& pool : BulletPools) {
            const PoolFamilyRow* written = FindPoolFamilies(pool.name);
            ASSERT_NE(written, nullptr) << pool.name;
            if (written->drawer != DrawerFamily::DrawAnimatedPool)
                continue;
            const bool ofStage = pool.id >= s->firstPool && pool.id <= s->lastPool;
            const int was = before[size_t(pool.id)];
            const int stepped = was + 1 >= pool.art.cells ? 0 : was + 1;
            EXPECT_EQ(FirstFrame(pool), ofStage ? stepped : was) << pool.name << " in scene " << s->scene;
        }
    }
}

// The latches are taken after the sequencer has run (so the first powered frame launches
// nothing) and before the ship moves; a launched missile makes its first move in the frame of its
// launch, after the stream was drawn; all through the real scenes.
TEST_F(StageFramesTest, SideMissilesLatchAfterTheSequencerAndMoveAtTheEndOfTheFrame) {
    for (const StageInfo* s : AllStages) {
        EnterStage(*s);
        ResetEnemyObjects();
        ResetSideMissiles();
        for (auto* stream : {&leftMissiles, &rightMissiles})
            for (SideMissile& m : *stream)
                m = SideMissile{-500, 2550, PiF / 2, 0, 0};
        playerState.leftMissileCounter = 0;
        playerState.rightMissileCounter = 0;
        powerUpItem.poweredUp = 1;
        const float x0 = float(FieldX0 + 150), y0 = 300;
        playerState.x = x0;
        playerState.y = y0;
        playerKeys.keyLeft = KeyHeld;
        headless::PressKey(VK_LEFT);
        DrainMessages();

        FrameAt(*s, Quiet);
        EXPECT_LT(playerState.x, x0) << s->scene; // the ship has moved since the latch
        EXPECT_EQ((std::array{leftMissileLatch.latched, leftMissileLatch.x, leftMissileLatch.y}),
                  (std::array{1, int(x0), int(y0)}))
            << s->scene;
        EXPECT_EQ((std::array{rightMissileLatch.latched, rightMissileLatch.x, rightMissileLatch.y}),
                  (std::array{1, int(x0), int(y0)}))
            << s->scene;
        EXPECT_EQ(leftMissiles[1].active, 0) << s->scene;
        EXPECT_EQ(rightMissiles[1].active, 0) << s->scene;

        // Out of the way of the missiles' pictures.
        headless::ReleaseKey(VK_LEFT);
        DrainMessages();
        playerKeys.keyLeft = KeyUp;
        playerState.x = float(FieldX0 + 300);
        playerState.y = 520;
        FrameAt(*s, Quiet);
        const float fall = 270 * Step;
        EXPECT_EQ(leftMissiles[2].active, 1) << s->scene;
        EXPECT_FLOAT_EQ(leftMissiles[2].x, x0) << s->scene;
        EXPECT_FLOAT_EQ(leftMissiles[2].y, y0 + 30 + fall) << s->scene;
        EXPECT_FLOAT_EQ(rightMissiles[2].x, x0 + 40) << s->scene;
        EXPECT_FLOAT_EQ(rightMissiles[2].y, y0 + 30 + fall) << s->scene;

        // The next frame draws missile 2 (cell 0) where the last one left it, then moves it on.
        const SideMissile left2 = leftMissiles[2], right2 = rightMissiles[2];
        FrameAt(*s, Quiet);
        const drawtest::Picture back = drawtest::ReadSurface(qeDraw::BackBufferSurface());
        ExpectCell(back, imgFRAY1, 0, 0, 16, 16, int(left2.x), int(left2.y), "left missile 2");
        ExpectCell(back, imgFRAY1, 0, 0, 16, 16, int(right2.x), int(right2.y), "right missile 2");
        EXPECT_GT(leftMissiles[2].y, left2.y) << s->scene;
        EXPECT_EQ(leftMissiles[3].active, 1) << s->scene;
    }
}

// The small enemies' shots in a real frame of every stage: the aimed shots of slots 0 to 8 and
// the lines of slots 1, 2, 3, 4, 7 and 8 are moved and then drawn in their looks; the others stay
// where they are, undrawn.
TEST_F(StageFramesTest, SmallEnemyShotsAreMovedAndDrawnInTheirLooksForTheirSlotsOnly) {
    const int aimedLook[15] = {0, 1, 1, 0, 0, 0, 0, 1, 1, -1, -1, -1, -1, -1, -1};
    const int lineLook[15] = {-1, 0, 0, 1, 1, -1, -1, 0, 0, -1, -1, -1, -1, -1, -1};
    const float speed = 64;
    auto aimedAt = [](int i) {
        return std::array{float(FieldX0 + 4 + 38 * (i % 9)), float(i < 9 ? 150 : 110)};
    };
    // A line's records one above the other, in a column per slot (two slots a column).
    auto lineAt = [](int i, int k) {
        return std::array{float(FieldX0 + 10 + 48 * (i % 7)), float(i < 7 ? 210 : 400) + 36 * float(k)};
    };
    for (const StageInfo* s : AllStages) {
        EnterStage(*s);
        ResetEnemyObjects();
        playerState.x = float(FieldX0 + 300);
        playerState.y = 560;
        for (int i = 0; i < 15; ++i) {
            const auto [x, y] = aimedAt(i);
            pool_XP01[size_t(i)] = AimedBullet{7, x, y, 0, speed, 0, 1};
            for (int k = 0; k < 5; ++k) {
                const auto [lx, ly] = lineAt(i, k);
                pool_XP02[size_t(i)].bullets[size_t(k)] = AimedBullet{11 + k, lx, ly, 0, speed, 0, 1};
            }
        }
        FrameAt(*s, Quiet);
        const drawtest::Picture back = drawtest::ReadSurface(qeDraw::BackBufferSurface());
        const float moved = speed * Step;
        for (int i = 0; i < 15; ++i) {
            const AimedBullet& r = pool_XP01[size_t(i)];
            const auto [x, y] = aimedAt(i);
            const std::string what =
                "scene " + std::to_string(s->scene) + ", aimed shot " + std::to_string(i);
            EXPECT_EQ(r.active, 1) << what;
            EXPECT_FLOAT_EQ(r.x, aimedLook[i] >= 0 ? x + moved : x) << what;
            EXPECT_FLOAT_EQ(r.y, y) << what;
            EXPECT_EQ(r.frame, aimedLook[i] == 0 ? 8 : 7) << what; // look 0 steps its cell
            if (aimedLook[i] == 0)
                ExpectCell(back, imgVAL16241, 16 * 7, 0, 16 * 8, 16, int(r.x), int(r.y), what);
            if (aimedLook[i] == 1)
                ExpectCell(back, imgVALL302, 0, 0, 30, 30, int(r.x) - 5, int(r.y) - 5, what);
            for (int k = 0; k < 5; ++k) {
                const AimedBullet& b = pool_XP02[size_t(i)].bullets[size_t(k)];
                const auto [lx, ly] = lineAt(i, k);
                const std::string rec = what + ", line record " + std::to_string(k);
                EXPECT_EQ(b.active, 1) << rec;
                EXPECT_FLOAT_EQ(b.x, lineLook[i] >= 0 ? lx + moved : lx) << rec;
                EXPECT_FLOAT_EQ(b.y, ly) << rec;
                EXPECT_EQ(b.frame, lineLook[i] == 0 ? 12 + k : 11 + k) << rec;
                if (lineLook[i] == 0)
                    ExpectCell(back, imgVAL16241, 16 * (11 + k), 0, 16 * (12 + k), 16, int(b.x) + 2,
                               int(b.y) + 2, rec);
                if (lineLook[i] == 1)
                    ExpectCell(back, imgVALL301, 0, 0, 30, 30, int(b.x) - 5, int(b.y) - 5, rec);
            }
        }
    }
}

// The small-enemy slots of stages 1 and 2: each enemy is moved by its slot's pattern and drawn as
// its slot's kind, checked against the one enemy moved and drawn alone with the expected values.
TEST_F(StageFramesTest, EachSmallEnemySlotMovesByItsPatternAndIsDrawnAsItsKind) {
    struct Slots {
        const StageInfo* stage;
        std::vector<std::array<int, 3>> slots; // slot, pattern, kind
    } stages[] = {
        {&StageOneInfo,
         {{0, 1, 1},
          {1, 2, 1},
          {2, 2, 1},
          {3, 3, 2},
          {4, 4, 2},
          {5, 5, 0},
          {6, 6, 0},
          {7, 7, 0},
          {8, 8, 0},
          {9, 9, 5},
          {10, 10, 6},
          {11, 5, 0},
          {12, 6, 0},
          {13, 7, 4},
          {14, 8, 4}}},
        {&StageTwoInfo,
         {{0, 1, 4},
          {1, 2, 4},
          {2, 2, 4},
          {3, 3, 2},
          {4, 4, 2},
          {5, 5, 0},
          {6, 6, 0},
          {7, 7, 0},
          {8, 8, 0},
          {9, 9, 5},
          {10, 10, 6}}},
    };
    for (const Slots& st : stages) {
        EnterStage(*st.stage);
        ResetEnemyObjects();
        ResetSmallEnemies();
        // A spot of a 4 x 4 grid for each slot; the ship in the last one.
        auto spot = [](int i) {
            return std::array{float(FieldX0 + 90 * (i % 4)), float(100 + 140 * (i / 4))};
        };
        playerState.x = spot(15)[0] + 20;
        playerState.y = spot(15)[1] + 20;
        std::array<SmallEnemy, SmallEnemyCount> start{};
        for (const auto& [slot, pattern, kind] : st.slots) {
            SmallEnemy& e = smallEnemies[size_t(slot)];
            e.active = 1;
            e.hit = 0;
            e.x = spot(slot)[0];
            e.y = spot(slot)[1];
            e.vx = 30;
            e.vy = 100;
            e.patternClock = 5;
            e.circleAngle = 0.5f;
            e.circleSpeed = 170;
            e.flameFrame = 3;
            start[size_t(slot)] = e;
        }
        FrameAt(*st.stage, Quiet);
        const drawtest::Picture frame = drawtest::ReadSurface(qeDraw::BackBufferSurface());
        const std::array<SmallEnemy, SmallEnemyCount> after = smallEnemies;
        for (const auto& [slot, pattern, kind] : st.slots) {
            const std::string what =
                "scene " + std::to_string(st.stage->scene) + ", slot " + std::to_string(slot);
            SmallEnemy& e = smallEnemies[size_t(slot)];
            e = start[size_t(slot)];
            MoveEnemy(slot, pattern);
            const drawtest::Picture alone = DrawnAlone([&] { DrawSmallEnemy(slot, kind); });
            EXPECT_EQ(std::memcmp(&e, &after[size_t(slot)], sizeof e), 0) << what;
            int drawn = 0, misses = 0;
            for (size_t p = 0; p < alone.px.size(); ++p) {
                if (alone.px[p] == 0)
                    continue;
                ++drawn;
                misses += frame.px[p] != alone.px[p] ? 1 : 0;
            }
            EXPECT_GT(drawn, 1000) << what;
            EXPECT_EQ(misses, 0) << what;
        }
    }
}

// Every pool is moved before it is drawn: in a frame after a volley, each flying pool, alone in
// the field, shows exactly where its records are at the end of the frame. (A pool of the animated
// drawer steps its cells as it draws, so it is compared with its cells stepped back.)
TEST_F(StageFramesTest, EachFlyingPoolIsDrawnWhereItsMoverLeftIt) {
    struct Case {
        const StageInfo* stage;
        int c; // a count at which the timeline launches something
    } cases[] = {{&StageOneInfo, 1},   {&StageOneInfo, 2300}, {&StageTwoInfo, 1},
                 {&StageTwoInfo, 500}, {&StageThreeInfo, 30}, {&StageThreeInfo, 1250}};
    int compared = 0;
    for (const Case& c : cases) {
        if (scene != c.stage->scene)
            EnterStage(*c.stage);
        for (int id = int(c.stage->firstPool); id <= int(c.stage->lastPool); ++id) {
            const BulletPool& pool = BulletPools[id];
            ResetEnemyObjects();
            playerState.x = float(FieldX0 + 10);
            playerState.y = 560;
            HoldBoss(*c.stage->boss, 700);
            c.stage->boss->attackCounter = c.c - 1;
            FrameAt(*c.stage, 2000);
            bool flying = false;
            ForEachRecord(pool, [&](auto& r, int) { flying = flying || r.active != 0; });
            if (!flying)
                continue;
            // This pool alone, and no further attack.
            const std::vector<char> records(static_cast<char*>(pool.records),
                                            static_cast<char*>(pool.records) + PoolBytes(pool));
            ResetBossPools();
            std::memcpy(pool.records, records.data(), records.size());
            HoldBoss(*c.stage->boss, c.stage->attackBelow);
            FrameAt(*c.stage, 2000);
            const drawtest::Picture frame = drawtest::ReadSurface(qeDraw::BackBufferSurface());
            if (FindPoolFamilies(pool.name)->drawer == DrawerFamily::DrawAnimatedPool)
                ForEachRecord(pool, [&](auto& r, int) {
                    if constexpr (requires { r.frame; })
                        if (r.active)
                            r.frame = (r.frame + pool.art.cells - 1) % pool.art.cells;
                });
            const drawtest::Picture alone = DrawnAlone([&] { DrawPool(pool); });
            int drawn = 0, misses = 0;
            for (size_t p = 0; p < alone.px.size(); ++p) {
                if (alone.px[p] == 0)
                    continue;
                ++drawn;
                misses += frame.px[p] != alone.px[p] ? 1 : 0;
            }
            if (drawn == 0)
                continue; // gone from the field
            ++compared;
            EXPECT_EQ(misses, 0) << pool.name << " at c = " << c.c;
        }
    }
    EXPECT_GE(compared, 30);
}

} // namespace
