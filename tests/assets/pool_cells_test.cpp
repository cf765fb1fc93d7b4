// Every cell that a pool drawer cuts lies inside the picture the generator draws for it.
#include "bullets/pools.h"
#include "tools/picture_sizes.h"
#include <gtest/gtest.h>

#include <string>

namespace {

// Builds the asset path as "IMAGE/<name>.BMP" and scans kPictureSizes for an exact match; returns
// null when none matches, which the caller asserts against.
const PictureSize* SizeOf(const char* name) {
    const std::string path = std::string("IMAGE/") + name + ".BMP";
    for (const PictureSize& s : kPictureSizes)
        if (s.path == path)
            return &s;
    return nullptr;
}

void ExpectRunInside(const BulletPool& pool, const char* picture) {
    const PictureSize* size = SizeOf(picture);
    ASSERT_NE(size, nullptr) << picture;
    const PoolCell& c = pool.art.cell;
    // The run holds `cells` cells, each `step` to the right of the last, so its right edge is the
    // first cell's plus (cells - 1) steps: right 16, 4 cells, step 16 gives 16 + 48 = 64.
    const int lastRight = c.right + (pool.art.cells - 1) * pool.art.step;
    EXPECT_GE(c.left, 0);
    EXPECT_GE(c.top, 0);
    EXPECT_LT(c.left, c.right);
    EXPECT_LT(c.top, c.bottom);
    EXPECT_LE(lastRight, size->width) << picture;
    EXPECT_LE(c.bottom, size->height) << picture;
}

} // namespace

TEST(PoolCells, EveryCellLiesInsideItsPicture) {
    for (const BulletPool& pool : BulletPools) {
        if (pool.art.picture == nullptr)
            continue;
        SCOPED_TRACE(pool.name);
        ExpectRunInside(pool, pool.art.pictureName);
        // A pool with a second picture name has the same run checked against that picture's size
        // too.
        if (pool.art.record6PictureName)
            ExpectRunInside(pool, pool.art.record6PictureName);
    }
}
