// The power-up item and the coins: spawn, fall, settling a pickup, the coin drop and its sparkle.
#include "support/drops_fixture.h"
#include "support/reference_blits.h"

#include <vector>

namespace {

class DropsTest : public FieldTest {
  protected:
    // The pickup as the collision pass flags it and the next frame's drawing settles it.
    static void PickUp() {
        OnPowerUpCollected();
        DrawPowerUp();
    }
    static void CoinFrame(int i) {
        DrawCoin(i);
        MoveDroppedCoin(i);
    }
};

TEST_F(DropsTest, APowerUpFallsFromARandomColumnAtARandomSpeedAndCountsItsDrop) {
    // Seeding, reading two draws and seeding again lets the test predict the spawn's own two
    // draws: column first, then speed. For example, x = column % 320 - 10 + FieldX0 lies between
    // FieldX0 - 10 and FieldX0 + 309.
    plat::SeedRandom(4242);
    int column = plat::Random(), speed = plat::Random();
    plat::SeedRandom(4242);
    // Set in advance so that the expectation below shows the spawn clearing it.
    powerUpItem.picked = 1;
    SpawnPowerUp();
    const PowerUpItem& p = powerUpItem;
    EXPECT_EQ(p.x, float(column % 320 - 10 + FieldX0));
    EXPECT_EQ(p.y, -60.0f);
    EXPECT_EQ(p.fallSpeed, float(speed % 130 + 100));
    EXPECT_EQ((std::array{p.active, p.picked, p.dropCount}), (std::array{1, 0, 1}));

    // A second spawn while it falls changes nothing and draws nothing.
    uint32_t state = plat::RandomState();
    PowerUpItem before = p;
    SpawnPowerUp();
    EXPECT_EQ(plat::RandomState(), state);
    EXPECT_EQ((std::array{p.x, p.y, p.fallSpeed}), (std::array{before.x, before.y, before.fallSpeed}));
    EXPECT_EQ(p.dropCount, 1);

    MovePowerUp();
    EXPECT_NEAR(p.y, -60 + p.fallSpeed * dt, 1e-4);
}

TEST_F(DropsTest, AnItemOrCoinIsParkedOnceItsTopIsBelowTheScreenFallingOrNot) {
    struct Case {
        float y;
        int active;
        bool parked;
    };
    // With no time step the fall adds nothing, so only the edge test acts: a top at exactly
    // ScreenH stays, while ScreenH + 0.5 is parked at (-500, 2550) and made inactive, even for a
    // record that was already inactive.
    dt = 0;
    for (Case c :
         {Case{float(ScreenH), 1, false}, Case{ScreenH + 0.5f, 1, true}, Case{ScreenH + 0.5f, 0, true}}) {
        SCOPED_TRACE(testing::Message() << c.y << " active " << c.active);
        powerUpItem.x = 100;
        powerUpItem.y = c.y;
        powerUpItem.active = c.active;
        MovePowerUp();
        droppedCoins[2].x = 100;
        droppedCoins[2].y = c.y;
        droppedCoins[2].active = c.active;
        MoveDroppedCoin(2);
        for (auto [x, y, active] :
             {std::tuple{powerUpItem.x, powerUpItem.y, powerUpItem.active},
              std::tuple{droppedCoins[2].x, droppedCoins[2].y, droppedCoins[2].active}}) {
            EXPECT_EQ(x, c.parked ? -500.0f : 100.0f);
            EXPECT_EQ(y, c.parked ? 2550.0f : c.y);
            EXPECT_EQ(active, c.parked ? 0 : 1);
        }
    }
    // An inactive item does not fall.
    dt = 0.5f;
    // The y of 300 comes with every flag zero, so with dt at 0.5 an active item would have moved.
    powerUpItem = PowerUpItem{100, 300, 100, 0, 0, 0, 0};
    MovePowerUp();
    EXPECT_EQ(powerUpItem.y, 300.0f);
}

TEST_F(DropsTest, PickupsRaiseThePowerCountByOneForTheFirstTwoDropsAndTwoFromTheThird) {
    // The fixture starts the count at 5. Each spawn raises dropCount, so pickups one and two add 1
    // (6, 7) and the third and fourth add 2 (9, 11).
    ASSERT_EQ(scoreState.powerCount, 5);
    std::vector<int> counts;
    for (int n = 0; n < 4; ++n) {
        SpawnPowerUp();
        PickUp();
        counts.push_back(scoreState.powerCount);
        EXPECT_EQ(powerUpItem.poweredUp, 1);
        EXPECT_EQ((std::array{powerUpItem.active, powerUpItem.picked}), (std::array{0, 0}));
        EXPECT_EQ((std::array{powerUpItem.x, powerUpItem.y}), (std::array{-500.0f, 2550.0f}));
    }
    EXPECT_EQ(counts, (std::vector<int>{6, 7, 9, 11}));
}

// Spawning twice still counts one drop, because the second spawn finds the item falling.
TEST_F(DropsTest, AnItemFallingWhenTheShipIsDestroyedCountsTwoAndIsTheNewLifesFirstDrop) {
    SpawnPowerUp();
    SpawnPowerUp(); // still the same item
    ASSERT_EQ(powerUpItem.dropCount, 1);
    powerUpItem.poweredUp = 1;
    playerState.alive = 0;
    DrawPlayer(); // the ship's destruction takes the power-up and the drop count
    // Destruction zeroes the drop count but leaves the item falling, so its pickup adds 2 (5 to 7)
    // and becomes drop 1; the next spawn is drop 2 and adds 1 (7 to 8).
    ASSERT_EQ(powerUpItem.dropCount, 0);
    ASSERT_EQ(powerUpItem.active, 1);
    PickUp();
    EXPECT_EQ(scoreState.powerCount, 7);
    EXPECT_EQ(powerUpItem.dropCount, 1);
    EXPECT_EQ(powerUpItem.poweredUp, 1);
    SpawnPowerUp();
    PickUp();
    EXPECT_EQ(scoreState.powerCount, 8);
}

TEST_F(DropsTest, TheItemIsDrawnUntilTheFrameThatSettlesItsPickup) {
    SpawnPowerUp();
    powerUpItem.x = 100.7f;
    powerUpItem.y = 200.7f;
    qeDraw::ClearBackBuffer();
    DrawPowerUp();
    // The 100.7, 200.7 position is truncated to 100, 200 for the blit.
    EXPECT_TRUE(refblit::DrawnAs({{imgSPOWER1, 0, 0, 60, 60, 100, 200}}));
    qeDraw::ClearBackBuffer();
    OnPowerUpCollected();
    DrawPowerUp();
    EXPECT_TRUE(refblit::NothingDrawn());
}

TEST_F(DropsTest, AnExplodingEnemyDropsItsSlotsCoinFromItsPositionOnlyWhileThatCoinIsFree) {
    PlaceEnemy(8, 100, 200);
    plat::SeedRandom(31337);
    int speed = plat::Random();
    plat::SeedRandom(31337);
    droppedCoins[8].collected = 1;
    droppedCoins[8].sparkleFrame = 6;
    DropCoin(8);
    const Coin& c = droppedCoins[8];
    // The coin starts 20 to the right of and below the enemy's placement, (100, 200) to (120,
    // 220), at a speed of 110 to 269.
    EXPECT_EQ((std::array{c.x, c.y}), (std::array{120.0f, 220.0f}));
    EXPECT_EQ(c.fallSpeed, float(speed % 160 + 110));
    EXPECT_EQ((std::array{c.active, c.collected, c.sparkleFrame}), (std::array{1, 0, 0}));
    uint32_t state = plat::RandomState();
    // The enemy moves, but the slot's coin is still active, so the second drop neither repositions
    // it nor draws a number.
    PlaceEnemy(8, 10, 20);
    DropCoin(8);
    EXPECT_EQ((std::array{c.x, c.y}), (std::array{120.0f, 220.0f}));
    EXPECT_EQ(plat::RandomState(), state);
    // The other slots' coins stay where they were.
    EXPECT_EQ(droppedCoins[7].y, 2550.0f);

    qeDraw::ClearBackBuffer();
    droppedCoins[8].x += 0.7f;
    droppedCoins[8].y += 0.7f; // drawn where it is, truncated
    CoinFrame(8);
    EXPECT_TRUE(refblit::DrawnAs({{imgCOIN1, 0, 0, 30, 30, 120, 220}}));
    EXPECT_NEAR(c.y, 220.7f + c.fallSpeed * dt, 1e-3);
}

TEST_F(DropsTest, ACollectedCoinSparklesForTwentyFramesWhileItFallsOnThenIsCleared) {
    PlaceEnemy(1, 100, 200);
    DropCoin(1);
    Coin& c = droppedCoins[1];
    c.fallSpeed = 60; // a pixel a frame
    OnCoinCollected_Drop(1);
    std::vector<int> frames;
    for (int f = 0; f < 20; ++f) {
        qeDraw::ClearBackBuffer();
        // The position is read before CoinFrame because the sparkle is blitted at the pre-move
        // point, offset by -25. Frame s picks the 80-pixel cell at 80 * s, cycling through ten
        // cells twice.
        int x = int(c.x), y = int(c.y);
        frames.push_back(c.sparkleFrame);
        ASSERT_EQ(c.active, 1);
        CoinFrame(1);
        const int s = f % 10;
        EXPECT_TRUE(refblit::DrawnAs({{imgCOINBK1, 80 * s, 0, 80 * s + 80, 80, x - 25, y - 25}})) << f;
        // On the twentieth frame the coin is cleared and parked, so its y becomes 2550 rather than
        // 240.
        if (f < 19) {
            EXPECT_NEAR(c.y, 221 + f, 1e-3);
        }
    }
    EXPECT_EQ(frames, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ((std::array{c.active, c.collected, c.sparkleFrame, c.sparkleLoops}), (std::array{0, 0, 0, 0}));
    EXPECT_EQ((std::array{c.x, c.y}), (std::array{-500.0f, 2550.0f}));
}

TEST_F(DropsTest, ACoinLeavingTheScreenDuringItsSparkleIsParkedAtOnceAndTheSparkleRunsOnUnseen) {
    Coin& c = droppedCoins[3];
    // The coin sits two pixels above the edge, falling at 240 and already collected. One frame
    // carries its top past ScreenH, so it is parked while collected stays 1.
    c = Coin{100, float(ScreenH) - 2, 240, 1, 1, 0, 0};
    CoinFrame(3);
    EXPECT_EQ((std::array{c.x, c.y}), (std::array{-500.0f, 2550.0f}));
    EXPECT_EQ(c.active, 0);
    EXPECT_EQ(c.collected, 1);
    // The remaining 19 frames still advance the sparkle but draw nothing, because the coin is
    // parked.
    for (int f = 1; f < 20; ++f) {
        qeDraw::ClearBackBuffer();
        CoinFrame(3);
        EXPECT_TRUE(refblit::NothingDrawn());
        if (f < 19) {
            EXPECT_EQ(c.collected, 1);
        }
    }
    EXPECT_EQ((std::array{c.collected, c.sparkleFrame, c.sparkleLoops}), (std::array{0, 0, 0}));

    // A coin dropped while a parked sparkle is still running restarts the frame but not the
    // loop count, so that sparkle is cut to its last ten frames if the new coin is collected.
    c = Coin{ParkX, ParkY, 0, 0, 1, 1, 4};
    PlaceEnemy(3, 100, 100);
    DropCoin(3);
    // sparkleLoops stays at 1 while the frame restarts at 0.
    EXPECT_EQ((std::array{c.active, c.collected, c.sparkleFrame, c.sparkleLoops}), (std::array{1, 0, 0, 1}));
}

} // namespace
