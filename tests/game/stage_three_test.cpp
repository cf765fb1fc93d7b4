// Stage 3: boss 3's attack timeline with its hook shots and its cycle, and no small enemies.
#include "support/stage_fixture.h"

namespace {

class StageThreeTest : public StageTest {
  protected:
    // Runs the base SetUp before EnterStage, so every test in this fixture begins inside stage
    // three.
    void SetUp() override {
        StageTest::SetUp();
        EnterStage(StageThreeInfo);
    }
};

// Stage 3 as its design gives it, call by call.

FrameCalls Lines(int first, int last) {
    // Builds the run of aimed-line calls from first to last, both ends included. For example,
    // Lines(24, 29) gives six calls, S3P24 to S3P29. The map only holds 24 to 30 and 36 to 42, so
    // any number in 31 to 35 makes members.at throw std::out_of_range.
    FrameCalls calls;
    const std::map<int, FrameCall> members = {
        {24, CALL(LaunchAimedLine_S3P24)}, {25, CALL(LaunchAimedLine_S3P25)},
        {26, CALL(LaunchAimedLine_S3P26)}, {27, CALL(LaunchAimedLine_S3P27)},
        {28, CALL(LaunchAimedLine_S3P28)}, {29, CALL(LaunchAimedLine_S3P29)},
        {30, CALL(LaunchAimedLine_S3P30)}, {36, CALL(LaunchAimedLine_S3P36)},
        {37, CALL(LaunchAimedLine_S3P37)}, {38, CALL(LaunchAimedLine_S3P38)},
        {39, CALL(LaunchAimedLine_S3P39)}, {40, CALL(LaunchAimedLine_S3P40)},
        {41, CALL(LaunchAimedLine_S3P41)}, {42, CALL(LaunchAimedLine_S3P42)}};
    for (int p = first; p <= last; ++p)
        calls.push_back(members.at(p));
    return calls;
}
// Takes a by value and appends b to it, so the result is a followed by b in order and neither
// argument is changed.
FrameCalls Both(FrameCalls a, const FrameCalls& b) {
    Append(a, b);
    return a;
}
// Six lines from each side, 24 to 29 and 36 to 41. Row 19 instead uses Lines(24, 30) and Lines(36,
// 42), which gives fourteen calls.
const FrameCalls TwelveLineCalls = Both(Lines(24, 29), Lines(36, 41));
// Shared by rows 2 and 9, so at count 500 row 9 brings S3P63 to S3P65 along with the other rows
// that end there.
const FrameCalls ThreeVolleyCalls = {CALL(RunTimedVolley_S3P63), CALL(RunTimedVolley_S3P64),
                                     CALL(RunTimedVolley_S3P65)};

// Boss 3's attack timeline, windows of the counter with both ends included.
const std::vector<ScheduleRow<int>> BossThreeRows = {
    {30, 60, {CALL(RunTimedVolley_S3P59), CALL(RunTimedVolley_S3P60)}},
    {60, 80, ThreeVolleyCalls},
    {100, 200, {CALL(LaunchAimedLine_S3P53), CALL(LaunchAimedLine_S3P54)}},
    {160, 200, {CALL(LaunchAimedLine_S3P55), CALL(LaunchAimedLine_S3P56)}},
    {200, 300, {CALL(RunTimedVolley_S3P46), CALL(RunTimedVolley_S3P47)}},
    {250, 280, TwelveLineCalls},
    {300, 500, {CALL(LaunchAimedLine_S3P57), CALL(LaunchAimedLine_S3P58)}},
    {380, 500, {CALL(LaunchAimedLine_S3P55), CALL(LaunchAimedLine_S3P56)}},
    {450, 500, ThreeVolleyCalls},
    {510, 540, TwelveLineCalls},
    {400, 500, {CALL(RunTimedVolley_S3P48), CALL(RunTimedVolley_S3P49)}},
    {500, 550, {CALL(RunTimedVolley_S3P59), CALL(RunTimedVolley_S3P60)}},
    {550, 800, {CALL(RunTimedVolley_S3P48), CALL(RunTimedVolley_S3P49)}},
    {600, 750, {CALL(LaunchCurvingFan_S3P81), CALL(LaunchCurvingFan_S3P82)}},
    {800, 950, {CALL(RunTimedVolley_S3P52)}},
    {950, 1200, {CALL(LaunchAimedLine_S3P53), CALL(LaunchAimedLine_S3P54)}},
    {1000, 1200, {CALL(LaunchAimedLine_S3P57), CALL(LaunchAimedLine_S3P58)}},
    {1050, 1200, {CALL(LaunchAimedLine_S3P55), CALL(LaunchAimedLine_S3P56)}},
    {1200, 1250, Both(Lines(24, 30), Lines(36, 42))},
    {1250,
     1500,
     {CALL(LaunchCurvingFan_S3P81), CALL(LaunchCurvingFan_S3P82), CALL(LaunchCurvingFan_S3P83),
      CALL(LaunchCurvingFan_S3P84)}},
    {1510,
     1900,
     {CALL(FireHookShots_S3P75), CALL(FireHookShots_S3P76), CALL(FireHookShots_S3P77),
      CALL(FireHookShots_S3P78), CALL(FireHookShots_S3P79), CALL(FireHookShots_S3P80)}},
    {1920, 2100, {CALL(RunTimedVolley_S3P01)}},
    {2120, 2300, {CALL(RunTimedVolley_S3P04)}},
    {2320, 2500, {CALL(RunTimedVolley_S3P07)}},
    {2520, 2700, {CALL(RunTimedVolley_S3P10)}},
    {2720, 2900, {CALL(RunTimedVolley_S3P13)}},
    {2920, 3100, {CALL(RunTimedVolley_S3P16)}},
    {3120, 3300, {CALL(RunTimedVolley_S3P19)}},
    {3320, 3500, {CALL(RunTimedVolley_S3P02), CALL(RunTimedVolley_S3P03)}},
    {3520, 3700, {CALL(RunTimedVolley_S3P05), CALL(RunTimedVolley_S3P06)}},
    {3720, 3900, {CALL(RunTimedVolley_S3P08), CALL(RunTimedVolley_S3P09)}},
    {3920, 4100, {CALL(RunTimedVolley_S3P11), CALL(RunTimedVolley_S3P12)}},
    {4120, 4300, {CALL(RunTimedVolley_S3P14), CALL(RunTimedVolley_S3P15)}},
    {4320, 4500, {CALL(RunTimedVolley_S3P17), CALL(RunTimedVolley_S3P18)}},
    {4520, 4700, {CALL(RunTimedVolley_S3P20), CALL(RunTimedVolley_S3P21)}},
    {4720, 4900, {CALL(RunTimedVolley_S3P05), CALL(RunTimedVolley_S3P06)}},
};

// The power-up drops, closed windows of the stage clock.
const std::vector<ScheduleRow<float>> StageThreePowerUpRows = {
    {100, 150, {CALL(SpawnPowerUp)}}, {300, 350, {CALL(SpawnPowerUp)}},   {500, 550, {CALL(SpawnPowerUp)}},
    {800, 850, {CALL(SpawnPowerUp)}}, {1000, 1050, {CALL(SpawnPowerUp)}},
};

// No small enemies and no spawns.
FrameCalls StageThreeFrame(float t, int c) {
    // Stage three has two differences from the other frames: the power-up calls come before the
    // boss, and the player is drawn before the coins. Because SameCalls compares the built list
    // with the real one, moving any append here changes the expected order.
    FrameCalls f = {CALL(qeDraw::ClearBackBuffer), CALL(DrawBackgroundPlane_8), CALL(RunStarfield, 200, 150),
                    CALL(DrawBackgroundPlane_4),   CALL(DrawBackgroundPlane_5), CALL(DrawBackgroundPlane_3)};
    Append(f, {CALL(DrawPowerUp), CALL(MovePowerUp)});
    // The true argument includes both ends of each drop window. For example, t = 120 falls in the
    // 100 to 150 window, so that frame expects one SpawnPowerUp.
    Append(f, CallsAt(StageThreePowerUpRows, t, true));
    // Both ends are excluded, so the boss calls are absent at exactly t = 10 and t = 11100. The
    // order test samples both of those values.
    if (10 < t && t < 11100) {
        Append(f, {CALL(MoveBossThree), CALL(DrawBossThree)});
        // A count of zero adds no timeline calls. The order test always passes 0, so only the
        // fixed calls are compared there.
        if (c > 0)
            Append(f, CallsAt(BossThreeRows, c, true));
        // RunBossDefeat_B3 is expected on each frame from t = 11000 until the boss window closes
        // at 11100.
        if (t >= 11000)
            f.push_back(CALL(RunBossDefeat_B3));
    }
    Append(f, {CALL(DrawPlayerShots), CALL(DrawSideMissiles_L), CALL(DrawSideMissiles_R),
               CALL(RunSideMissiles_L), CALL(RunSideMissiles_R)});
    f.push_back(CALL(DrawPlayer));
    for (int i = 0; i < 15; ++i)
        Append(f, {CALL(DrawCoin, i), CALL(MoveDroppedCoin, i)});
    Append(f, PoolCalls(PoolId::S3P01, PoolId::S3P84));
    // The small-enemy shot calls are still expected here, even though this stage has no spawn rows
    // and no slot loop.
    Append(f, SmallEnemyShotCalls());
    Append(f, {CALL(DrawBossSmoke_3B), CALL(MoveBossParticles_3B), CALL(DrawBossSmoke_3A),
               CALL(MoveBossParticles_3A), CALL(DrawBossSparks_3), CALL(MoveBossParticles_3)});
    Append(f, {CALL(RunRayBeam), CALL(LatchSideMissile_L), CALL(LatchSideMissile_R), CALL(DrawStatus),
               CALL(PromptContinueAtGameOver), CALL(qeDraw::SetVSync, 1), CALL(qeDraw::PresentFrame)});
    // Unlike stage one, MovePlayer has no time gate, so it closes every frame from the first one.
    Append(f, {CALL(MovePlayer), CALL(ResolveHits), CALL(MoveSideMissiles_L), CALL(MoveSideMissiles_R)});
    return f;
}

// Each sampled time starts with reset enemy objects and the boss held at 1000. The expected list
// is built with a count of 0, so the real frame must run no timeline row.
TEST_F(StageThreeTest, AFrameMakesItsCallsInTheDesignedOrder) {
    // Before the boss; with a drop and the boss; at the time-out; past the boss.
    for (float t : {1.0f, 10.0f, 11.0f, 120.0f, 11000.0f, 11100.0f}) {
        ResetEnemyObjects();
        HoldBoss(bossThree, 1000);
        EXPECT_TRUE(SameCalls(CallsOfFrameAt(StageThreeInfo, t), StageThreeFrame(t, 0))) << "t = " << t;
    }
}

TEST_F(StageThreeTest, EveryTimelineRowRunsFromItsFirstToItsLastCount) {
    ExpectTimelineRows(StageThreeInfo, BossThreeRows, 4900, StageThreeFrame);
}

TEST_F(StageThreeTest, EveryPowerUpRowRunsInsideItsWindow) {
    ExpectClockRows(StageThreeInfo, StageThreePowerUpRows, 1000, StageThreeFrame);
}

// Pairs is the three volleys of ThreeVolleyCalls. LastRow is row 36 (4720 to 4900), which is the
// row that runs on the wrapping frame.
const PoolTouches Pairs = Pools("S3P", {{63, 65}});
const PoolTouches LastRow = Pools("S3P", {{5, 6}});

// Counts 1 and 29 fall before row 1 opens at 30, and 1910 falls in the gap between rows 21 and 22,
// so all three expect no touches. At 60 rows 1 and 2 meet, and at 280 rows 5 and 6 overlap.
TEST_F(StageThreeTest, EveryRowWhoseWindowHoldsTheCounterRunsInOneFrame) {
    ExpectTimeline(StageThreeInfo, {
                                       {1, {}},
                                       {29, {}},
                                       {60, With(Pairs, Pools("S3P", {{59, 60}}))},
                                       {280, Pools("S3P", {{24, 29}, {36, 41}, {46, 47}})},
                                       // Rows 7, 8, 9, 11 and 12.
                                       {500, With(Pairs, Pools("S3P", {{55, 58}, {48, 49}, {59, 60}}))},
                                       {550, Pools("S3P", {{59, 60}, {48, 49}})},
                                       // Rows 19 and 20: fourteen lines and four curving fans.
                                       {1250, Pools("S3P", {{24, 30}, {36, 42}, {81, 84}})},
                                       {1510, Pools("S3P", {{75, 80}})},
                                       {1910, {}},
                                       {3500, Pools("S3P", {{2, 3}})},
                                   });
}

// After ExpectCycle, the 28 frames bring the counter to 29. Touched stays at LastRow through those
// frames, so no row adds a pool at counts 2 to 29. The frame at count 30 adds row 1's S3P59 and
// S3P60.
TEST_F(StageThreeTest, TheCounterWrapsAt4900AndTheNextCycleWaitsUntilCount30) {
    ExpectCycle(StageThreeInfo, 4900, LastRow, {});
    for (int c = 2; c <= 29; ++c)
        Frame(StageThreeScene);
    EXPECT_EQ(bossThree.attackCounter, 29);
    EXPECT_EQ(Touched(StageThreeInfo), LastRow);
    Frame(StageThreeScene);
    EXPECT_EQ(Touched(StageThreeInfo), With(LastRow, Pools("S3P", {{59, 60}})));
}

// Slot 0 is placed by hand, and frames run at clocks 120, 300 and 1000. It must stay the only
// active enemy, with its x, y and flameFrame unchanged. The unchanged flameFrame is this test's
// check that no draw step touched it.
TEST_F(StageThreeTest, NoSmallEnemyIsSpawnedMovedOrDrawn) {
    const SmallEnemy& e = PlaceOneEnemy(0);
    const int flame = e.flameFrame;
    for (float clock : {120.0f, 300.0f, 1000.0f})
        FrameAt(StageThreeInfo, clock);
    EXPECT_EQ(ActiveEnemies(), std::vector<int>{0});
    EXPECT_EQ(e.x, 100);
    EXPECT_EQ(e.y, 100);
    EXPECT_EQ(e.flameFrame, flame);
}

} // namespace
