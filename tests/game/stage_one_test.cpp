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
    Frame(StageOneScene);
    EXPECT_EQ(scoreState.musicFrameCount, 1);
    EXPECT_EQ(MidiOpens("MIDI/QRNB1.MID"), 1);
}

} // namespace
