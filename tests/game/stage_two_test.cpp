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

const PoolTouches Drops = Pools("S2P", {{33, 41}});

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

TEST_F(StageTwoTest, TheCounterWrapsAt2300AndTheDropsComeAgain) {
    ExpectCycle(StageTwoInfo, 2300, Pools("S2P", {{62, 63}}), Drops);
}

TEST_F(StageTwoTest, SlotsBeyondTenAreNeitherMovedNorDrawn) {
    const SmallEnemy& e = PlaceOneEnemy(12);
    const int flame = e.flameFrame;
    Frame(StageTwoScene);
    EXPECT_EQ(e.x, 100);
    EXPECT_EQ(e.y, 100);
    EXPECT_EQ(e.flameFrame, flame);
}

} // namespace
