// What the three stage scenes share and where their constants differ: the boss window, the attack
// threshold and the time-out, the spawn and power-up windows, the pause and the continue answer,
// the first frame, the music, the ship's start and every pool run once a frame.
#include "game/drops.h"
#include "game/ship.h"
#include "support/stage_fixture.h"

namespace {

class StageFramesTest : public StageTest {};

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
    auto frameOf = [](const BulletPool& pool) {
        int frame = -1;
        ForEachRecord(pool, [&](auto& r, int i) {
            if constexpr (requires { r.frame; })
                if (i == 0)
                    frame = r.frame;
        });
        return frame;
    };
    for (const StageInfo* s : AllStages) {
        EnterStage(*s);
        ResetEnemyObjects();
        std::vector<int> before(PoolCount);
        for (const BulletPool& pool : BulletPools)
            before[size_t(pool.id)] = frameOf(pool);
        Frame(s->frame);
        for (const BulletPool& pool : BulletPools) {
            if (pool.drawer != DrawerFamily::DrawAnimatedPool)
                continue;
            const bool ofStage = pool.id >= s->firstPool && pool.id <= s->lastPool;
            const int was = before[size_t(pool.id)];
            const int stepped = was + 1 >= pool.art.cells ? 0 : was + 1;
            EXPECT_EQ(frameOf(pool), ofStage ? stepped : was) << pool.name << " in scene " << s->scene;
        }
    }
}

} // namespace
