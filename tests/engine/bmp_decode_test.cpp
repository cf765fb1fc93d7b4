// The picture reader decodes every accepted kind of BMP to the same XRGB pixels as SDL's own
// reader followed by a conversion to XRGB: the game's 24-bit pictures (odd widths with row
// padding, bottom-up and top-down), 32-bit ones, the paletted and bit-field kinds it hands to SDL,
// and every header size; and it refuses bit-field masks that do not describe a pixel. Run-length
// compressed 8- and 4-bit pictures are decoded as the system's loader decodes them, and a broken
// stream is refused like any broken picture.
#include "platform/surface.h"
#include "support/draw_fixtures.h"

#include <SDL.h>
#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <string>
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

// Run-length compressed pictures, written byte by byte: a palette of `colors` entries (index i has
// the colour Colour(i), index 0 not black) and the stream.
struct RleCase {
    const char* name;
    int bpp; // 8: the 8-bit compression, 4: the 4-bit one
    int width, height;
    int colors;
    std::vector<uint8_t> stream;
    std::vector<std::string> rows; // top row first, one hex digit (the index) a pixel; none: refused
    uint32_t headerSize = 40;
};

void PrintTo(const RleCase& c, std::ostream* os) {
    *os << c.name;
}

uint32_t Colour(int index) {
    return 0x00102030u + uint32_t(index) * 0x00010101u;
}

std::vector<uint8_t> MakeRleBmp(const RleCase& c, int bpp, uint32_t compression) {
    const size_t off = 14 + c.headerSize + size_t(c.colors) * 4;
    std::vector<uint8_t> v(off);
    v[0] = 'B';
    v[1] = 'M';
    Put32(v, 10, uint32_t(off));
    Put32(v, 14, c.headerSize);
    Put32(v, 18, uint32_t(c.width));
    Put32(v, 22, uint32_t(c.height));
    Put16(v, 26, 1);
    Put16(v, 28, uint32_t(bpp));
    Put32(v, 30, compression);
    Put32(v, 34, uint32_t(c.stream.size()));
    Put32(v, 46, uint32_t(c.colors));
    for (int i = 0; i < c.colors; ++i)
        Put32(v, 14 + c.headerSize + size_t(i) * 4, Colour(i));
    v.insert(v.end(), c.stream.begin(), c.stream.end());
    Put32(v, 2, uint32_t(v.size()));
    return v;
}
std::vector<uint8_t> MakeRleBmp(const RleCase& c) {
    return MakeRleBmp(c, c.bpp, c.bpp == 8 ? 1 : 2);
}

// Loads the bytes from a buffer of exactly their size, so that a read past them is a memory error.
plat::Bitmap* LoadExactly(const std::vector<uint8_t>& file, size_t size) {
    std::unique_ptr<uint8_t[]> bytes(new uint8_t[size ? size : 1]);
    std::copy(file.begin(), file.begin() + ptrdiff_t(size), bytes.get());
    return plat::LoadBitmapMemory(bytes.get(), size);
}

// The bitmap's pixels as indices into the test palette, in rows as RleCase gives them.
std::vector<std::string> IndexRows(plat::Bitmap* b) {
    const int w = plat::BitmapWidth(b), h = plat::BitmapHeight(b);
    plat::Surface* s = plat::SurfaceFromBitmap(b, true);
    std::vector<std::string> rows;
    uint32_t* px = nullptr;
    int pitch = 0;
    if (!s || plat::LockSurface(s, &px, &pitch) != plat::SurfaceOk)
        return rows;
    for (int y = 0; y < h; ++y) {
        std::string row;
        for (int x = 0; x < w; ++x) {
            const uint32_t c = px[size_t(y) * size_t(pitch / 4) + size_t(x)];
            const int index = int((c - Colour(0)) / 0x00010101u);
            row += c >= Colour(0) && Colour(index) == c && index < 16 ? "0123456789abcdef"[index] : '?';
        }
        rows.push_back(row);
    }
    plat::UnlockSurface(s);
    plat::ReleaseSurface(s);
    return rows;
}

class RleDecodeTest : public ::testing::TestWithParam<RleCase> {};

TEST_P(RleDecodeTest, DecodesAsTheSystemLoaderDoes) {
    const RleCase& c = GetParam();
    const std::vector<uint8_t> file = MakeRleBmp(c);
    plat::Bitmap* b = LoadExactly(file, file.size());
    if (c.rows.empty()) {
        EXPECT_EQ(b, nullptr);
        plat::DeleteBitmap(b);
        return;
    }
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(plat::BitmapWidth(b), c.width);
    ASSERT_EQ(plat::BitmapHeight(b), c.height);
    EXPECT_EQ(IndexRows(b), c.rows);
}

// Overlong runs and moves past the row's end are cut at the row's end (the rest of a run is left
// out, not carried to the next row), as common decoders do.
// clang-format off
const RleCase rleCases[] = {
    // name                              bpp  w  h  colours  stream, then rows (top row first)
    {"Rle8Runs",                         8, 4, 3, 16, {4, 1, 0, 0, 2, 2, 2, 3, 0, 0, 1, 4, 3, 5, 0, 0, 0, 1},
                                                      {"4555", "2233", "1111"}},
    {"Rle8AbsoluteOddCountPadded",       8, 5, 2, 16, {0, 3, 1, 2, 3, 0, 2, 7, 0, 1},    {"00000", "12377"}},
    {"Rle8AbsoluteEvenCount",            8, 4, 1, 16, {0, 4, 1, 2, 3, 4, 0, 1},          {"1234"}},
    {"Rle8Delta",                        8, 4, 2, 16, {1, 1, 0, 2, 2, 1, 1, 2, 0, 1},    {"0002", "1000"}},
    {"Rle8EarlyEndLeavesIndexZero",      8, 4, 3, 16, {4, 1, 0, 1}, {"0000", "0000", "1111"}},
    {"Rle8OnlyTheEnd",                   8, 3, 2, 16, {0, 1},                            {"000", "000"}},
    {"Rle8EndAfterTheLastRowsEnd",       8, 4, 1, 16, {4, 1, 0, 0, 0, 1},                {"1111"}},
    {"Rle8RunPastTheRowEndIsCut",        8, 4, 2, 16, {6, 1, 2, 2, 0, 0, 1, 3, 0, 1},    {"3000", "1111"}},
    {"Rle8AbsolutePastTheRowEndIsCut",   8, 2, 2, 16, {0, 3, 1, 2, 3, 0, 1, 4, 0, 0, 1, 5, 0, 1},
                                                      {"50", "12"}},
    {"Rle8DeltaPastTheRowEnd",           8, 4, 2, 16, {0, 2, 200, 0, 1, 1, 0, 0, 1, 2, 0, 1},
                                                      {"2000", "0000"}},
    {"Rle8DeltaPastTheTopRow",           8, 2, 2, 16, {1, 1, 0, 2, 0, 5, 1, 3, 0, 1},    {"00", "10"}},
    {"Rle8RowsPastTheTopAreLeftOut",     8, 4, 1, 16, {4, 1, 0, 0, 4, 2, 0, 0, 0, 1},    {"1111"}},
    {"Rle8LastPaletteEntry",             8, 2, 1,  6, {2, 5, 0, 1},                      {"55"}},
    {"Rle8InHeader124",                  8, 3, 2, 16, {3, 9, 0, 0, 0, 3, 10, 11, 12, 0, 0, 1},
                                                      {"abc", "999"}, 124},
    {"Rle4RunsAlternateNibbles",         4, 5, 1, 16, {5, 0x12, 0, 1},                   {"12121"}},
    {"Rle4RunOfOneTakesTheHighNibble",   4, 2, 1, 10, {1, 0x9F, 1, 0x3F, 0, 1},          {"93"}},
    {"Rle4AbsoluteOddCountPadded",       4, 7, 1, 16, {0, 5, 0x12, 0x34, 0x50, 0, 2, 0x66, 0, 1},
                                                      {"1234566"}},
    {"Rle4AbsoluteThreeInTwoBytes",      4, 3, 1, 10, {0, 3, 0x78, 0x9F, 0, 1},          {"789"}},
    {"Rle4AbsoluteEightInFourBytes",     4, 8, 1, 16, {0, 8, 0xFE, 0xDC, 0xBA, 0x98, 0, 1}, {"fedcba98"}},
    {"Rle4Delta",                        4, 3, 2, 16, {0, 2, 1, 1, 2, 0x45, 0, 1},       {"045", "000"}},
    {"Rle4RunPastTheRowEndIsCut",        4, 3, 2, 16, {5, 0x12, 0, 0, 1, 0x30, 0, 1},    {"300", "121"}},
    {"Rle4AbsolutePastTheRowEndIsCut",   4, 3, 1, 16, {0, 5, 0x12, 0x34, 0x50, 0, 0, 1}, {"123"}},
    // Refused: the stream ends without its end code (or lacks a pad byte), or names an index past
    // the palette.
    {"Rle8NoStream",                     8, 2, 2, 16, {},                                {}},
    {"Rle8MissingEnd",                   8, 4, 3, 16, {4, 1, 0, 0, 4, 2},                {}},
    {"Rle8MissingEndAfterTheLastRow",    8, 4, 1, 16, {4, 1, 0, 0},                      {}},
    {"Rle8AbsoluteWithoutItsPad",        8, 3, 1, 16, {0, 3, 1, 2, 3, 0, 1},             {}},
    {"Rle8RunIndexPastThePalette",       8, 2, 1,  6, {2, 6, 0, 1},                      {}},
    {"Rle8AbsoluteIndexPastThePalette",  8, 3, 1,  6, {0, 3, 1, 2, 6, 0, 0, 1},          {}},
    {"Rle8IndexPastThePaletteInACutRun", 8, 1, 1,  6, {1, 1, 3, 7, 0, 1},                {}},
    {"Rle4RunIndexPastThePalette",       4, 2, 1,  3, {2, 0x13, 0, 1},                   {}},
    {"Rle4AbsoluteIndexPastThePalette",  4, 3, 1,  3, {0, 3, 0x12, 0x30, 0, 1},          {}},
    {"Rle4MissingEnd",                   4, 2, 2, 16, {2, 0x11, 0, 0},                   {}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Streams, RleDecodeTest, ::testing::ValuesIn(rleCases),
                         [](const auto& p) { return std::string(p.param.name); });

// Every accepted stream ends with its end code, so the file cut anywhere inside the stream is a
// broken picture: refused, and never read past its end.
TEST(RleDecodeRefusal, EveryStreamCutAnywhereIsRefused) {
    for (const RleCase& c : rleCases) {
        if (c.rows.empty())
            continue;
        const std::vector<uint8_t> file = MakeRleBmp(c);
        for (size_t cut = 1; cut <= c.stream.size(); ++cut) {
            plat::Bitmap* b = LoadExactly(file, file.size() - cut);
            EXPECT_EQ(b, nullptr) << c.name << ": " << cut << " bytes cut";
            plat::DeleteBitmap(b);
        }
    }
}

// The header must fit the compression: 8 bits a pixel for the 8-bit one, 4 for the 4-bit one, and
// bottom-up rows.
TEST(RleDecodeRefusal, AHeaderThatDoesNotFitTheCompressionIsRefused) {
    const RleCase good{"", 8, 2, 1, 2, {2, 1, 0, 1}, {"11"}};
    struct Header {
        const char* what;
        int bpp;
        uint32_t compression;
        int height;
    };
    const Header headers[] = {{"8-bit compression at 4 bits", 4, 1, 1},
                              {"4-bit compression at 8 bits", 8, 2, 1},
                              {"8-bit compression at 24 bits", 24, 1, 1},
                              {"4-bit compression at 1 bit", 1, 2, 1},
                              {"top-down", 8, 1, -1}};
    {
        const std::vector<uint8_t> file = MakeRleBmp(good, 8, 1);
        plat::Bitmap* b = LoadExactly(file, file.size());
        ASSERT_NE(b, nullptr) << "the picture the others spoil";
        plat::DeleteBitmap(b);
    }
    for (const Header& h : headers) {
        RleCase c = good;
        c.height = h.height;
        const std::vector<uint8_t> file = MakeRleBmp(c, h.bpp, h.compression);
        EXPECT_EQ(LoadExactly(file, file.size()), nullptr) << h.what;
    }
}

// Through the game's loader: a compressed picture fills its slot, and a broken one is reported
// with the picture error like any broken picture, after which the game goes on.
class RleLoadTest : public drawtest::DisplayTest {};

TEST_F(RleLoadTest, ACompressedPictureLoadsAndABrokenOneGetsThePictureError) {
    const RleCase picture{"", 4, 3, 2, 16, {3, 0x12, 0, 0, 0, 3, 0x45, 0x60, 0, 1}, {"456", "121"}};
    std::vector<uint8_t> file = MakeRleBmp(picture);
    drawtest::WriteFile(dir.File("IMAGE/RLE.BMP"), file);
    ASSERT_EQ(qeDraw::LoadObject("IMAGE/RLE.BMP", 1), 4);
    EXPECT_EQ(drawtest::ReadSurface(spriteObjects[4].surface).px,
              (std::vector<uint32_t>{Colour(4), Colour(5), Colour(6), Colour(1), Colour(2), Colour(1)}));
    EXPECT_TRUE(headless::MessageBoxes().empty());

    file.resize(file.size() - 3);
    drawtest::WriteFile(dir.File("IMAGE/CUT.BMP"), file);
    EXPECT_EQ(qeDraw::LoadObject("IMAGE/CUT.BMP", 1), 0);
    EXPECT_EQ(headless::MessageBoxes(),
              std::vector<std::string>{"エラー発生|qeDraw::LoadObject : BMPファイルを読み込めません"});
    EXPECT_EQ(qeDraw::LoadObject("IMAGE/RLE.BMP", 1), 6); // the failed load used up slot 5
}

} // namespace
