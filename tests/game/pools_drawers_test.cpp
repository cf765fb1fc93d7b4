// The four drawer families on small pools: which cell of which picture lands where, read back from
// the back buffer. Every picture pixel is numbered, so a drawn pixel tells where it came from.
#include "bullets/pools.h"
#include "game/state.h"
#include "support/draw_fixtures.h"
#include "support/game_fixture.h"

#include <utility>
#include <vector>

namespace {

using drawtest::BackPixel;
using drawtest::Picture;

// Pixels of the back buffer that are not black.
int LitPixels() {
    const Picture back = drawtest::ReadSurface(qeDraw::BackBufferSurface());
    int lit = 0;
    for (uint32_t px : back.px)
        lit += px != 0 ? 1 : 0;
    return lit;
}

class PoolDrawTest : public drawtest::DisplayTest {
  protected:
    void SetUp() override {
        DisplayTest::SetUp();
        ResetEnemyObjects();
        qeDraw::ClearBackBuffer();
    }
    void TearDown() override {
        for (auto& [handle, value] : savedHandles)
            *handle = value;
        DisplayTest::TearDown();
    }

    // Loads a numbered w x h picture into the handle global, for the test's length.
    Picture Use(int& handle, int w, int h) {
        const Picture p = drawtest::Numbered(w, h, uint32_t(savedHandles.size() + 1));
        savedHandles.emplace_back(&handle, handle);
        handle = LoadPicture("IMAGE/T" + std::to_string(savedHandles.size()) + ".BMP", p);
        EXPECT_GT(handle, 0);
        return p;
    }

    // The cell's pixels of the picture appear with their top-left corner at (x, y).
    void ExpectCell(int x, int y, const Picture& p, PoolCell c) {
        int wrong = 0;
        for (int dy = 0; dy < c.bottom - c.top; ++dy)
            for (int dx = 0; dx < c.right - c.left; ++dx)
                wrong += BackPixel(FieldX0 + x + dx, y + dy) != p.At(c.left + dx, c.top + dy) ? 1 : 0;
        EXPECT_EQ(wrong, 0) << "cell " << c.left << "," << c.top << " at " << x << "," << y;
    }

    std::vector<std::pair<int*, int>> savedHandles;
};

void Place(auto& r, float x, float y) {
    r.x = float(FieldX0) + x;
    r.y = y;
}

} // namespace

// Every record is drawn, flying or not, at its position truncated toward zero.
TEST_F(PoolDrawTest, StaticPoolDrawsItsCellForEveryRecord) {
    const Picture p = Use(imgVAL12, 16, 16);
    Place(pool_S1P24[0], 10.9f, 20.5f);
    Place(pool_S1P24[1], 100.0f, 200.99f);
    pool_S1P24[1].active = 1;
    pool_S1P24[0].active = 0;
    DrawStaticPool_S1P24();
    ExpectCell(10, 20, p, {0, 0, 16, 16});
    ExpectCell(100, 200, p, {0, 0, 16, 16});
    EXPECT_EQ(LitPixels(), 2 * 16 * 16);
}

TEST_F(PoolDrawTest, TruncatesTowardZero) {
    if (FieldX0 != 0)
        GTEST_SKIP() << "needs the field at the screen's left edge";
    const Picture p = Use(imgVAL12, 16, 16);
    pool_S1P24[0].x = -0.5f; // becomes 0, not -1: the whole cell shows
    pool_S1P24[0].y = 40.0f;
    DrawStaticPool_S1P24();
    ExpectCell(0, 40, p, {0, 0, 16, 16});
    EXPECT_EQ(LitPixels(), 16 * 16);
}

TEST_F(PoolDrawTest, PairPoolDrawsTheFourthCellOfItsStrip) {
    const Picture p = Use(imgVAL405, 200, 40);
    Place(pool_S1P19[7], 50, 60);
    DrawStaticPool_S1P19();
    ExpectCell(50, 60, p, {120, 0, 160, 40});
    EXPECT_EQ(LitPixels(), 40 * 40);
}

TEST_F(PoolDrawTest, AnimatedPoolStepsEveryRecordThroughItsStrip) {
    const Picture p = Use(imgVAL1, 256, 16);
    Place(pool_S2P33[0], 30, 40);
    pool_S2P33[0].frame = 15;
    pool_S2P33[1].frame = 14; // parked: drawn off the field, but its frame steps on to the last cell
    DrawAnimatedPool_S2P33();
    ExpectCell(30, 40, p, {240, 0, 256, 16});
    EXPECT_EQ(LitPixels(), 16 * 16);
    EXPECT_EQ(pool_S2P33[0].frame, 0);
    EXPECT_EQ(pool_S2P33[1].frame, 15);

    qeDraw::ClearBackBuffer();
    DrawAnimatedPool_S2P33();
    ExpectCell(30, 40, p, {0, 0, 16, 16});
    EXPECT_EQ(pool_S2P33[0].frame, 1);
}

// A reset may start a record past the end of the 7-cell strip: that call draws nothing (the cell
// would lie outside the picture), and the frame wraps to the strip's start.
TEST_F(PoolDrawTest, AnimatedFrameBeyondAShortStripDrawsNothingThenWraps) {
    const Picture p = Use(imgVAL201, 140, 20);
    Place(pool_S1P12[2], 80, 90);
    pool_S1P12[2].frame = 9;
    DrawAnimatedPool_S1P12();
    EXPECT_EQ(LitPixels(), 0);
    EXPECT_EQ(pool_S1P12[2].frame, 0);

    DrawAnimatedPool_S1P12();
    ExpectCell(80, 90, p, {0, 0, 20, 20});
    EXPECT_EQ(pool_S1P12[2].frame, 1);
}

TEST_F(PoolDrawTest, FlaggedCurvingFanDrawsOnlyFlyingRecordsAndRecordSixFromItsOwnPicture) {
    const Picture first = Use(imgVAL3017A, 30, 30);
    const Picture seventh = Use(imgVAL3015A, 30, 30);
    for (int i = 0; i < 7; ++i)
        Place(pool_S2P64[size_t(i)], float(40 * i), 100); // on the field, but waiting
    pool_S2P64[6].active = 1;
    DrawFlaggedPool_S2P64();
    ExpectCell(240, 100, seventh, {0, 0, 30, 30});
    EXPECT_EQ(LitPixels(), 30 * 30);

    pool_S2P64[0].active = 1;
    DrawFlaggedPool_S2P64();
    ExpectCell(0, 100, first, {0, 0, 30, 30});
    EXPECT_EQ(LitPixels(), 2 * 30 * 30);
}

TEST_F(PoolDrawTest, FlaggedHookShotsDrawAtTheirWholePixelPosition) {
    const Picture p = Use(imgRAY5, 40, 40);
    pool_S3P77[3] = StepShot{FieldX0 + 120, 300, 0, 1};
    pool_S3P77[4] = StepShot{FieldX0 + 200, 300, 0, 0};
    DrawFlaggedPool_S3P77();
    ExpectCell(120, 300, p, {0, 0, 40, 40});
    EXPECT_EQ(LitPixels(), 40 * 40);
}

TEST_F(PoolDrawTest, FanPoolCellsMarkEachBulletsPlaceInItsGroup) {
    const Picture pair = Use(imgVAL405, 200, 40);
    Place(pool_S1P20[4], 10, 10); // left bullet of a pair
    Place(pool_S1P20[5], 60, 10); // right bullet
    DrawFanPool_S1P20();
    ExpectCell(10, 10, pair, {80, 0, 120, 40});
    ExpectCell(60, 10, pair, {160, 0, 200, 40});

    const Picture arc = Use(imgVAL404, 280, 40);
    Place(pool_S1P23[6], 10, 100);   // cell 6
    Place(pool_S1P23[8], 60, 100);   // cell 8 mod 7 = 1
    Place(pool_S1P23[34], 110, 100); // cell 34 mod 7 = 6
    DrawFanPool_S1P23();
    ExpectCell(10, 100, arc, {240, 0, 280, 40});
    ExpectCell(60, 100, arc, {40, 0, 80, 40});
    ExpectCell(110, 100, arc, {240, 0, 280, 40});
    EXPECT_EQ(LitPixels(), 5 * 40 * 40);
}

// With the game's own pictures loaded, every boss pool's drawer runs over its parked records and
// leaves the field black.
TEST_F(GameTest, ParkedPoolsDrawNothing) {
    for (const BulletPool& pool : BulletPools) {
        if (pool.art.picture) {
            ASSERT_GT(*pool.art.picture, 0) << pool.art.pictureName;
        }
    }
    ResetEnemyObjects();
    qeDraw::ClearBackBuffer();
    for (const BulletPool& pool : BulletPools)
        DrawPool(pool);
    EXPECT_EQ(LitPixels(), 0);
}
