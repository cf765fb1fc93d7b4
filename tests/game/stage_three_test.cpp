// Stage 3: boss 3's attack timeline with its hook shots and its cycle, and no small enemies.
#include "support/stage_fixture.h"

namespace {

class StageThreeTest : public StageTest {
  protected:
    void SetUp() override {
        StageTest::SetUp();
        EnterStage(StageThreeInfo);
    }
};

const PoolTouches Pairs = Pools("S3P", {{63, 65}});
const PoolTouches LastRow = Pools("S3P", {{5, 6}});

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

TEST_F(StageThreeTest, TheCounterWrapsAt4900AndTheNextCycleWaitsUntilCount30) {
    ExpectCycle(StageThreeInfo, 4900, LastRow, {});
    for (int c = 2; c <= 29; ++c)
        Frame(StageThreeScene);
    EXPECT_EQ(bossThree.attackCounter, 29);
    EXPECT_EQ(Touched(StageThreeInfo), LastRow);
    Frame(StageThreeScene);
    EXPECT_EQ(Touched(StageThreeInfo), With(LastRow, Pools("S3P", {{59, 60}})));
}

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
