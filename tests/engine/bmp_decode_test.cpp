// The picture reader decodes every accepted kind of BMP to the same XRGB pixels as SDL's own
// reader followed by a conversion to XRGB: the game's 24-bit pictures (odd widths with row
// padding, bottom-up and top-down), 32-bit ones, the paletted and bit-field kinds it hands to SDL,
// and every header size; and it refuses bit-field masks that do not describe a pixel.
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
    uint32_t headerSize = 40; // 12: the old core header, with 16-bit sizes and 3-byte colours
    uint32_t masks[3] = {};   // red, green, blue; any set: bit fields
};

void PrintTo(const BmpCase& c, std::ostream* os) {
    *os << c.name;
}

void Put16(std::vector<uint8_t>& v, size_t at, uint32_t x) {
    v[at] = uint8_t(x);
    v[at + 1] = uint8_t(x >> 8);
}
void Put32(std::vector<uint8_t>& v, size_t at, uint32_t x) {
    for (int i = 0; i < 4; ++i)
        v[at + i] = uint8_t(x >> (8 * i));
}

// A BMP whose every byte of pixel data (and palette) differs. Bit-field masks follow a 40-byte
// header and lie inside the larger ones.
std::vector<uint8_t> MakeBmp(const BmpCase& c) {
    const bool core = c.headerSize == 12;
    const bool bitFields = c.masks[0] | c.masks[1] | c.masks[2];
    const int rows = c.height < 0 ? -c.height : c.height;
    const size_t rowBytes = ((size_t(c.width) * size_t(c.bpp) + 31) / 32) * 4;
    const size_t palette = c.bpp <= 8 ? (size_t(1) << c.bpp) * (core ? 3 : 4) : 0;
    const size_t maskBytes = bitFields && c.headerSize == 40 ? 12 : 0;
    const size_t off = 14 + c.headerSize + maskBytes + palette;
    std::vector<uint8_t> v(off + rowBytes * size_t(rows));
    v[0] = 'B';
    v[1] = 'M';
    Put32(v, 2, uint32_t(v.size()));
    Put32(v, 10, uint32_t(off));
    Put32(v, 14, c.headerSize);
    if (core) {
        Put16(v, 18, uint32_t(c.width));
        Put16(v, 20, uint32_t(c.height));
        Put16(v, 22, 1);
        Put16(v, 24, uint32_t(c.bpp));
    } else {
        Put32(v, 18, uint32_t(c.width));
        Put32(v, 22, uint32_t(c.height));
        Put16(v, 26, 1);
        Put16(v, 28, uint32_t(c.bpp));
        if (bitFields) {
            Put32(v, 30, 3);
            for (size_t i = 0; i < 3; ++i)
                Put32(v, 54 + 4 * i, c.masks[i]);
        }
    }
    for (size_t i = 14 + c.headerSize + maskBytes; i < v.size(); ++i)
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

INSTANTIATE_TEST_SUITE_P(
    EveryKind, BmpDecodeTest,
    ::testing::Values(
        BmpCase{"TrueColourOneByOne", 1, 1, 24}, BmpCase{"TrueColourOddWidthPadded", 5, 3, 24},
        BmpCase{"TrueColourTopDown", 7, -4, 24}, BmpCase{"TrueColourWidthOfFourBytes", 4, 2, 24},
        BmpCase{"ThirtyTwoBitBottomUp", 3, 5, 32}, BmpCase{"ThirtyTwoBitTopDown", 6, -2, 32},
        BmpCase{"Paletted256", 9, 3, 8}, BmpCase{"Paletted16", 5, 2, 4},
        BmpCase{"CoreHeaderTrueColour", 5, 3, 24, 12}, BmpCase{"CoreHeaderPaletted", 6, 2, 8, 12},
        BmpCase{"Header56TrueColour", 5, 3, 24, 56}, BmpCase{"Header108TopDown", 3, -4, 24, 108},
        BmpCase{"Header124ThirtyTwoBit", 4, 3, 32, 124},
        BmpCase{"BitFields565", 5, 3, 16, 40, {0xF800, 0x07E0, 0x001F}},
        BmpCase{"BitFields555InHeader108", 4, -2, 16, 108, {0x7C00, 0x03E0, 0x001F}},
        // Masks inside a large header need no room of their own behind it: one pixel, 126 bytes.
        BmpCase{"BitFieldsOnePixelInHeader108", 1, 1, 16, 108, {0x7C00, 0x03E0, 0x001F}},
        BmpCase{"BitFieldsThirtyTwoBitSwapped", 3, 3, 32, 40, {0x000000FF, 0x0000FF00, 0x00FF0000}}),
    [](const auto& p) { return std::string(p.param.name); });

// A picture whose last row is cut short is refused, not read past its end.
TEST(BmpDecodeRefusal, TruncatedPixelDataIsRefused) {
    std::vector<uint8_t> file = MakeBmp({"", 5, 3, 24});
    file.pop_back();
    EXPECT_EQ(plat::LoadBitmapMemory(file.data(), file.size()), nullptr);
}

// Masks that are not one run of bits inside the pixel, that share bits, or that are missing.
TEST(BmpDecodeRefusal, MasksThatDoNotDescribeAPixelAreRefused) {
    const BmpCase cases[] = {
        {"Gapped", 4, 2, 16, 40, {0xF000, 0x07E0, 0x001F}},
        {"GappedGreen", 4, 2, 16, 40, {0xF800, 0x0660, 0x001F}},
        {"RedOverlapsGreen", 4, 2, 16, 40, {0xF800, 0x0FE0, 0x001F}},
        {"GreenOverlapsBlue", 4, 2, 16, 40, {0xF800, 0x07E0, 0x003F}},
        {"RedOverlapsBlue", 4, 2, 32, 40, {0xFF0000, 0x00FF00, 0x0100FF}},
        {"WiderThanThePixel", 4, 2, 16, 40, {0x1F0000, 0x07E0, 0x001F}},
        {"NoBlue", 4, 2, 32, 108, {0xFF0000, 0x00FF00, 0}},
    };
    for (const BmpCase& c : cases) {
        std::vector<uint8_t> file = MakeBmp(c);
        EXPECT_EQ(plat::LoadBitmapMemory(file.data(), file.size()), nullptr) << c.name;
    }
}

// A 40-byte header's bit-field masks follow it and must lie inside the file. Here the pixels start
// at the masks (offset 54) and share their bytes, so the file can end right behind the masks.
TEST(BmpDecodeRefusal, BitFieldMasksBehindTheHeaderMustLieInsideTheFile) {
    const BmpCase threeWide{"", 3, 1, 32, 40, {0x00FF0000, 0x0000FF00, 0x000000FF}};
    std::vector<uint8_t> file = MakeBmp(threeWide);
    Put32(file, 10, 54);
    file.resize(66); // the masks end at the file's end; read as pixels they are red, green, blue
    plat::Bitmap* b = plat::LoadBitmapMemory(file.data(), file.size());
    ASSERT_NE(b, nullptr);
    plat::Surface* s = plat::SurfaceFromBitmap(b, true);
    ASSERT_NE(s, nullptr);
    uint32_t* px = nullptr;
    int pitch = 0;
    ASSERT_EQ(plat::LockSurface(s, &px, &pitch), plat::SurfaceOk);
    EXPECT_EQ(px[0], 0x00FF0000u);
    EXPECT_EQ(px[1], 0x0000FF00u);
    EXPECT_EQ(px[2], 0x000000FFu);
    plat::UnlockSurface(s);
    plat::ReleaseSurface(s);

    // One pixel wide, the pixel data fits in 65 bytes, but the masks end one byte past them. The
    // bytes behind the given size are good masks, so only the bound refuses the file.
    std::vector<uint8_t> onePixel = MakeBmp({"", 1, 1, 32, 40, {0x00FF0000, 0x0000FF00, 0x000000FF}});
    Put32(onePixel, 10, 54);
    EXPECT_EQ(plat::LoadBitmapMemory(onePixel.data(), 65), nullptr);
}

} // namespace
