// The sprite table: loading pictures into slots, the refusals, bad picture files, and the
// restore of lost surfaces.
#include "platform/headless_display.h"
#include "support/draw_fixtures.h"

#include <cstring>

using namespace drawtest;

namespace {

// The box text that every failed picture read gives from qeDraw::LoadObject, whatever the cause.
const char* const BmpError = "エラー発生|qeDraw::LoadObject : BMPファイルを読み込めません";

// Adds nothing to DisplayTest; it only gives the sprite tests their suite name.
class SpriteTest : public DisplayTest {};

} // namespace

// Slots 0 to 3 hold the internal surfaces, so the first picture gets slot 4 and the second slot 5.
// LoadPicture writes the file and then loads it, and width and height come from the file.
TEST_F(SpriteTest, PicturesTakeTheLowestFreeSlotsFromFour) {
    EXPECT_EQ(LoadPicture("IMAGE/A.BMP", Numbered(20, 20)), 4);
    EXPECT_EQ(LoadPicture("IMAGE/BACK/B.BMP", Numbered(60, 70)), 5);
    const SpriteObject& a = spriteObjects[4];
    EXPECT_STREQ(a.name, "IMAGE/A.BMP");
    EXPECT_EQ(a.fromPack, 0);
    EXPECT_EQ(a.memoryKind, 2);
    EXPECT_EQ(a.colorKey, 0);
    EXPECT_EQ(a.width, 20);
    EXPECT_EQ(a.height, 20);
    ASSERT_NE(a.surface, nullptr);
    EXPECT_TRUE(plat::SurfaceInSystemMemory(a.surface)); // memory kind 1: system memory
    EXPECT_EQ(spriteObjects[5].width, 60);
    EXPECT_EQ(spriteObjects[5].height, 70);
    EXPECT_TRUE(headless::MessageBoxes().empty());
}

TEST_F(SpriteTest, MemoryKindTwoLeavesThePlacementOpen) {
    WritePicture("IMAGE/A.BMP", Numbered(4, 4));
    // Loaded with kind 2, the surface ends up outside system memory, unlike the pictures loaded
    // through LoadPicture.
    int slot = qeDraw::LoadObject("IMAGE/A.BMP", 2);
    ASSERT_EQ(slot, 4);
    EXPECT_FALSE(plat::SurfaceInSystemMemory(spriteObjects[slot].surface));
}

TEST_F(SpriteTest, InternalSlotsAreScreenSized) {
    // The four internal slots have fixed names, are screen-sized and carry colour key 0. Slots 0
    // and 1 sit outside system memory and slots 2 and 3 inside it, and every slot from 4 up starts
    // empty.
    const char* names[] = {"内部用１", "内部用２", "内部用３", "内部用４"};
    for (int i = 0; i < 4; ++i) {
        const SpriteObject& s = spriteObjects[i];
        EXPECT_STREQ(s.name, names[i]);
        EXPECT_EQ(s.memoryKind, 2);
        EXPECT_EQ(s.colorKey, 0);
        EXPECT_EQ(s.width, ScreenW);
        EXPECT_EQ(s.height, ScreenH);
        ASSERT_NE(s.surface, nullptr);
        EXPECT_TRUE(plat::HasColorKey(s.surface));
        EXPECT_EQ(plat::ColorKey(s.surface), 0u);
    }
    EXPECT_FALSE(plat::SurfaceInSystemMemory(spriteObjects[0].surface));
    EXPECT_FALSE(plat::SurfaceInSystemMemory(spriteObjects[1].surface));
    EXPECT_TRUE(plat::SurfaceInSystemMemory(spriteObjects[2].surface));
    EXPECT_TRUE(plat::SurfaceInSystemMemory(spriteObjects[3].surface));
    for (int i = 4; i < SpriteSlotCount; ++i) {
        EXPECT_EQ(spriteObjects[i].surface, nullptr);
        EXPECT_EQ(spriteObjects[i].name[0], '\0');
    }
}

TEST_F(SpriteTest, LoadedPixelsMatchTheFile) {
    Picture p = Numbered(13, 7);
    // The odd 13 x 7 size is compared pixel by pixel, so any row-order or padding slip would show.
    int slot = LoadPicture("IMAGE/P.BMP", p);
    ASSERT_EQ(slot, 4);
    EXPECT_EQ(ReadSurface(spriteObjects[slot].surface).px, p.px);
}

TEST_F(SpriteTest, NameOfThirtyCharactersLoadsAndThirtyOneIsRefused) {
    const std::string thirty = "IMAGE/ABCDEFGHIJKLMNOPQRST.BMP";
    ASSERT_EQ(thirty.size(), 30u);
    EXPECT_EQ(LoadPicture(thirty, Numbered(2, 2)), 4);

    const std::string thirtyOne = "IMAGE/ABCDEFGHIJKLMNOPQRSTU.BMP";
    ASSERT_EQ(thirtyOne.size(), 31u);
    WritePicture(thirtyOne, Numbered(2, 2));
    // A refused load returns 0, an internal slot that is never a picture handle. It takes no slot,
    // so C.BMP still gets slot 5.
    EXPECT_EQ(qeDraw::LoadObject(thirtyOne.c_str(), 1), 0);
    ASSERT_EQ(headless::MessageBoxes().size(), 1u);
    EXPECT_EQ(headless::MessageBoxes()[0],
              "エラー発生|qeDraw::LoadObject : ファイル名またはリソース名が長すぎます");
    EXPECT_EQ(spriteObjects[5].name[0], '\0'); // no slot taken
    EXPECT_EQ(LoadPicture("IMAGE/C.BMP", Numbered(2, 2)), 5);
}

TEST_F(SpriteTest, The496thPictureLoadsAndThe497thIsRefused) {
    WritePicture("IMAGE/S.BMP", Numbered(2, 2));
    // 496 pictures fill slots 4 to 499, and the last of them is checked non-null below. The next
    // load is refused with a box and returns 0.
    for (int i = 0; i < 496; ++i)
        ASSERT_EQ(qeDraw::LoadObject("IMAGE/S.BMP", 1), 4 + i);
    EXPECT_NE(spriteObjects[499].surface, nullptr);
    EXPECT_TRUE(headless::MessageBoxes().empty());
    EXPECT_EQ(qeDraw::LoadObject("IMAGE/S.BMP", 1), 0);
    ASSERT_EQ(headless::MessageBoxes().size(), 1u);
    EXPECT_EQ(headless::MessageBoxes()[0], "エラー発生|qeDraw::LoadObject : オブジェクト数が多過ぎます");
}

TEST_F(SpriteTest, MissingPictureReportsAndStillUsesUpItsSlot) {
    // A missing file still takes slot 4, keeping its name with a null surface, so the next picture
    // goes to slot 5.
    EXPECT_EQ(qeDraw::LoadObject("IMAGE/NONE.BMP", 1), 0);
    ASSERT_EQ(headless::MessageBoxes().size(), 1u);
    EXPECT_EQ(headless::MessageBoxes()[0], BmpError);
    EXPECT_EQ(headless::BeepCount(), 1);
    EXPECT_STREQ(spriteObjects[4].name, "IMAGE/NONE.BMP");
    EXPECT_EQ(spriteObjects[4].surface, nullptr);
    EXPECT_EQ(LoadPicture("IMAGE/A.BMP", Numbered(3, 3)), 5);
    // Drawing through the failed slot or through handle 0 does nothing.
    qeDraw::ClearBackBuffer();
    qeDraw::DrawObject(10, 10, 4, 0, 0, 3, 3);
    qeDraw::DrawObject(10, 10, 0, 0, 0, 3, 3);
    EXPECT_EQ(BackPixel(10, 10), 0u);
}

TEST_F(SpriteTest, PathThatDoesNotFitFailsCleanly) {
    // The directory fits, but with a 20-character name the path is longer than the system opens.
    std::string longDir = dir.Path().string() + "/";
    while (longDir.size() < PATH_MAX - 10)
        longDir += "d";
    longDir += "/";
    headless::SetModuleFileName((longDir + "skarden-test").c_str());
    EXPECT_EQ(qeDraw::LoadObject("IMAGE/ABCDEFGHIJ.BMP", 1), 0);
    ASSERT_EQ(headless::MessageBoxes().size(), 1u);
    EXPECT_EQ(headless::MessageBoxes()[0], BmpError);
}

TEST_F(SpriteTest, FailedSurfaceCreationIsTheBmpError) {
    WritePicture("IMAGE/A.BMP", Numbered(3, 3));
    // With surface creation failing, the load reports the same BMP box as an unreadable file.
    headless::FailSurfaceCreation(1);
    EXPECT_EQ(qeDraw::LoadObject("IMAGE/A.BMP", 1), 0);
    ASSERT_EQ(headless::MessageBoxes().size(), 1u);
    EXPECT_EQ(headless::MessageBoxes()[0], BmpError);
}

// Every supported kind of BMP file gives the same pixels.
struct FormatCase {
    // name becomes the test's name, bpp is the depth WritePicture encodes at, and topDown asks for
    // top-first row order.
    const char* name;
    int bpp;
    bool topDown;
};

class BmpFormatTest : public DisplayTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(BmpFormatTest, LoadsThePixels) {
    const FormatCase& c = GetParam();
    // Only the first n colours are used: 2 at 1 bpp, 5 at 16 bpp, whose channels are all 0x00 or
    // 0xFF, and all 8 otherwise.
    const uint32_t colours[] = {0x00000000, 0x00FF0000, 0x0000FF00, 0x000000FF,
                                0x00FFFFFF, 0x00F8F800, 0x0000F8F8, 0x00808080};
    const int n = c.bpp == 1 ? 2 : c.bpp == 16 ? 5 : 8; // 5-5-5 keeps 0x00 and 0xFF exactly
    // Odd width: rows are padded differently at every depth.
    Picture p = MakePicture(13, 5, [&](int x, int y) { return colours[(x + 3 * y) % n]; });
    // At 13 pixels a row takes 2, 7, 13, 26, 39 and 52 bytes at 1, 4, 8, 16, 24 and 32 bpp. Padded
    // to multiples of 4, these become 4, 8, 16, 28, 40 and 52 bytes.
    WritePicture("IMAGE/FMT.BMP", p, c.bpp, c.topDown);
    int slot = qeDraw::LoadObject("IMAGE/FMT.BMP", 1);
    ASSERT_EQ(slot, 4) << c.name;
    EXPECT_EQ(ReadSurface(spriteObjects[slot].surface).px, p.px) << c.name;
}

// Each case runs as its own test, named by its name field; the list checks 16 bits bottom-up only.
INSTANTIATE_TEST_SUITE_P(Formats, BmpFormatTest,
                         ::testing::Values(FormatCase{"Bpp1", 1, false}, FormatCase{"Bpp4", 4, false},
                                           FormatCase{"Bpp8", 8, false}, FormatCase{"Bpp16", 16, false},
                                           FormatCase{"Bpp24", 24, false}, FormatCase{"Bpp32", 32, false},
                                           FormatCase{"Bpp1TopDown", 1, true},
                                           FormatCase{"Bpp4TopDown", 4, true},
                                           FormatCase{"Bpp8TopDown", 8, true},
                                           FormatCase{"Bpp24TopDown", 24, true},
                                           FormatCase{"Bpp32TopDown", 32, true}),
                         [](const auto& tp) { return std::string(tp.param.name); });

// Bad files: each fails its load with the BMP error, and the next good load still works.
struct BadFile {
    // spoil edits the encoded 24-bit file in place before it is written.
    const char* name;
    std::function<void(std::vector<uint8_t>&)> spoil;
};

class BadBmpTest : public DisplayTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadBmpTest, FailsWithTheBmpErrorAndTheGameGoesOn) {
    // A valid 9 x 6 picture at 24 bits: a 14-byte file header, a 40-byte info header, then 6 rows
    // of 27 pixel bytes padded to 28.
    std::vector<uint8_t> bytes = EncodeBmp(Numbered(9, 6), 24);
    GetParam().spoil(bytes);
    WriteFile(dir.File("IMAGE/BAD.BMP"), bytes);
    // The bad load takes slot 4, as a missing file does, so the good load after it gets slot 5.
    EXPECT_EQ(qeDraw::LoadObject("IMAGE/BAD.BMP", 1), 0);
    ASSERT_EQ(headless::MessageBoxes().size(), 1u);
    EXPECT_EQ(headless::MessageBoxes()[0], BmpError);
    EXPECT_EQ(LoadPicture("IMAGE/GOOD.BMP", Numbered(3, 3)), 5);
}

// The edits follow the standard BMP layout. Byte 10 holds the pixel-data offset and 14 the
// info-header size, which is 40 here, so 41 is unknown. 18 and 22 hold width and height, 28 the
// 16-bit depth, 30 the compression, where 1, 3 and 4 are RLE8, bit fields and JPEG, and 46 the
// palette count. Cutting to 54 bytes leaves both headers and no pixels, and a height of 0x80000000
// is INT_MIN when read as signed.
INSTANTIATE_TEST_SUITE_P(
    Files, BadBmpTest,
    ::testing::Values(BadFile{"Empty", [](auto& b) { b.clear(); }},
                      BadFile{"FileHeaderOnly", [](auto& b) { b.resize(14); }},
                      BadFile{"InfoHeaderCut", [](auto& b) { b.resize(30); }},
                      BadFile{"PixelsCut", [](auto& b) { b.resize(b.size() - 5); }},
                      BadFile{"NoPixels", [](auto& b) { b.resize(54); }},
                      BadFile{"NotBM", [](auto& b) { b[0] = 'X'; }},
                      BadFile{"UnknownHeaderSize", [](auto& b) { Put32(b, 14, 41); }},
                      BadFile{"ZeroWidth", [](auto& b) { Put32(b, 18, 0); }},
                      BadFile{"NegativeWidth", [](auto& b) { Put32(b, 18, uint32_t(-9)); }},
                      BadFile{"ZeroHeight", [](auto& b) { Put32(b, 22, 0); }},
                      BadFile{"HugeSize",
                              [](auto& b) {
                                  // 100000 by 100000 is 10^10 pixels, more than a 32-bit count can
                                  // hold.
                                  Put32(b, 18, 100000);
                                  Put32(b, 22, 100000);
                              }},
                      BadFile{"TallerThanItsData", [](auto& b) { Put32(b, 22, 60); }},
                      BadFile{"MinimumHeight", [](auto& b) { Put32(b, 22, 0x80000000u); }},
                      BadFile{"BadDepth", [](auto& b) { Put16(b, 28, 7); }},
                      BadFile{"RleAt24Bits", [](auto& b) { Put32(b, 30, 1); }},
                      BadFile{"JpegInside", [](auto& b) { Put32(b, 30, 4); }},
                      BadFile{"BitFieldsAt24", [](auto& b) { Put32(b, 30, 3); }},
                      BadFile{"PixelOffsetPastEnd", [](auto& b) { Put32(b, 10, 0x7FFFFFFF); }},
                      BadFile{"PixelOffsetInsideHeader", [](auto& b) { Put32(b, 10, 20); }},
                      BadFile{"PaletteTooLong",
                              [](auto& b) {
                                  // At 8 bits a palette holds at most 256 entries, so a count of
                                  // 300 must be refused.
                                  Put16(b, 28, 8);
                                  Put32(b, 46, 300);
                              }},
                      BadFile{"PaletteCut",
                              [](auto& b) {
                                  // 256 entries need 1024 bytes after the headers, but cutting the
                                  // file to 60 bytes leaves room for only 6.
                                  Put16(b, 28, 8);
                                  Put32(b, 46, 256);
                                  b.resize(60);
                              }}),
    [](const auto& tp) { return std::string(tp.param.name); });

// SwapObject reloads slot 4 from B.BMP and returns 1. The slot takes the new name and size, and a
// live count of seven shows that A's surface was released rather than kept beside the new one.
TEST_F(SpriteTest, SwapObjectReloadsASlotInPlace) {
    ASSERT_EQ(LoadPicture("IMAGE/A.BMP", Numbered(5, 5, 1)), 4);
    Picture other = Numbered(7, 3, 2);
    WritePicture("IMAGE/B.BMP", other);
    EXPECT_EQ(qeDraw::SwapObject("IMAGE/B.BMP", 4, 2), 1);
    EXPECT_STREQ(spriteObjects[4].name, "IMAGE/B.BMP");
    EXPECT_EQ(spriteObjects[4].width, 7);
    EXPECT_EQ(spriteObjects[4].height, 3);
    EXPECT_EQ(ReadSurface(spriteObjects[4].surface).px, other.px);
    EXPECT_EQ(headless::LiveSurfaceCount(), 2 + 4 + 1); // primary, back buffer, slots 0-4

    // Both failures return 0 with a SwapObject box. After the missing file, slot 4 keeps the name
    // NONE.BMP but loses its surface, as checked at the end.
    EXPECT_EQ(qeDraw::SwapObject("IMAGE/ABCDEFGHIJKLMNOPQRSTU.BMP", 4, 2), 0);
    EXPECT_EQ(qeDraw::SwapObject("IMAGE/NONE.BMP", 4, 2), 0);
    ASSERT_EQ(headless::MessageBoxes().size(), 2u);
    EXPECT_EQ(headless::MessageBoxes()[0],
              "エラー発生|qeDraw::SwapObject : ファイル名またはリソース名が長すぎます");
    EXPECT_EQ(headless::MessageBoxes()[1], "エラー発生|qeDraw::SwapObject : BMPファイルを読み込めません");
    // A slot number outside the table is refused, however good the picture.
    for (int slot : {-1, SpriteSlotCount}) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(qeDraw::SwapObject("IMAGE/B.BMP", slot, 2), 0);
        EXPECT_EQ(headless::MessageBoxes().back(),
                  "エラー発生|qeDraw::SwapObject : BMPファイルを読み込めません");
    }
    EXPECT_EQ(headless::MessageBoxes().size(), 4u);
    EXPECT_EQ(headless::LiveSurfaceCount(), 2 + 4); // slot 4's surface went with its failed reload
    EXPECT_EQ(spriteObjects[4].surface, nullptr);
    EXPECT_STREQ(spriteObjects[4].name, "IMAGE/NONE.BMP");
}

TEST_F(SpriteTest, LostSurfacesAreRestoredAndEveryPictureIsReadAgain) {
    ASSERT_EQ(LoadPicture("IMAGE/A.BMP", Numbered(6, 6, 1)), 4);
    ASSERT_EQ(LoadPicture("IMAGE/B.BMP", Numbered(4, 8, 2)), 5);
    ASSERT_EQ(LoadPicture("IMAGE/C.BMP", Numbered(5, 5, 3)), 6);
    plat::Surface* oldA = spriteObjects[4].surface;
    // The files change on disk: the reload must read them again.
    Picture newA = MakePicture(6, 6, [](int, int) { return 0x00AA0000u; });
    Picture newB = MakePicture(4, 8, [](int, int) { return 0x0000BB00u; });
    Picture newC = MakePicture(5, 5, [](int x, int) { return x == 0 ? 0u : 0x000000CCu; });
    WritePicture("IMAGE/A.BMP", newA);
    WritePicture("IMAGE/B.BMP", newB);
    WritePicture("IMAGE/C.BMP", newC);

    qeDraw::ClearBackBuffer();
    // Every surface is marked lost at once, the primary and the back buffer included.
    headless::MarkAllSurfacesLost();
    // The blit that meets the loss restores everything and is not repeated.
    qeDraw::DrawObject(10, 10, 4, 0, 0, 6, 6);
    EXPECT_FALSE(plat::IsSurfaceLost(qeDraw::BackBufferSurface()));
    EXPECT_FALSE(plat::IsSurfaceLost(headless::PrimarySurface()));
    for (int i = 0; i < 7; ++i)
        EXPECT_FALSE(plat::IsSurfaceLost(spriteObjects[i].surface)) << i;
    // The back buffer was cleared and the blit that met the loss is not retried, so pixel (10, 10)
    // is still black.
    EXPECT_EQ(BackPixel(10, 10), 0u);

    EXPECT_NE(spriteObjects[4].surface, nullptr);
    EXPECT_EQ(ReadSurface(spriteObjects[4].surface).px, newA.px);
    EXPECT_EQ(ReadSurface(spriteObjects[5].surface).px, newB.px);
    EXPECT_EQ(ReadSurface(spriteObjects[6].surface).px, newC.px);
    for (int i = 4; i < 7; ++i) {
        EXPECT_EQ(spriteObjects[i].colorKey, 0);
        EXPECT_EQ(plat::ColorKey(spriteObjects[i].surface), 0u);
        EXPECT_EQ(spriteObjects[i].memoryKind, 2);
        EXPECT_FALSE(plat::SurfaceInSystemMemory(spriteObjects[i].surface)); // reloaded with kind 2
    }
    (void)oldA;
    EXPECT_TRUE(headless::MessageBoxes().empty());
    // Primary, back buffer, four internal and three picture surfaces: the reload released the lost
    // surfaces instead of keeping them beside the new ones.
    EXPECT_EQ(headless::LiveSurfaceCount(), 2 + 4 + 3);

    // The frame's later blits draw normally, keyed black included.
    qeDraw::DrawObject(10, 10, 4, 0, 0, 6, 6);
    qeDraw::DrawObject(30, 30, 6, 0, 0, 5, 5);
    EXPECT_EQ(BackPixel(10, 10), 0x00AA0000u);
    // Column 0 of C is black, the colour key, so (30, 30) stays as cleared, while (31, 30) shows
    // C's colour.
    EXPECT_EQ(BackPixel(30, 30), 0u);
    EXPECT_EQ(BackPixel(31, 30), 0x000000CCu);
}

// Only slot 4's surface is lost, so the blit through it restores that slot alone, and slot 5 keeps
// the very same surface pointer.
TEST_F(SpriteTest, OneLostSpriteIsReadAgainAlone) {
    ASSERT_EQ(LoadPicture("IMAGE/A.BMP", Numbered(6, 6, 1)), 4);
    ASSERT_EQ(LoadPicture("IMAGE/B.BMP", Numbered(6, 6, 2)), 5);
    plat::Surface* b = spriteObjects[5].surface;
    headless::MarkSurfaceLost(spriteObjects[4].surface);
    qeDraw::DrawObject(0, 0, 4, 0, 0, 6, 6);
    EXPECT_FALSE(plat::IsSurfaceLost(spriteObjects[4].surface));
    EXPECT_EQ(spriteObjects[5].surface, b); // not lost: untouched
}

// With A.BMP deleted, the restore started by the slot 5 blit cannot reload slot 4 and reports it
// as a SwapObject failure. Slot 4 is left without a surface while B reloads normally.
TEST_F(SpriteTest, ReloadThatFailsLeavesTheSlotWithoutSurface) {
    ASSERT_EQ(LoadPicture("IMAGE/A.BMP", Numbered(6, 6, 1)), 4);
    ASSERT_EQ(LoadPicture("IMAGE/B.BMP", Numbered(6, 6, 2)), 5);
    std::filesystem::remove(dir.File("IMAGE/A.BMP"));
    headless::MarkAllSurfacesLost();
    qeDraw::DrawObject(0, 0, 5, 0, 0, 6, 6);
    ASSERT_EQ(headless::MessageBoxes().size(), 1u);
    EXPECT_EQ(headless::MessageBoxes()[0], "エラー発生|qeDraw::SwapObject : BMPファイルを読み込めません");
    EXPECT_EQ(spriteObjects[4].surface, nullptr);
    EXPECT_NE(spriteObjects[5].surface, nullptr);
    // Its blits fail quietly, and later restore passes skip it.
    qeDraw::DrawObject(0, 0, 4, 0, 0, 6, 6);
    headless::MarkAllSurfacesLost();
    qeDraw::DrawObject(0, 0, 5, 0, 0, 6, 6);
    // Still one box: neither the quiet failed blit nor the second restore pass reports slot 4
    // again.
    EXPECT_EQ(headless::MessageBoxes().size(), 1u);
}

// GrabScreenRect into slot 1 meets the loss and restores every surface, as a blit does.
TEST_F(SpriteTest, LostSurfaceMetByGrabOrPresentRestoresToo) {
    ASSERT_EQ(LoadPicture("IMAGE/A.BMP", Numbered(6, 6, 1)), 4);
    headless::MarkAllSurfacesLost();
    qeDraw::GrabScreenRect(1, 0, 0, ScreenW, ScreenH);
    EXPECT_FALSE(plat::IsSurfaceLost(spriteObjects[4].surface));
    EXPECT_FALSE(plat::IsSurfaceLost(spriteObjects[1].surface));

    headless::MarkAllSurfacesLost();
    const int presents = headless::Display().presents;
    // Presenting with lost surfaces restores them, counts one lost present and skips the copy;
    // only the next present copies the frame.
    qeDraw::PresentFrame();
    EXPECT_EQ(headless::Display().presents, presents); // the frame is not copied again
    EXPECT_EQ(headless::Display().lostPresents, 1);
    EXPECT_FALSE(plat::IsSurfaceLost(spriteObjects[4].surface));
    qeDraw::PresentFrame();
    EXPECT_EQ(headless::Display().presents, presents + 1);
}

TEST_F(SpriteTest, ClearOfALostBackBufferIsIgnored) {
    // Blits, grabs and presents restore lost surfaces, but a clear does not, so the back buffer
    // stays lost.
    headless::MarkSurfaceLost(qeDraw::BackBufferSurface());
    qeDraw::ClearBackBuffer(); // no restore here
    EXPECT_TRUE(plat::IsSurfaceLost(qeDraw::BackBufferSurface()));
}

TEST_F(SpriteTest, ColorMatchGivesThePixelValueAndLeavesThePictureAlone) {
    int slot = LoadPicture("IMAGE/A.BMP", Numbered(4, 4, 1));
    plat::Surface* s = spriteObjects[slot].surface;
    // The corner pixel is kept to show that ColorMatch leaves the picture as it found it.
    const uint32_t corner = PixelAt(s, 0, 0);
    // Worked example: 0x00336699 has red 0x99, green 0x66 and blue 0x33, which XRGB orders as
    // 0x996633.
    EXPECT_EQ(qeDraw::ColorMatch(s, 0x00336699), 0x00996633); // COLORREF 0xBBGGRR to XRGB
    EXPECT_EQ(qeDraw::ColorMatch(s, 0), 0);
    EXPECT_EQ(PixelAt(s, 0, 0), corner);
    headless::MarkSurfaceLost(s);
    // On a lost surface ColorMatch returns -1 instead of a pixel value.
    EXPECT_EQ(qeDraw::ColorMatch(s, 0), -1);
}

TEST_F(SpriteTest, CopyBitmapToSurfaceStretchesTheRectangleOverTheSurface) {
    WritePicture("IMAGE/A.BMP", Numbered(8, 8));
    plat::Bitmap* bitmap = plat::LoadBitmapFile(dir.File("IMAGE/A.BMP").c_str());
    ASSERT_NE(bitmap, nullptr);
    plat::Surface* s = plat::CreateSurface(4, 4, true);
    ASSERT_NE(s, nullptr);
    // Made right after s, this surface's pixels lie behind s's: a copy must leave them alone.
    plat::Surface* behind = plat::CreateSurface(4, 4, true);
    ASSERT_NE(behind, nullptr);
    FillSurface(behind, 0x00123456);
    const Picture source = Numbered(8, 8);
    const auto at = [&](int x, int y) { return source.px[size_t(y) * 8 + size_t(x)]; };

    // Width and height 0: the whole bitmap, halved onto the 4 x 4 surface.
    EXPECT_EQ(qeDraw::CopyBitmapToSurface(s, bitmap, 0, 0, 0, 0), 0);
    // Halving maps surface pixel (1, 3) to bitmap pixel (2, 6).
    EXPECT_EQ(PixelAt(s, 1, 3), at(2, 6));
    // A 2 x 2 rectangle from (5, 1), doubled.
    EXPECT_EQ(qeDraw::CopyBitmapToSurface(s, bitmap, 5, 1, 2, 2), 0);
    // Doubling maps surface (x, y) to bitmap (5 + x / 2, 1 + y / 2), so (3, 1) reads (6, 1) and
    // (2, 3) reads (6, 2).
    EXPECT_EQ(PixelAt(s, 0, 0), at(5, 1));
    EXPECT_EQ(PixelAt(s, 3, 1), at(6, 1));
    EXPECT_EQ(PixelAt(s, 2, 3), at(6, 2));
    // behind keeps its fill, so neither copy wrote past the pixels of s.
    EXPECT_EQ(ReadSurface(behind).px, std::vector<uint32_t>(16, 0x00123456));

    constexpr int Failed = int(0x80004005u); // E_FAIL
    // A null surface or a null bitmap returns E_FAIL instead of copying.
    EXPECT_EQ(qeDraw::CopyBitmapToSurface(nullptr, bitmap, 0, 0, 0, 0), Failed);
    EXPECT_EQ(qeDraw::CopyBitmapToSurface(s, nullptr, 0, 0, 0, 0), Failed);
    plat::ReleaseSurface(behind);
    plat::ReleaseSurface(s);
    plat::DeleteBitmap(bitmap);
}
