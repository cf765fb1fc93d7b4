// Text and fonts: text runs on the back buffer with a font made from one shared
// LOGFONT-like block. Strings are UTF-8 here (the original's were Shift-JIS).
#include "platform/text.h"
#include "engine/draw_internal.h"
#include "platform/surface.h"

#include <cstdio>
#include <cstring>

namespace qeDraw {

namespace {

using namespace detail;

// The fields of the original's 60-byte LOGFONT that a run sets; the rest stay zero.
struct LogFontBlock {
    int32_t height, width, escapement, orientation, weight;
    uint8_t italic, underline, strikeOut, charSet, outPrecision, clipPrecision, quality, pitchAndFamily;
    char faceName[32];
};
static_assert(sizeof(LogFontBlock) == 60);

constexpr const char* FaceNames[] = {"標準明朝", "標準ゴシック"};
constexpr uint8_t ShiftJisCharSet = 128;
constexpr int Transparent = 1, Opaque = 2;

LogFontBlock fontBlockMemory{};
LogFontBlock* logFontBlock = nullptr;

// The open run: the back buffer (the original's device context), its font and its colours.
plat::Surface* textSurface = nullptr;
plat::Font* runFont = nullptr;
uint32_t textColor = 0x00FFFFFF;
uint32_t backColor = 0;
int backMode = Opaque;

} // namespace

void InitFonts() {
    fontBlockMemory = LogFontBlock{};
    logFontBlock = &fontBlockMemory;
}

void FreeFontBlock() {
    logFontBlock = nullptr;
}

void BeginText(int face, int height, int angle, int bold, int italic, int underline) {
    if (runFont)
        EndText();
    if (!logFontBlock)
        return; // no block: no font can be made, and the run draws nothing
    LogFontBlock& f = *logFontBlock;
    if (face == 0 || face == 1)
        std::snprintf(f.faceName, sizeof f.faceName, "%s", FaceNames[face]);
    f.height = height;
    f.width = 0;
    f.escapement = angle * 10;
    f.weight = bold == 1 ? 700 : bold == 0 ? 400 : 0;
    f.italic = uint8_t(italic);
    f.underline = uint8_t(underline);
    f.charSet = ShiftJisCharSet;

    plat::FontDesc desc{};
    std::memcpy(desc.faceName, f.faceName, sizeof desc.faceName);
    desc.faceName[sizeof desc.faceName - 1] = '\0';
    desc.height = f.height;
    desc.escapement = f.escapement;
    desc.weight = f.weight;
    desc.italic = f.italic != 0;
    desc.underline = f.underline != 0;
    runFont = plat::CreateFont(desc);
    // Like GetDC, the back buffer cannot be drawn on while it is lost.
    textSurface = plat::IsSurfaceLost(backBuffer) ? nullptr : backBuffer;
}

void SetTextColors(uint32_t textRGB, uint32_t backRGB, int transparent) {
    textColor = textRGB;
    backColor = backRGB;
    backMode = transparent ? Transparent : Opaque;
}

int PutText(int x, int y, const char* text) {
    if (!textSurface || !runFont || !text)
        return 0;
    return plat::DrawText(textSurface, runFont, x, y, text, textColor, backColor, backMode == Opaque) ? 1 : 0;
}

void EndText() {
    plat::DeleteFont(runFont);
    runFont = nullptr;
    textSurface = nullptr;
}

void DrawTextLine(int x, int y, const char* text) {
    BeginText(1, 12, 0, 0, 0, 0);
    SetTextColors(0x00FFFFFF, 0x00800000, 0); // white on dark blue (red 0, green 0, blue 128)
    PutText(x, y, text);
    EndText();
}

} // namespace qeDraw
