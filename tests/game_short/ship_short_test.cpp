// The ship in a 480-high screen: the lower field is 100 to 420.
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

} // namespace
