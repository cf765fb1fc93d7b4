// Surfaces take their pixels from large shared blocks. Every surface must still get memory of its
// own, zeroed, however many are made and released in any order, and a block must go back to the
// system once the last surface in it is released, and not before.
#include "platform/common/surface_internal.h"
#include "platform/headless.h"
#include "platform/surface.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Made {
    plat::Surface* s;
    uint32_t mark;
};

bool AllPixelsAre(plat::Surface* s, uint32_t value) {
    uint32_t* p = nullptr;
    int pitch = 0;
    if (plat::LockSurface(s, &p, &pitch) != plat::SurfaceOk)
        return false;
    bool same = true;
    for (int y = 0; y < plat::SurfaceHeight(s) && same; ++y)
        for (int x = 0; x < plat::SurfaceWidth(s) && same; ++x)
            same = p[size_t(y) * size_t(pitch / 4) + size_t(x)] == value;
    plat::UnlockSurface(s);
    return same;
}

void FillWith(plat::Surface* s, uint32_t value) {
    ASSERT_EQ(plat::FillRect(s, 0, 0, plat::SurfaceWidth(s), plat::SurfaceHeight(s), value), plat::SurfaceOk);
}

class PixelMemoryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        headless::Reset();
        before = plat::detail::PixelBlockCount();
    }
    void TearDown() override { headless::Reset(); }
    int before = 0;
};

TEST_F(PixelMemoryTest, SurfacesAreZeroedApartAndTheirBlocksGoBackWithTheLast) {
    // Sizes of the game's pictures and screens, and one larger than a whole block.
    const int sizes[][2] = {{30, 30}, {200, 70}, {200, 200}, {360, 600}, {800, 600}, {9, 1}, {2048, 1100}};
    std::vector<Made> made;
    for (int round = 0; round < 12; ++round) {
        for (const auto& wh : sizes) {
            plat::Surface* s = plat::CreateSurface(wh[0], wh[1], true);
            ASSERT_NE(s, nullptr);
            ASSERT_TRUE(AllPixelsAre(s, 0)) << wh[0] << "x" << wh[1] << " in round " << round;
            const uint32_t mark = 0x10000u + uint32_t(made.size());
            FillWith(s, mark);
            made.push_back({s, mark});
        }
        // Release every other surface made so far: the blocks fill up with holes.
        for (size_t i = made.size() / 2; i < made.size(); i += 2) {
            plat::ReleaseSurface(made[i].s);
            made[i].s = nullptr;
        }
    }
    EXPECT_GT(plat::detail::PixelBlockCount(), before + 1);
    for (const Made& m : made) {
        if (m.s) {
            EXPECT_TRUE(AllPixelsAre(m.s, m.mark)) << "a surface was written through another";
        }
    }
    for (size_t i = 0; i + 1 < made.size(); ++i) {
        if (made[i].s)
            plat::ReleaseSurface(made[i].s);
        made[i].s = nullptr;
    }
    ASSERT_NE(made.back().s, nullptr);
    EXPECT_GT(plat::detail::PixelBlockCount(), before) << "a block went back with a surface in it";
    EXPECT_TRUE(AllPixelsAre(made.back().s, made.back().mark));
    plat::ReleaseSurface(made.back().s);
    EXPECT_EQ(plat::detail::PixelBlockCount(), before);
}

TEST_F(PixelMemoryTest, DecodedPicturesShareTheBlocksAndGiveThemBack) {
    // A 3x2 24-bit picture, bottom-up, each row padded to 12 bytes.
    std::vector<uint8_t> bmp(14 + 40 + 24, 0);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bmp[at + size_t(i)] = uint8_t(v >> (8 * i));
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put32(2, uint32_t(bmp.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, 3);
    put32(22, 2);
    bmp[26] = 1;
    bmp[28] = 24;
    for (size_t i = 54; i < bmp.size(); ++i)
        bmp[i] = uint8_t(i);
    std::vector<plat::Surface*> surfaces;
    for (int i = 0; i < 100; ++i) {
        plat::Bitmap* b = plat::LoadBitmapMemory(bmp.data(), bmp.size());
        ASSERT_NE(b, nullptr);
        if (i % 2) {
            plat::DeleteBitmap(b); // a bitmap dropped unused gives its share back too
            continue;
        }
        surfaces.push_back(plat::SurfaceFromBitmap(b, true));
        ASSERT_NE(surfaces.back(), nullptr);
    }
    EXPECT_GT(plat::detail::PixelBlockCount(), before);
    for (plat::Surface* s : surfaces)
        plat::ReleaseSurface(s);
    EXPECT_EQ(plat::detail::PixelBlockCount(), before);
}

#if defined(__SANITIZE_ADDRESS__)
// Surfaces share blocks, so the sanitizer's own gaps between allocations are gone; the blocks
// keep gaps of their own, and a write one pixel past a surface is still reported.
TEST_F(PixelMemoryTest, AWritePastASurfaceIsCaughtInTheSanitizerBuild) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    plat::Surface* first = plat::CreateSurface(30, 30, true);
    plat::Surface* second = plat::CreateSurface(30, 30, true);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    uint32_t* p = nullptr;
    int pitch = 0;
    ASSERT_EQ(plat::LockSurface(first, &p, &pitch), plat::SurfaceOk);
    plat::UnlockSurface(first);
    EXPECT_DEATH(
        {
            volatile uint32_t* past = p + 30 * 30;
            *past = 1;
        },
        "");
}
#endif

} // namespace
