// Text runs on the back buffer: the credit line style, fonts per run, no clipping to the field.
#include "platform/text.h"
#include "support/draw_fixtures.h"

#include <algorithm>
#include <cstring>

using namespace drawtest;

namespace {

class TextTest : public DisplayTest {
  protected:
    // Counts the pixels of a colour inside a rectangle of the back buffer.
    static int Count(int left, int top, int right, int bottom, const std::function<bool(uint32_t)>& is) {
        const Picture p = ReadSurface(qeDraw::BackBufferSurface());
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                n += is(p.At(x, y)) ? 1 : 0;
        return n;
    }
};

constexpr uint32_t DarkBlue = 0x00000080; // XRGB of red 0, green 0, blue 128

bool Whitish(uint32_t p) {
    return ((p >> 16) & 0xFF) > 0xC0 && ((p >> 8) & 0xFF) > 0xC0 && (p & 0xFF) > 0xC0;
}

// A text run drawn opaque onto a fresh black surface with a font of the given face and height;
// empty when no such font can be had.
Picture DrawnWith(const char* face, int height, const char* text) {
    plat::FontDesc desc{};
    std::strncpy(desc.faceName, face, sizeof desc.faceName - 1);
    desc.height = height;
    desc.weight = 400;
    plat::Font* font = plat::CreateFont(desc);
    if (!font)
        return {};
    plat::Surface* s = plat::CreateSurface(160, 40, true);
    const bool drawn = plat::DrawText(s, font, 0, 0, text, 0x00FFFFFF, 0x00FF0000, true);
    plat::DeleteFont(font);
    Picture p = drawn ? ReadSurface(s) : Picture{};
    plat::ReleaseSurface(s);
    return p;
}

// How far the run's opaque box reaches to the right.
int RunWidth(const Picture& p) {
    int width = 0;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x)
            if (p.At(x, y) != 0)
                width = std::max(width, x + 1);
    return width;
}

} // namespace

TEST_F(TextTest, CreditLineIsWhiteGothicOnOpaqueDarkBlue) {
    qeDraw::ClearBackBuffer();
    qeDraw::DrawTextLine(FieldX0 + 60, 180, "STAFF スタッフ 制作");
    ASSERT_EQ(headless::TextRuns().size(), 1u);
    const headless::TextRun& run = headless::TextRuns()[0];
    EXPECT_EQ(run.face, "標準ゴシック");
    EXPECT_EQ(run.height, 12);
    EXPECT_EQ(run.weight, 400);
    EXPECT_FALSE(run.italic);
    EXPECT_FALSE(run.underline);
    EXPECT_EQ(run.x, FieldX0 + 60);
    EXPECT_EQ(run.y, 180);
    EXPECT_EQ(run.text, "STAFF スタッフ 制作");
    EXPECT_EQ(run.textRGB, 0x00FFFFFFu);
    EXPECT_EQ(run.backRGB, 0x00800000u); // COLORREF: blue 128
    EXPECT_TRUE(run.opaque);
    ASSERT_TRUE(run.drawn) << "no Japanese font found through fontconfig";

    // The box behind the characters is dark blue, the characters white; nothing above the line.
    const int x = FieldX0 + 60;
    EXPECT_EQ(BackPixel(x, 180), DarkBlue);
    EXPECT_GT(Count(x, 180, x + 150, 192, [](uint32_t p) { return p == DarkBlue; }), 400);
    EXPECT_GT(Count(x, 180, x + 150, 192, Whitish), 40);
    EXPECT_EQ(Count(0, 0, ScreenW, 180, [](uint32_t p) { return p != 0; }), 0);
    EXPECT_EQ(Count(0, 200, ScreenW, ScreenH, [](uint32_t p) { return p != 0; }), 0);
    // No pixel's top byte is set: the back buffer stays XRGB.
    EXPECT_EQ(Count(0, 0, ScreenW, ScreenH, [](uint32_t p) { return (p >> 24) != 0; }), 0);
}

// The credit line is in the regular weight: the same run in bold covers more pixels.
TEST_F(TextTest, RegularAndBoldRunsDiffer) {
    qeDraw::ClearBackBuffer();
    const char* text = "STAFF スタッフ 制作";
    qeDraw::DrawTextLine(0, 0, text);
    qeDraw::BeginText(1, 12, 0, 1, 0, 0);
    qeDraw::SetTextColors(0x00FFFFFF, 0x00800000, 0);
    qeDraw::PutText(0, 40, text);
    qeDraw::EndText();
    ASSERT_EQ(headless::TextRuns().size(), 2u);
    ASSERT_TRUE(headless::TextRuns()[0].drawn && headless::TextRuns()[1].drawn);
    const int regular = Count(0, 0, 200, 20, Whitish);
    const int bold = Count(0, 40, 200, 60, Whitish);
    EXPECT_GT(regular, 40);
    EXPECT_GT(bold, regular + regular / 10);
}

TEST_F(TextTest, TextIsNotClippedToTheField) {
    qeDraw::SetFieldRect(200, 100, 300, 200);
    qeDraw::ClearBackBuffer();
    qeDraw::DrawTextLine(10, 20, "ABC");
    EXPECT_EQ(BackPixel(10, 20), DarkBlue);
    EXPECT_GT(Count(10, 20, 40, 32, Whitish), 5);
    // A sprite drawn at the same place is clipped away.
    const int sprite = LoadPicture("IMAGE/A.BMP", Numbered(8, 8));
    qeDraw::DrawObject(10, 40, sprite, 0, 0, 8, 8);
    EXPECT_EQ(BackPixel(10, 40), 0u);
}

TEST_F(TextTest, TextAtTheScreenEdgeIsCutByTheSurfaceOnly) {
    qeDraw::ClearBackBuffer();
    qeDraw::DrawTextLine(ScreenW - 5, ScreenH - 6, "WWWWWW");
    qeDraw::DrawTextLine(-20, -5, "WWWWWW");
    EXPECT_EQ(BackPixel(ScreenW - 5, ScreenH - 6), DarkBlue);
    // The line that starts above and left of the screen shows its lower right part.
    EXPECT_GT(Count(0, 0, 40, 7, [](uint32_t p) { return p == DarkBlue; }), 20);
    EXPECT_GT(Count(0, 0, 40, 7, Whitish), 5);
}

TEST_F(TextTest, EveryRunHasItsOwnFont) {
    qeDraw::DrawTextLine(0, 0, "one");
    qeDraw::DrawTextLine(0, 20, "two");
    ASSERT_EQ(headless::TextRuns().size(), 2u);
    EXPECT_NE(headless::TextRuns()[0].fontId, headless::TextRuns()[1].fontId);
    EXPECT_EQ(headless::LiveFontCount(), 0);
}

TEST_F(TextTest, BeginTextFillsTheFontBlock) {
    constexpr uint32_t Grey = 0x00406080;
    FillSurface(qeDraw::BackBufferSurface(), Grey);
    qeDraw::BeginText(0, 24, 0, 1, 1, 1);
    qeDraw::SetTextColors(0x000000FF, 0x00FF0000, 1); // red on blue (COLORREF), transparent
    EXPECT_EQ(qeDraw::PutText(5, 5, "明朝"), 1);
    EXPECT_EQ(headless::LiveFontCount(), 1);
    qeDraw::EndText();
    EXPECT_EQ(headless::LiveFontCount(), 0);
    ASSERT_EQ(headless::TextRuns().size(), 1u);
    const headless::TextRun& run = headless::TextRuns()[0];
    EXPECT_EQ(run.face, "標準明朝");
    EXPECT_EQ(run.height, 24);
    EXPECT_EQ(run.weight, 700);
    EXPECT_TRUE(run.italic);
    EXPECT_TRUE(run.underline);
    EXPECT_FALSE(run.opaque);
    EXPECT_TRUE(run.drawn);
    // Transparent: red characters on the grey that was there, and no blue box behind them.
    EXPECT_EQ(BackPixel(5, 5), Grey);
    EXPECT_GT(Count(5, 5, 60, 35, [](uint32_t p) { return p == 0x00FF0000; }), 20);
    EXPECT_EQ(Count(0, 0, ScreenW, ScreenH, [](uint32_t p) { return p == 0x000000FF; }), 0);

    // Another face value keeps the previous face name; bold 2 is the default weight.
    qeDraw::BeginText(5, 12, 0, 2, 0, 0);
    qeDraw::PutText(0, 100, "x");
    qeDraw::EndText();
    ASSERT_EQ(headless::TextRuns().size(), 2u);
    EXPECT_EQ(headless::TextRuns()[1].face, "標準明朝");
    EXPECT_EQ(headless::TextRuns()[1].weight, 0);
    // A run of one character is drawn like any other.
    EXPECT_GT(Count(0, 100, 20, 115, [](uint32_t p) { return p != Grey; }), 3);
}

// Each face name gets its own font file, whichever faces were asked for before: the fixed-width
// and the proportional Gothic of the same family tell apart by their letter widths.
TEST_F(TextTest, EveryFaceNameGetsItsOwnFont) {
    struct Case {
        const char* face;
        bool fixedWidth;
    };
    for (const Case& c : {Case{"IPAGothic", true}, Case{"IPAPGothic", false}}) {
        SCOPED_TRACE(c.face);
        const int narrow = RunWidth(DrawnWith(c.face, 16, "iiii"));
        const int wide = RunWidth(DrawnWith(c.face, 16, "WWWW"));
        ASSERT_GT(narrow, 0) << "no such font through fontconfig";
        if (c.fixedWidth)
            EXPECT_EQ(narrow, wide);
        else
            EXPECT_LT(narrow + 8, wide);
    }
}

// A font height of 0 is the default: 12 pixels of character height, as a height of -12 gives.
TEST_F(TextTest, HeightZeroDrawsLikeTwelvePixelCharacters) {
    const Picture byDefault = DrawnWith("標準ゴシック", 0, "Ag 明朝");
    const Picture twelve = DrawnWith("標準ゴシック", -12, "Ag 明朝");
    ASSERT_GT(RunWidth(twelve), 20) << "no Japanese font found through fontconfig";
    EXPECT_EQ(byDefault.px, twelve.px);
    EXPECT_NE(DrawnWith("標準ゴシック", -14, "Ag 明朝").px, twelve.px); // the height is seen
}

TEST_F(TextTest, NothingIsDrawnOnALostBackBufferOrWithoutTheFontBlock) {
    headless::MarkSurfaceLost(qeDraw::BackBufferSurface());
    qeDraw::BeginText(1, 12, 0, 0, 0, 0);
    EXPECT_EQ(qeDraw::PutText(0, 0, "lost"), 0);
    qeDraw::EndText();
    // Lost while the run is open: the text is not drawn, and PutText says so.
    plat::RestoreSurface(qeDraw::BackBufferSurface());
    qeDraw::BeginText(1, 12, 0, 0, 0, 0);
    EXPECT_EQ(qeDraw::PutText(0, 0, "kept"), 1);
    headless::MarkSurfaceLost(qeDraw::BackBufferSurface());
    EXPECT_EQ(qeDraw::PutText(0, 20, "lost"), 0);
    qeDraw::EndText();

    plat::RestoreSurface(qeDraw::BackBufferSurface());
    qeDraw::ClearBackBuffer();
    qeDraw::FreeFontBlock();
    qeDraw::DrawTextLine(0, 0, "no block");
    EXPECT_EQ(BackPixel(0, 0), 0u);
    qeDraw::InitFonts();
    qeDraw::DrawTextLine(0, 0, "block");
    EXPECT_EQ(BackPixel(0, 0), DarkBlue);
}
