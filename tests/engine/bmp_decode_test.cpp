// The picture reader decodes every accepted kind of BMP to the same XRGB pixels as SDL's own
// reader followed by a conversion to XRGB: the game's 24-bit pictures (odd widths with row
// padding, bottom-up and top-down), 32-bit ones, and the paletted kinds it hands to SDL.
#include "platform/surface.h"

#include <SDL.h>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace {

struct BmpCase {
    const char* name;
    int width, height; // height < 0: top-down rows
    int bpp;
};

void Put16(std::vector<uint8_t>& v, size_t at, uint32_t x) {
    v[at] = uint8_t(x);
    v[at + 1] = uint8_t(x >> 8);
}
void Put32(std::vector<uint8_t>& v, size_t at, uint32_t x) {
    for (int i = 0; i < 4; ++i)
        v[at + i] = uint8_t(x >> (8 * i));
}

// A BMP with a 40-byte header whose every byte of pixel data (and palette) differs.
std::vector<uint8_t> MakeBmp(const BmpCase& c) {
    const int rows = c.height < 0 ? -c.height : c.height;
    const size_t rowBytes = ((size_t(c.width) * size_t(c.bpp) + 31) / 32) * 4;
    const size_t palette = c.bpp <= 8 ? (size_t(1) << c.bpp) * 4 : 0;
    const size_t off = 14 + 40 + palette;
    std::vector<uint8_t> v(off + rowBytes * size_t(rows));
    v[0] = 'B';
    v[1] = 'M';
    Put32(v, 2, uint32_t(v.size()));
    Put32(v, 10, uint32_t(off));
    Put32(v, 14, 40);
    Put32(v, 18, uint32_t(c.width));
    Put32(v, 22, uint32_t(c.height));
    Put16(v, 26, 1);
    Put16(v, 28, uint32_t(c.bpp));
    for (size_t i = 54; i < v.size(); ++i)
        v[i] = uint8_t(i * 37 + 11);
    return v;
}

class BmpDecodeTest : public ::testing::TestWithParam<BmpCase> {};

TEST_P(BmpDecodeTest, PixelsMatchSdlsDecodeConvertedToXrgb) {
    const BmpCase& c = GetParam();
    std::vector<uint8_t> file = MakeBmp(c);
    plat::Bitmap* ours = plat::LoadBitmapMemory(file.data(), file.size());
    ASSERT_NE(ours, nullptr);
    SDL_Surface* loaded = SDL_LoadBMP_RW(SDL_RWFromConstMem(file.data(), int(file.size())), 1);
    ASSERT_NE(loaded, nullptr);
    SDL_Surface* ref = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(ref, nullptr);
    const int w = c.width, h = c.height < 0 ? -c.height : c.height;
    ASSERT_EQ(plat::BitmapWidth(ours), w);
    ASSERT_EQ(plat::BitmapHeight(ours), h);

    // Both ways into a sprite: a copy into a created surface, and the surface taking the pixels.
    plat::Surface* copied = plat::CreateSurface(w, h, true);
    ASSERT_EQ(plat::CopyBitmapToSurface(copied, ours, 0, 0, 0, 0), plat::SurfaceOk);
    plat::Surface* adopted = plat::SurfaceFromBitmap(ours, true);
    ASSERT_NE(adopted, nullptr);
    for (plat::Surface* s : {copied, adopted}) {
        uint32_t* px = nullptr;
        int pitch = 0;
        ASSERT_EQ(plat::LockSurface(s, &px, &pitch), plat::SurfaceOk);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const auto* refRow = reinterpret_cast<const uint32_t*>(
                    static_cast<const uint8_t*>(ref->pixels) + size_t(y) * size_t(ref->pitch));
                ASSERT_EQ(px[size_t(y) * size_t(pitch / 4) + size_t(x)], refRow[x] & 0x00FFFFFF)
                    << "at " << x << ", " << y;
            }
        plat::UnlockSurface(s);
        plat::ReleaseSurface(s);
    }
    SDL_FreeSurface(ref);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, BmpDecodeTest,
                         ::testing::Values(BmpCase{"TrueColourOneByOne", 1, 1, 24},
                                           BmpCase{"TrueColourOddWidthPadded", 5, 3, 24},
                                           BmpCase{"TrueColourTopDown", 7, -4, 24},
                                           BmpCase{"TrueColourWidthOfFourBytes", 4, 2, 24},
                                           BmpCase{"ThirtyTwoBitBottomUp", 3, 5, 32},
                                           BmpCase{"ThirtyTwoBitTopDown", 6, -2, 32},
                                           BmpCase{"Paletted256", 9, 3, 8}, BmpCase{"Paletted16", 5, 2, 4}),
                         [](const auto& p) { return std::string(p.param.name); });

// A picture whose last row is cut short is refused, not read past its end.
TEST(BmpDecodeRefusal, TruncatedPixelDataIsRefused) {
    std::vector<uint8_t> file = MakeBmp({"", 5, 3, 24});
    file.pop_back();
    EXPECT_EQ(plat::LoadBitmapMemory(file.data(), file.size()), nullptr);
}

} // namespace
