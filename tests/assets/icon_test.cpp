// The program's icon as the build compiles it in: one picture drawn in three sizes, each a round
// badge on a clear ground.
#include "icon/program_icon.h"
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <iterator>

namespace {

using programicon::Image;

// Premultiplied channels (alpha, red, green, blue) of a pixel, 0 to 255.
std::array<int, 4> Premultiplied(uint32_t argb) {
    const int a = int(argb >> 24);
    return {a, int(argb >> 16 & 255) * a / 255, int(argb >> 8 & 255) * a / 255, int(argb & 255) * a / 255};
}

// The mean of the premultiplied channels over one pixel of a 16-pixel picture, from a larger one.
std::array<int, 4> Reduced(const Image& image, int x, int y) {
    const int f = image.size / 16;
    std::array<int, 4> sum{};
    for (int dy = 0; dy < f; ++dy)
        for (int dx = 0; dx < f; ++dx) {
            const std::array<int, 4> p = Premultiplied(image.pixels[(y * f + dy) * image.size + x * f + dx]);
            for (int c = 0; c < 4; ++c)
                sum[c] += p[c];
        }
    for (int& s : sum)
        s /= f * f;
    return sum;
}

} // namespace

TEST(ProgramIcon, HasThreeSizesOfOneBadge) {
    ASSERT_EQ(std::size(programicon::Images), 3u);
    const int sizes[] = {16, 32, 48};
    for (int i = 0; i < 3; ++i) {
        const Image& image = programicon::Images[i];
        SCOPED_TRACE(image.size);
        ASSERT_EQ(image.size, sizes[i]);
        const int n = image.size;
        auto alpha = [&](int x, int y) { return int(image.pixels[y * n + x] >> 24); };
        // A round badge: the corners clear; the middle, and each edge an eighth in, opaque.
        for (auto [x, y] : {std::pair{0, 0}, {n - 1, 0}, {0, n - 1}, {n - 1, n - 1}})
            EXPECT_EQ(alpha(x, y), 0) << "corner " << x << ", " << y;
        const int in = n / 8;
        for (auto [x, y] :
             {std::pair{n / 2, n / 2}, {n / 2, in}, {in, n / 2}, {n - 1 - in, n / 2}, {n / 2, n - 1 - in}})
            EXPECT_EQ(alpha(x, y), 255) << "at " << x << ", " << y;
        int opaque = 0;
        for (int k = 0; k < n * n; ++k)
            opaque += (image.pixels[k] >> 24) >= 128;
        EXPECT_NEAR(double(opaque) / (n * n), 0.72, 0.08); // a disc nearly as wide as the picture
    }
}

// The larger sizes, averaged down to 16 pixels, show the same picture as the smallest one.
TEST(ProgramIcon, TheSizesShowOnePicture) {
    const Image& small = programicon::Images[0];
    for (const Image& large : {programicon::Images[1], programicon::Images[2]}) {
        SCOPED_TRACE(large.size);
        long difference = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const std::array<int, 4> a = Reduced(large, x, y),
                                         b = Premultiplied(small.pixels[y * 16 + x]);
                for (int c = 0; c < 4; ++c)
                    difference += std::abs(a[c] - b[c]);
            }
        EXPECT_LE(double(difference) / (16 * 16 * 4), 12.0);
    }
}
