// The ship in a 480-high screen: the lower field is 100 to 420, and the bottom edge is at 480.
#include "support/ship_fixture.h"

namespace {

TEST_F(ShipTest, TheShipStaysInTheLowerFieldOfAShortScreen) {
    EXPECT_EQ(playerState.y, 400.0f); // the start position, ScreenH - 80
    dt = 0.5f;
    Hold(VK_UP);
    ShipFrames(10);
    EXPECT_EQ(playerState.y, 100.0f);
    Release(VK_UP);
    Hold(VK_DOWN);
    ShipFrames(10);
    EXPECT_EQ(playerState.y, 420.0f);
}

// The bottom edge of a 480-high screen ends rear shots, frees small enemies and parks debris: each
// of them at the edge stays, a little below it goes.
TEST_F(ShipTest, RearShotsEnemiesAndDebrisLeaveAtTheBottomOfAShortScreen) {
    ASSERT_EQ(ScreenH, 480);
    dt = 0; // enemies and debris stand still: the edge test alone
    struct Case {
        const char* what;
        float below;             // how far below the bottom edge the thing stands after its step
        bool (*stepAt)(float y); // puts it there and steps it; whether it is still in play
    };
    auto shot = [](float y) {
        rearShots[80] = PlayerShot{100, int(y) - 10, 0, 10, 1}; // straight down, 10 a frame
        return MovePlayerShot_Rear(80);
    };
    auto enemy = [](float y) {
        smallEnemies[3].x = 100;
        smallEnemies[3].y = y;
        smallEnemies[3].active = 1;
        MoveEnemy(3, 0);
        return smallEnemies[3].active == 1;
    };
    auto debris = [](float y) {
        debrisPieces[9].x = 100;
        debrisPieces[9].y = y;
        debrisPieces[9].active = 1;
        MoveDebris();
        return debrisPieces[9].active == 1;
    };
    const Case cases[] = {
        {"rear shot", 0, shot}, {"rear shot", 1, shot}, {"enemy", 0, enemy},
        {"enemy", 0.5f, enemy}, {"debris", 0, debris},  {"debris", 0.5f, debris},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.what << " " << c.below);
        EXPECT_EQ(c.stepAt(float(ScreenH) + c.below), c.below == 0);
    }
}

} // namespace
