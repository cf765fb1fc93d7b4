// Stage 1: boss 1's attack timeline and its cycle, the shots of the spawning small enemies, the
// music and its wrap.
#include "support/stage_fixture.h"

namespace {

class StageOneTest : public StageTest {
  protected:
    void SetUp() override {
        StageTest::SetUp();
        EnterStage(StageOneInfo);
    }
};

// Stage 1 as its design gives it, call by call.

const FrameCalls TwoLineCalls = {CALL(LaunchAimedLine_S1P10), CALL(LaunchAimedLine_S1P11)};
const FrameCalls SixLineCalls = {CALL(LaunchAimedLine_S1P03), CALL(LaunchAimedLine_S1P04),
                                 CALL(LaunchAimedLine_S1P05), CALL(LaunchAimedLine_S1P06),
                                 CALL(LaunchAimedLine_S1P07), CALL(LaunchAimedLine_S1P08)};

// Boss 1's attack timeline, windows of the counter with both ends included.
const std::vector<ScheduleRow<int>> BossOneRows = {
    {1, 200, {CALL(RunTimedVolley_S1P15)}},
    {600, 900, {CALL(RunTimedVolley_S1P15)}},
    {1400, 1900, {CALL(RunTimedVolley_S1P15)}},
    {2300, 2800, TwoLineCalls},
    {3300, 3600, TwoLineCalls},
    {3600, 4250, SixLineCalls},
    {1, 3000, {CALL(RunSpiralStream_S1P30), CALL(RunSpiralStream_S1P31)}},
    {1400, 4300, {CALL(RunSpiralStream_S1P28), CALL(RunSpiralStream_S1P29)}},
    {2000, 4300, {CALL(RunSpiralStream_S1P32), CALL(RunSpiralStream_S1P33)}},
    {100, 170, TwoLineCalls},
    {170, 200, SixLineCalls},
    {200, 300, {CALL(RunTimedVolley_S1P14)}},
    {250, 460, {CALL(RunTimedVolley_S1P16)}},
    {400, 580, {CALL(RunTimedVolley_S1P27)}},
    {500, 600, {CALL(RunTimedVolley_S1P19), CALL(RunTimedVolley_S1P20)}},
    {600, 800, {CALL(RunTimedVolley_S1P17), CALL(RunTimedVolley_S1P18)}},
    {600, 720, TwoLineCalls}, // the same row's lines, while c <= 720
    {720, 760, SixLineCalls},
    {800,
     900,
     {CALL(RunTimedVolley_S1P21), CALL(RunTimedVolley_S1P22), CALL(RunTimedVolley_S1P19),
      CALL(RunTimedVolley_S1P20)}},
    {900, 1100, {CALL(RunTimedVolley_S1P23)}},
    {1100, 1400, SixLineCalls},
};

FrameCalls SpawnTwo(int slot) {
    return {CALL(SpawnSmallEnemy, slot), CALL(FireEnemyAimedShot_XP01, slot)};
}
FrameCalls SpawnThree(int slot) {
    return {CALL(SpawnSmallEnemy, slot), CALL(FireEnemyAimedShot_XP01, slot),
            CALL(FireEnemyLineShot_XP02, slot)};
}
FrameCalls Both(FrameCalls a, const FrameCalls& b) {
    Append(a, b);
    return a;
}

// The small enemies' spawns and shots, open windows of the stage clock.
const std::vector<ScheduleRow<float>> StageOneSpawnRows = {
    {120, 700, {CALL(SpawnSmallEnemy, 9), CALL(SpawnSmallEnemy, 10)}},
    {250, 500, SpawnTwo(0)},
    {300, 600, SpawnThree(1)},
    {350, 600, SpawnThree(2)},
    {600, 900, SpawnThree(3)},
    {700, 900, SpawnThree(4)},
    {800, 1200, SpawnTwo(5)},
    {900, 1250, SpawnTwo(6)},
    {1050, 1200, Both(SpawnThree(7), SpawnThree(8))},
    {1200, 1300, SpawnThree(9)},
    {1300, 1400, SpawnThree(10)},
    {1300, 1450, Both(SpawnTwo(11), SpawnTwo(12))},
    {1350, 1500, Both(SpawnThree(13), SpawnThree(14))},
};

// The power-up drops, closed windows of the stage clock.
const std::vector<ScheduleRow<float>> StageOnePowerUpRows = {
    {500, 550, {CALL(SpawnPowerUp)}},
    {800, 850, {CALL(SpawnPowerUp)}},
    {950, 1000, {CALL(SpawnPowerUp)}},
};

// The small-enemy slots: slot, movement pattern, kind.
const int StageOneSlots[15][3] = {{0, 1, 1},   {1, 2, 1},  {2, 2, 1},  {3, 3, 2},  {4, 4, 2},
                                  {5, 5, 0},   {6, 6, 0},  {7, 7, 0},  {8, 8, 0},  {9, 9, 5},
                                  {10, 10, 6}, {11, 5, 0}, {12, 6, 0}, {13, 7, 4}, {14, 8, 4}};

FrameCalls StageOneFrame(float t, int c) {
    FrameCalls f = {CALL(qeDraw::ClearBackBuffer), CALL(DrawBackgroundPlane_8), CALL(RunStarfield, 80, 80),
                    CALL(DrawBackgroundPlane_4),   CALL(DrawBackgroundPlane_1), CALL(DrawHomeBase)};
    if (1460 < t && t < 10100) {
        Append(f, {CALL(MoveBossOne), CALL(DrawBossOne)});
        if (c > 0)
            Append(f, CallsAt(BossOneRows, c, true));
        if (t >= 10000)
            f.push_back(CALL(RunBossDefeat_B1));
    }
    Append(f, {CALL(DrawPlayerShots), CALL(DrawSideMissiles_L), CALL(DrawSideMissiles_R),
               CALL(RunSideMissiles_L), CALL(RunSideMissiles_R)});
    for (const auto& [slot, pattern, kind] : StageOneSlots)
        Append(f, {CALL(MoveEnemy, slot, pattern), CALL(DrawSmallEnemy, slot, kind)});
    Append(f, CallsAt(StageOneSpawnRows, t, false));
    Append(f, {CALL(DrawPowerUp), CALL(MovePowerUp)});
    Append(f, CallsAt(StageOnePowerUpRows, t, true));
    for (int i = 0; i < 15; ++i)
        Append(f, {CALL(DrawCoin, i), CALL(MoveDroppedCoin, i)});
    f.push_back(CALL(DrawPlayer));
    Append(f, PoolCalls(PoolId::S1P01, PoolId::S1P39));
    Append(f, SmallEnemyShotCalls());
    Append(f, {CALL(DrawBossSmoke_1B), CALL(MoveBossParticles_1B), CALL(DrawBossSmoke_1A),
               CALL(MoveBossParticles_1A), CALL(DrawBossSparks_1), CALL(MoveBossParticles_1)});
    Append(f, {CALL(RunRayBeam), CALL(LatchSideMissile_L), CALL(LatchSideMissile_R), CALL(DrawStatus),
               CALL(PromptContinueAtGameOver), CALL(qeDraw::SetVSync, 1), CALL(qeDraw::PresentFrame)});
    if (t >= 150)
        f.push_back(CALL(MovePlayer));
    Append(f, {CALL(ResolveHits), CALL(MoveSideMissiles_L), CALL(MoveSideMissiles_R)});
    return f;
}

TEST_F(StageOneTest, AFrameMakesItsCallsInTheDesignedOrder) {
    // Before the ship moves; with the power-up and three spawn windows; with the boss in play and
    // two spawn rows; at the boss's time-out.
    for (float t : {100.0f, 148.75f, 150.0f, 520.0f, 1470.0f, 10000.0f, 10098.75f, 10100.0f}) {
        ResetEnemyObjects();
        HoldBoss(bossOne, 1020);
        EXPECT_TRUE(SameCalls(CallsOfFrameAt(StageOneInfo, t), StageOneFrame(t, 0))) << "t = " << t;
    }
}

TEST_F(StageOneTest, EveryTimelineRowRunsFromItsFirstToItsLastCount) {
    ExpectTimelineRows(StageOneInfo, BossOneRows, 4300, StageOneFrame);
}

TEST_F(StageOneTest, EverySpawnAndPowerUpRowRunsInsideItsWindow) {
    ExpectClockRows(StageOneInfo, StageOneSpawnRows, 1020, StageOneFrame);
    ExpectClockRows(StageOneInfo, StageOnePowerUpRows, 1020, StageOneFrame);
}

const PoolTouches SixLines = Pools("S1P", {{3, 8}});
const PoolTouches TwoLines = Pools("S1P", {{10, 11}});
const PoolTouches FirstRows = Pools("S1P", {{15, 15}, {30, 31}});   // rows 1 and 7
const PoolTouches LateSpirals = Pools("S1P", {{28, 29}, {32, 33}}); // rows 8 and 9

TEST_F(StageOneTest, EveryRowWhoseWindowHoldsTheCounterRunsWithBothEndsIncluded) {
    ExpectTimeline(StageOneInfo,
                   {
                       {1, FirstRows},
                       // Rows 1, 7, 11 and 12.
                       {200, With(With(FirstRows, SixLines), Pools("S1P", {{14, 14}}))},
                       // Rows 2, 7, 15 and both parts of 16 share the value 600.
                       {600, With(With(FirstRows, TwoLines), Pools("S1P", {{17, 20}}))},
                       // At 720 the second part of row 16 and row 17 both run; at 721 only row 17.
                       {720, With(With(FirstRows, TwoLines), With(SixLines, Pools("S1P", {{17, 18}})))},
                       {721, With(With(FirstRows, SixLines), Pools("S1P", {{17, 18}}))},
                       // Rows 2, 7, 18 and 19: S1P19 and S1P20 once each, by row 18.
                       {900, With(FirstRows, Pools("S1P", {{19, 23}}))},
                       {3000, With(LateSpirals, Pools("S1P", {{30, 31}}))},
                       {3001, LateSpirals},
                       {3600, With(With(LateSpirals, TwoLines), SixLines)},
                       {4251, LateSpirals},
                   });
}

TEST_F(StageOneTest, TheCounterWrapsAfter4300WithRowsEightAndNineStillRun) {
    ExpectCycle(StageOneInfo, 4300, LateSpirals, FirstRows);
}

TEST_F(StageOneTest, SpawnWindowsFireTheEnemiesShotsFromWhereTheyAppear) {
    // At t = 1400 slots 11 and 12 spawn with an aimed shot, 13 and 14 with an aimed shot and a
    // line. None of these shots is ever moved, so they stay where they started.
    ResetSmallEnemies();
    ResetSmallEnemyShotPools();
    FrameAt(StageOneInfo, 1400);
    for (int slot : {11, 12, 13, 14}) {
        const SmallEnemy& e = smallEnemies[size_t(slot)];
        const AimedBullet& aimed = pool_XP01[size_t(slot)];
        EXPECT_EQ(aimed.active, 1) << slot;
        EXPECT_EQ(aimed.x, e.x + 25) << slot;
        EXPECT_EQ(aimed.y, e.y + 50) << slot;
        for (const AimedBullet& b : pool_XP02[size_t(slot)].bullets) {
            EXPECT_EQ(b.active, slot >= 13 ? 1 : 0) << slot;
            if (slot >= 13) {
                EXPECT_EQ(b.y, e.y + 25) << slot;
            }
        }
    }
}

TEST_F(StageOneTest, TheMusicStartsOnTheFirstFrameAndAgainWhenItsCountWraps) {
    EXPECT_EQ(scoreState.musicFrameCount, 1);
    EXPECT_EQ(MidiOpens("MIDI/QRNB1.MID"), 1);
    EXPECT_TRUE(headless::MidiSounding());
    RunFrames(20);
    EXPECT_EQ(scoreState.musicFrameCount, 21);
    EXPECT_EQ(MidiOpens("MIDI/QRNB1.MID"), 1);

    scoreState.musicFrameCount = 100999998;
    Frame(StageOneScene);
    EXPECT_EQ(scoreState.musicFrameCount, 0);
    headless::ClearMidiCommands();
    midiLoop = 0;
    Frame(StageOneScene);
    EXPECT_EQ(scoreState.musicFrameCount, 1);
    EXPECT_EQ(MidiOpens("MIDI/QRNB1.MID"), 1);
    EXPECT_EQ(midiLoop, 1); // the piece loops
}

} // namespace
