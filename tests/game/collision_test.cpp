// The collision and scoring pass: pickups, the shots' flight and their hits on small enemies and
// bosses, and the score with its cap and the high score.
#include "support/drops_fixture.h"

#include <vector>

namespace {

// Fixture for the collision pass, on top of FieldTest's field; each test starts from a score of 0
// so its expected totals can be absolute.
class CollisionTest : public FieldTest {
  protected:
    // The base setup runs first, so the zeroed score is the last thing written before the test
    // body.
    void SetUp() override {
        FieldTest::SetUp();
        scoreState.score = 0;
    }
    // The only shot in flight, of band 0 (straight up), staying where it is put when its step is 0.
    static PlayerShot& Shot(bool rear, int x, int y, int stepY = 0) {
        ResetShots();
        PlayerShot& s = rear ? rearShots[5] : mainShots[5];
        // The last field is the active flag, checked beside x and y by the tests; the zero step
        // makes the shot's position unchanged by a pass.
        s = PlayerShot{x, y, 0, stepY, 1};
        return s;
    }
    // A shot that ended is parked at (5000, 5000) and deactivated; the three values are compared
    // as one array, so a failure shows all of them together.
    static void ExpectEnded(const PlayerShot& s) {
        EXPECT_EQ((std::array{s.x, s.y, s.active}), (std::array{5000, 5000, 0}));
    }
};

TEST_F(CollisionTest, TheShipCollectsPickupsInsideTheirInclusiveBoxesBelowTheirHeightLimits) {
    struct Case {
        bool coin;
        float y;
        float shipX, shipY;
        bool collected;
    };
    // At (100.9, 200.9) a pickup counts as (100, 200): the ship's point must lie in [40, 160] x
    // [140, 260] for the item, [40, 160] x [140, 240] for a coin. The item is looked at only below
    // 50, a coin from -10.
    const Case cases[] = {
        {false, 200.9f, 40, 140, true},     {false, 200.9f, 160.9f, 260.9f, true},
        {false, 200.9f, 39.9f, 200, false}, {false, 200.9f, 161, 200, false},
        {false, 200.9f, 100, 139, false},   {false, 200.9f, 100, 261, false},
        {false, 50, 100, 50, false},        {false, 51, 100, 51, true},
        {true, 200.9f, 40, 140, true},      {true, 200.9f, 160.5f, 240.5f, true},
        {true, 200.9f, 39, 200, false},     {true, 200.9f, 161, 200, false},
        {true, 200.9f, 100, 139, false},    {true, 200.9f, 100, 241, false},
        {true, -10, 100, 20, true},         {true, -11, 100, 20, false},
    };
    // The ship's position is truncated as well: in the second case, (160.9, 260.9) counts as (160,
    // 260), the item box's far corner, so the item is still collected, while 161 on either axis
    // misses.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.coin ? "coin " : "item ") << c.y << " ship " << c.shipX << ", " << c.shipY);
        // Both kinds are cleared each case, so only the one pickup placed below can be collected
        // or pay.
        ResetPowerUpItem(true);
        ResetCoins(droppedCoins.data(), DroppedCoinCount);
        // Coin slot 11 is used rather than the first, so the pass must scan beyond slot 0.
        if (c.coin)
            droppedCoins[11] = Coin{100.9f, c.y, 100, 1, 0, 0, 0};
        else
            powerUpItem = PowerUpItem{100.9f, c.y, 100, 1, 0, 0, 1};
        playerState.x = c.shipX;
        playerState.y = c.shipY;
        scoreState.score = 0;
        // Each collection must call BomPlays exactly once, so the count is taken before the pass
        // and compared after it.
        int plays = BomPlays();
        ResolveHits();
        EXPECT_EQ(c.coin ? droppedCoins[11].collected : powerUpItem.picked, c.collected ? 1 : 0);
        // An item pays 2555 and a coin 558, from a score reset to 0 just above.
        EXPECT_EQ(scoreState.score, c.collected ? (c.coin ? 558 : 2555) : 0);
        EXPECT_EQ(BomPlays() - plays, c.collected ? 1 : 0);
    }
    // A parked or settled item is not looked at.
    powerUpItem = PowerUpItem{100, 200, 100, 0, 0, 0, 1};
    playerState.x = 100;
    playerState.y = 200;
    // The ship sits exactly on the item's point, so only the item's zero fourth field can explain
    // the miss.
    ResolveHits();
    EXPECT_EQ(powerUpItem.picked, 0);
}

TEST_F(CollisionTest, TheItemPaysOnceBecauseTheNextFramesDrawingSettlesIt) {
    SpawnPowerUp();
    powerUpItem.x = 100;
    powerUpItem.y = 300;
    playerState.x = 100;
    playerState.y = 300;
    // Per frame the item is drawn, moved, then resolved; the first pass collects it, and the next
    // frame's drawing settles it, so later passes skip it and the score stays at one payment.
    for (int frame = 0; frame < 3; ++frame) {
        DrawPowerUp();
        MovePowerUp();
        ResolveHits();
    }
    EXPECT_EQ(scoreState.score, 2555);
    EXPECT_EQ(scoreState.powerCount, 6);
}

TEST_F(CollisionTest, AShipRestingOnAFallingCoinEarns558EveryFrameUntilTheSparkleEnds) {
    droppedCoins[0] = Coin{150, 400, 60, 1, 0, 0, 0};
    playerState.x = 150;
    playerState.y = 400;
    int plays = BomPlays();
    int paidFrames = 0;
    for (int frame = 0; frame < 40; ++frame) {
        int before = scoreState.score;
        DrawCoin(0);
        MoveDroppedCoin(0);
        ResolveHits();
        // The bool adds 1 on each frame whose pass raised the score.
        paidFrames += scoreState.score > before;
    }
    EXPECT_EQ(paidFrames, 20);
    EXPECT_EQ(scoreState.score, 20 * 558);
    EXPECT_EQ(BomPlays() - plays, 20);
    // After the paying frames the coin's sparkle ends and it is no longer active.
    EXPECT_EQ(droppedCoins[0].active, 0);
}

TEST_F(CollisionTest, ShotsHitSmallEnemiesInsideTheirInclusiveBoxAndFlyOn) {
    struct Case {
        float enemyY;
        int shotX, shotY;
        bool hit;
    };
    // The enemy at (100.9, 200.9) counts as (100, 200): the box is [60, 150] x [140, 250].
    const Case cases[] = {
        {200.9f, 60, 140, true},   {200.9f, 150, 250, true},  {200.9f, 59, 200, false},
        {200.9f, 151, 200, false}, {200.9f, 100, 139, false}, {200.9f, 100, 251, false},
        {-10, 100, 0, true},       {-10.5f, 100, 0, false},
    };
    // The box is 40 left and 50 right of the enemy, 60 above and 50 below. The enemy at -10 has
    // the box [-70, 40] in y, holding the shot at y 0. At -10.5 the shot is inside the box whether
    // -10.5 truncates or floors, yet it misses, so an enemy that high is not looked at.
    for (bool rear : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << (rear ? "rear " : "main ") << c.enemyY << " shot " << c.shotX << ", " << c.shotY);
            SmallEnemy& e = PlaceEnemy(12, 100.9f, c.enemyY);
            e.hit = 0;
            PlayerShot& s = Shot(rear, c.shotX, c.shotY);
            scoreState.score = 0;
            ResolveHits();
            EXPECT_EQ(e.hit, c.hit ? 1 : 0);
            EXPECT_EQ(scoreState.score, c.hit ? 100 : 0);
            // A hit on a small enemy leaves the shot active and in place, so it can go on to hit
            // more.
            EXPECT_EQ((std::array{s.x, s.y, s.active}), (std::array{c.shotX, c.shotY, 1}));
        }
    }
}

// Every slot's enemy can be hit, the first and the last included, by a shot of either volley.
TEST_F(CollisionTest, AShotHitsTheEnemyOfEverySlot) {
    for (bool rear : {false, true})
        for (int slot = 0; slot < SmallEnemyCount; ++slot) {
            // All slots are emptied first, so only the enemy just placed can take the hit, checked
            // across every slot.
            smallEnemies.fill(SmallEnemy{});
            PlaceEnemy(slot, 100, 300);
            Shot(rear, 120, 320);
            ResolveHits();
            for (int i = 0; i < SmallEnemyCount; ++i)
                EXPECT_EQ(smallEnemies[size_t(i)].hit, i == slot ? 1 : 0)
                    << slot << (rear ? " rear" : " main");
        }
}

TEST_F(CollisionTest, AShotPassesThroughAnEnemyScoringEachFrameAndHitsAnotherBehindIt) {
    PlaceEnemy(2, 100, 300);
    SmallEnemy& behind = PlaceEnemy(9, 100, 150);
    behind.hit = 1; // already exploding: still hit, still paid
    PlayerShot& s = Shot(false, 100, 400, 10);
    int frames = 0;
    // The frame cap keeps the loop finite if the shot never ends.
    while (s.active && frames < 100) {
        ResolveHits();
        ++frames;
    }
    // The shot is inside each box for twelve of its positions (y 350 down to 240, 200 down to 90).
    EXPECT_EQ(scoreState.score, 24 * 100);
    EXPECT_EQ(smallEnemies[2].hit, 1);
    // After 46 frames the shot is at 400 - 460 = -60, not yet past the edge; frame 47 takes it to
    // -70 and ends it.
    ExpectEnded(s); // it left the top: y 400 - 47 * 10 < -60
    EXPECT_EQ(frames, 47);
}

TEST_F(CollisionTest, AShotEndsOnTheFirstBossWhoseBoxHoldsItAndScoresByBossAndGun) {
    struct Target {
        const char* name;
        BossState* boss;
        int left, right;
        int rearPoints, mainPoints;
        bool flags;
    };
    const Target targets[] = {
        {"boss 1", &bossOne, 80, 300, 100, 50, true},
        {"boss 3", &bossThree, 80, 300, 100, 50, true},
        {"boss 2", &bossTwo, 50, 390, 250, 60, true},
        {"spare 1", &spareBossOne, 80, 300, 100, 50, false},
        {"spare 2", &spareBossTwo, 80, 300, 100, 50, false},
    };
    struct Probe {
        // Probes at dy 10 and dy 200 with an edge x hit, and one step outside on any side misses.
        // For boss 2, the right edge is 20 + 390 = 410, so a shot at x 410 hits and one at 411
        // stays active.
        int dx, dy; // from the truncated boss position; (0, 0) stands for the left edge
        bool rightEdge;
        bool hit;
    };
    const Probe probes[] = {
        {0, 10, false, true},  {0, 200, true, true}, {-1, 100, false, false},
        {1, 100, true, false}, {0, 9, false, false}, {0, 201, false, false},
    };
    for (const Target& t : targets) {
        for (bool rear : {true, false}) {
            for (const Probe& p : probes) {
                SCOPED_TRACE(testing::Message() << t.name << (rear ? " rear" : " main") << " probe " << p.dx
                                                << ", " << p.dy << (p.rightEdge ? " right" : " left"));
                // Clears what the earlier probes left before this boss is set up.
                ResetEnemyObjects();
                BossState& b = *t.boss;
                b.hitFlag = 0;
                b.x = 20.9f; // counts as 20
                b.y = 30.9f; // counts as 30
                // Hit points are read after the reset, so a miss must leave them exactly
                // unchanged.
                float hitPoints = b.hitPoints;
                int x = 20 + (p.rightEdge ? t.right : t.left) + p.dx;
                PlayerShot& s = Shot(rear, x, 30 + p.dy);
                scoreState.score = 0;
                ResolveHits();
                if (!p.hit) {
                    EXPECT_EQ(scoreState.score, 0);
                    EXPECT_EQ(s.active, 1);
                    EXPECT_EQ(b.hitPoints, hitPoints);
                    continue;
                }
                EXPECT_EQ(scoreState.score, rear ? t.rearPoints : t.mainPoints);
                // Exact float equality: a hit takes off 100 * dt once, and rear shots pay more
                // than main ones. The spare bosses lose points and end the shot but keep their hit
                // flag at 0.
                EXPECT_EQ(b.hitPoints, hitPoints - 100.0f * dt);
                EXPECT_EQ(b.hitFlag, t.flags ? 1 : 0);
                ExpectEnded(s);
            }
        }
    }
}

TEST_F(CollisionTest, BossesAreMetInTheOrderOneThreeTwoAndOnlyFromHeightZero) {
    struct Case {
        std::vector<BossState*> placed;
        BossState* hit; // null: none
        float y;
    };
    const Case cases[] = {
        {{&bossOne, &bossTwo}, &bossOne, 0},
        {{&bossTwo, &bossThree}, &bossThree, 0},
        {{&bossThree, &bossOne}, &bossOne, 0},
        {{&bossTwo}, nullptr, -1},
    };
    for (const Case& c : cases) {
        ResetEnemyObjects();
        // Hit flags are cleared on all three, so only the boss struck in this case can show 1.
        for (BossState* b : {&bossOne, &bossTwo, &bossThree})
            b->hitFlag = 0;
        for (BossState* b : c.placed) {
            b->x = 0;
            b->y = c.y;
        }
        // At (150, 100) against bosses at (0, 0), the shot lies inside every boss's box ([80, 300]
        // or [50, 390] by [10, 200]), so which flag is set shows the order alone.
        PlayerShot& s = Shot(true, 150, 100);
        ResolveHits();
        for (BossState* b : {&bossOne, &bossTwo, &bossThree})
            EXPECT_EQ(b->hitFlag, b == c.hit ? 1 : 0);
        // The shot ends only when some boss takes it; at height -1 none does.
        EXPECT_EQ(s.active, c.hit ? 0 : 1);
    }
}

TEST_F(CollisionTest, AShotLeavingTheScreenEndsAtTheFarCornerBeforeItCanScore) {
    // A backward shot passing the bottom edge inside an enemy's box, and a forward one passing -60.
    PlaceEnemy(4, 150, float(ScreenH - 20));
    PlaceEnemy(5, 150, -10);
    PlayerShot& down = rearShots[3 * ShotBand + 2];
    // The step of 10 takes the shot from ScreenH - 5 to ScreenH + 5, past the bottom, while still
    // inside the enemy at ScreenH - 20, whose box reaches ScreenH + 30.
    down = PlayerShot{150, ScreenH - 5, 0, 10, 1};
    PlayerShot& up = mainShots[2];
    // From -55 the shot reaches -65, past -60 yet inside the box of the enemy at -10, which spans
    // [-70, 40].
    up = PlayerShot{150, -55, 0, 10, 1};
    ResolveHits();
    ExpectEnded(down);
    ExpectEnded(up);
    EXPECT_EQ(scoreState.score, 0);
    EXPECT_EQ(smallEnemies[4].hit, 0);
    EXPECT_EQ(smallEnemies[5].hit, 0);
}

TEST_F(CollisionTest, TheScoreIsCappedAndTheHighScoreFollowsItInsideTheSameCall) {
    // The fixture starts the high score at 500, so the first coin's 558 must raise it.
    ASSERT_EQ(scoreState.highScore, 500);
    playerState.x = 150;
    playerState.y = 400;
    auto collect = [] {
        // The coin is placed anew before every pass because a collected coin is not taken again.
        droppedCoins[0] = Coin{150, 400, 0, 1, 0, 0, 0};
        ResolveHits();
    };
    collect();
    EXPECT_EQ(scoreState.score, 558);
    EXPECT_EQ(scoreState.highScore, 558);
    // 999999900 + 558 = 1000000458 goes over the cap, so the score is clamped to 999999999, and
    // the high score takes the clamped value in the same pass.
    scoreState.score = 999999900;
    collect();
    EXPECT_EQ(scoreState.score, 999999999);
    EXPECT_EQ(scoreState.highScore, 999999999);
    collect();
    EXPECT_EQ(scoreState.score, 999999999);

    // Before the first start from the title nothing is scored, though the coin is still taken.
    scoreState.scoringMode = 0;
    scoreState.score = 0;
    collect();
    EXPECT_EQ(scoreState.score, 0);
    EXPECT_EQ(droppedCoins[0].collected, 1);
    EXPECT_EQ(scoreState.highScore, 999999999);
}

} // namespace
