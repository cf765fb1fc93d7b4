// Stage 2: boss 2's attack timeline with its doubled calls and its cycle, and the small enemies of
// slots 0 to 10 only.
#include "support/stage_fixture.h"

namespace {

class StageTwoTest : public StageTest {
  protected:
    void SetUp() override {
        StageTest::SetUp();
        EnterStage(StageTwoInfo);
    }
};

// Stage 2 as its design gives it, call by call.

const FrameCalls TwelveLineCalls = {
    CALL(LaunchAimedLine_S2P10), CALL(LaunchAimedLine_S2P11), CALL(LaunchAimedLine_S2P12),
    CALL(LaunchAimedLine_S2P13), CALL(LaunchAimedLine_S2P14), CALL(LaunchAimedLine_S2P15),
    CALL(LaunchAimedLine_S2P16), CALL(LaunchAimedLine_S2P17), CALL(LaunchAimedLine_S2P18),
    CALL(LaunchAimedLine_S2P19), CALL(LaunchAimedLine_S2P20), CALL(LaunchAimedLine_S2P21)};
// Rows 1 and 2 both use these four volleys and share the end 250. At count 250 each of S2P24,
// S2P25, S2P28 and S2P29 therefore runs twice.
const FrameCalls FourVolleyCalls = {CALL(RunTimedVolley_S2P24), CALL(RunTimedVolley_S2P25),
                                    CALL(RunTimedVolley_S2P28), CALL(RunTimedVolley_S2P29)};

// Boss 2's attack timeline, windows of the counter with both ends included.
const std::vector<ScheduleRow<int>> BossTwoRows = {
    {200, 250, FourVolleyCalls},
    {250, 400, FourVolleyCalls},
    {300, 500, {CALL(LaunchCurvingFan_S2P64), CALL(LaunchCurvingFan_S2P65)}},
    {350, 380, TwelveLineCalls},
    {400, 500, {CALL(RunTimedVolley_S2P22), CALL(RunTimedVolley_S2P23)}},
    {450, 500, {CALL(RunTimedVolley_S2P30)}},
    {500, 700, {CALL(RunTimedVolley_S2P28), CALL(RunTimedVolley_S2P29)}},
    {480, 580, {CALL(RunTimedVolley_S2P31), CALL(RunTimedVolley_S2P32)}},
    {580, 700, {CALL(RunTimedVolley_S2P26), CALL(RunTimedVolley_S2P27)}},
    {800, 900, TwelveLineCalls},
    {700, 900, {CALL(LaunchCurvingFan_S2P64), CALL(LaunchCurvingFan_S2P65)}},
    {700, 1000, {CALL(RunTimedVolley_S2P28), CALL(RunTimedVolley_S2P29)}},
    {750, 1100, {CALL(RunTimedVolley_S2P24), CALL(RunTimedVolley_S2P25)}},
    {1050, 1300, {CALL(RunTimedVolley_S2P26), CALL(RunTimedVolley_S2P27)}},
    {1320, 1500, {CALL(RunTimedVolley_S2P57), CALL(RunTimedVolley_S2P58)}},
    {1520, 1800, {CALL(RunTimedVolley_S2P59), CALL(RunTimedVolley_S2P60)}},
    {1820, 2000, {CALL(RunTimedVolley_S2P61)}},
    {2020, 2300, {CALL(RunTimedVolley_S2P62), CALL(RunTimedVolley_S2P63)}},
    {1,
     30,
     {CALL(DropBossBullets_S2P33), CALL(DropBossBullets_S2P34), CALL(DropBossBullets_S2P35),
      CALL(DropBossBullets_S2P36), CALL(DropBossBullets_S2P37), CALL(DropBossBullets_S2P38),
      CALL(DropBossBullets_S2P39), CALL(DropBossBullets_S2P40), CALL(DropBossBullets_S2P41)}},
};

// Spawns the slot and then fires its aimed shot, in that order, within the same frame.
FrameCalls SpawnTwo(int slot) {
    return {CALL(SpawnSmallEnemy, slot), CALL(FireEnemyAimedShot_XP01, slot)};
}
// Adds a line shot after the aimed shot. Stage two uses this form for slots 7 to 10.
FrameCalls SpawnThree(int slot) {
    return {CALL(SpawnSmallEnemy, slot), CALL(FireEnemyAimedShot_XP01, slot),
            CALL(FireEnemyLineShot_XP02, slot)};
}

// The small enemies' spawns and shots, open windows of the stage clock.
const std::vector<ScheduleRow<float>> StageTwoSpawnRows = {
    {80, 150, SpawnTwo(5)},    {90, 160, SpawnTwo(6)},    {100, 180, SpawnThree(7)},
    {105, 180, SpawnThree(8)}, {120, 200, SpawnThree(9)}, {130, 200, SpawnThree(10)},
};

// The power-up drops, closed windows of the stage clock.
const std::vector<ScheduleRow<float>> StageTwoPowerUpRows = {
    {300, 350, {CALL(SpawnPowerUp)}},
    {500, 550, {CALL(SpawnPowerUp)}},
    {800, 850, {CALL(SpawnPowerUp)}},
    {1000, 1050, {CALL(SpawnPowerUp)}},
};

// The small-enemy slots: slot, movement pattern, kind.
const int StageTwoSlots[11][3] = {{0, 1, 4}, {1, 2, 4}, {2, 2, 4}, {3, 3, 2}, {4, 4, 2},  {5, 5, 0},
                                  {6, 6, 0}, {7, 7, 0}, {8, 8, 0}, {9, 9, 5}, {10, 10, 6}};

// Differs from stage three by a starfield of 130 and 130, background planes 5 and 2, and the
// small-enemy loop and spawn rows. As in stage three, the power-up calls come before the boss.
FrameCalls StageTwoFrame(float t, int c) {
    FrameCalls f = {CALL(qeDraw::ClearBackBuffer), CALL(DrawBackgroundPlane_8), CALL(RunStarfield, 130, 130),
                    CALL(DrawBackgroundPlane_5), CALL(DrawBackgroundPlane_2)};
    Append(f, {CALL(DrawPowerUp), CALL(MovePowerUp)});
    Append(f, CallsAt(StageTwoPowerUpRows, t, true));
    // Both ends are excluded, so t = 150 has no boss. At t = 170 the boss runs while the spawn
    // rows for slots 9 and 10 are still open.
    if (150 < t && t < 11100) {
        Append(f, {CALL(MoveBossTwo), CALL(DrawBossTwo)});
        // A count of zero adds no timeline calls, which is the case the order test builds.
        if (c > 0)
            Append(f, CallsAt(BossTwoRows, c, true));
        if (t >= 11000)
            f.push_back(CALL(RunBossDefeat_B2));
    }
    Append(f, {CALL(DrawPlayerShots), CALL(DrawSideMissiles_L), CALL(DrawSideMissiles_R),
               CALL(RunSideMissiles_L), CALL(RunSideMissiles_R)});
    // Only eleven slots, 0 to 10, get move and draw calls. Slot 12 is never touched, which the
    // last test checks.
    for (const auto& [slot, pattern, kind] : StageTwoSlots)
        Append(f, {CALL(MoveEnemy, slot, pattern), CALL(DrawSmallEnemy, slot, kind)});
    // False excludes both ends of each spawn window. At t = 150 the row for slot 5 (80 to 150) no
    // longer runs, while slot 6 (90 to 160) still does.
    Append(f, CallsAt(StageTwoSpawnRows, t, false));
    f.push_back(CALL(DrawPlayer));
    for (int i = 0; i < 15; ++i)
        Append(f, {CALL(DrawCoin, i), CALL(MoveDroppedCoin, i)});
    Append(f, PoolCalls(PoolId::S2P01, PoolId::S2P65));
    Append(f, SmallEnemyShotCalls());
    Append(f, {CALL(DrawBossSmoke_2B), CALL(MoveBossParticles_2B), CALL(DrawBossSmoke_2A),
               CALL(MoveBossParticles_2A), CALL(DrawBossSparks_2), CALL(MoveBossParticles_2)});
    Append(f, {CALL(RunRayBeam), CALL(LatchSideMissile_L), CALL(LatchSideMissile_R), CALL(DrawStatus),
               CALL(PromptContinueAtGameOver), CALL(qeDraw::SetVSync, 1), CALL(qeDraw::PresentFrame)});
    // MovePlayer runs on every frame, with no clock gate.
    Append(f, {CALL(MovePlayer), CALL(ResolveHits), CALL(MoveSideMissiles_L), CALL(MoveSideMissiles_R)});
    return f;
}

// Each time starts from reset enemies and the boss held at 1000, and the expected list uses a
// count of 0. Among the times, 140 and 150 fall on either side of slot 5's spawn window closing,
// and 150 and 170 on either side of the boss opening.
TEST_F(StageTwoTest, AFrameMakesItsCallsInTheDesignedOrder) {
    // Spawns before the boss; the boss with the last spawns; a drop; the time-out; past the boss.
    for (float t : {1.125f, 140.0f, 150.0f, 170.0f, 320.0f, 11000.0f, 11100.0f}) {
        ResetEnemyObjects();
        HoldBoss(bossTwo, 1000);
        EXPECT_TRUE(SameCalls(CallsOfFrameAt(StageTwoInfo, t), StageTwoFrame(t, 0))) << "t = " << t;
    }
}

TEST_F(StageTwoTest, EveryTimelineRowRunsFromItsFirstToItsLastCount) {
    ExpectTimelineRows(StageTwoInfo, BossTwoRows, 2300, StageTwoFrame);
}

TEST_F(StageTwoTest, EverySpawnAndPowerUpRowRunsInsideItsWindow) {
    ExpectClockRows(StageTwoInfo, StageTwoSpawnRows, 1000, StageTwoFrame);
    ExpectClockRows(StageTwoInfo, StageTwoPowerUpRows, 1000, StageTwoFrame);
}

// Row 19, the nine bullet drops over counts 1 to 30, listed last in the table but running first in
// each cycle.
const PoolTouches Drops = Pools("S2P", {{33, 41}});

// Count 31 is one past the drop row and before row 1 at 200, so it expects nothing. At 700, rows 7
// and 12 both end or start there, so S2P28 and S2P29 count twice. Count 1310 falls in the gap
// between rows 14 and 15.
TEST_F(StageTwoTest, RowsSharingAnEndRunTheirMembersTwiceInOneFrame) {
    ExpectTimeline(StageTwoInfo,
                   {
                       {1, Drops},
                       {30, Drops},
                       {31, {}},
                       {200, Pools("S2P", {{24, 25}, {28, 29}})},
                       {250, {{"S2P24", 2}, {"S2P25", 2}, {"S2P28", 2}, {"S2P29", 2}}},
                       // Rows 2, 3 and 4 with the twelve lines.
                       {380, Pools("S2P", {{10, 21}, {24, 25}, {28, 29}, {64, 65}})},
                       // Rows 3, 5, 6, 7 and 8.
                       {500, Pools("S2P", {{22, 23}, {28, 32}, {64, 65}})},
                       {700, With(Pools("S2P", {{26, 27}, {64, 65}}), {{"S2P28", 2}, {"S2P29", 2}})},
                       {1100, Pools("S2P", {{24, 27}})},
                       {1310, {}},
                       {1320, Pools("S2P", {{57, 58}})},
                   });
}

// On the wrapping frame row 18 runs S2P62 and S2P63, and the next count runs row 19's drops again.
TEST_F(StageTwoTest, TheCounterWrapsAt2300AndTheDropsComeAgain) {
    ExpectCycle(StageTwoInfo, 2300, Pools("S2P", {{62, 63}}), Drops);
}

// Slot 12 is placed by hand and one frame runs. Its position must stay at 100 and 100 and its
// flameFrame must not change, because the slot loop stops at 10.
TEST_F(StageTwoTest, SlotsBeyondTenAreNeitherMovedNorDrawn) {
    const SmallEnemy& e = PlaceOneEnemy(12);
    const int flame = e.flameFrame;
    Frame(StageTwoScene);
    EXPECT_EQ(e.x, 100);
    EXPECT_EQ(e.y, 100);
    EXPECT_EQ(e.flameFrame, flame);
}

} // namespace
