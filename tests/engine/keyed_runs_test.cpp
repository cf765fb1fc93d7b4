// The keyed blit draws through each keyed surface's opaque runs. It must draw exactly what the
// plain keyed copy draws (every source pixel but the key replaces the target pixel), for every
// source rectangle and place, and keep doing so after the source's pixels are written in any way.
#include "platform/common/surface_internal.h"
#include "platform/headless.h"
#include "platform/headless_display.h"
#include "platform/surface.h"
#include "platform/text.h"
#include "support/draw_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using drawtest::Picture;

// Pictures with different run shapes; `key` is the surface's colour key.
struct Sheet {
    const char* name;
    int w, h;
    uint32_t key;
    uint32_t (*pixel)(int x, int y, int w);
};

uint32_t Numbered(int x, int y, int w) {
    return 0x400000u + uint32_t(y * w + x);
}
uint32_t Hash(int x, int y) {
    uint32_t s = uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u;
    s ^= s >> 13;
    return s * 0x5bd1e995u;
}

const Sheet sheets[] = {
    {"solid", 24, 10, 0, [](int x, int y, int w) { return Numbered(x, y, w); }},
    {"all key", 20, 8, 0, [](int, int, int) { return 0u; }},
    {"checker", 33, 9, 0, [](int x, int y, int w) { return (x + y) % 2 ? 0u : Numbered(x, y, w); }},
    // Even rows opaque across (a run longer than 64), odd rows with holes of every length.
    {"holes", 90, 12, 0,
     [](int x, int y, int w) { return y % 2 == 0 || Hash(x, y) % 3 != 0 ? Numbered(x, y, w) : 0u; }},
    {"edges", 17, 7, 0,
     [](int x, int y, int w) {
         return x == 0 || x == w - 1 || (x >= 5 && x < 9 + y % 3) ? Numbered(x, y, w) : 0u;
     }},
    {"disc", 40, 40, 0,
     [](int x, int y, int w) {
         const int dx = x - 20, dy = y - 20;
         return dx * dx + dy * dy < 19 * 19 && (dx * dx + dy * dy) % 7 != 0 ? Numbered(x, y, w) : 0u;
     }},
    // Runs of every length from 1 to 40 at the start of a row and after a gap, so every way a run
    // ends (pixel by pixel, whole moves, a last move overlapping the one before) is drawn.
    {"every run length", 84, 40, 0,
     [](int x, int y, int w) { return x <= y || (x >= 43 && x < 83 - y) ? Numbered(x, y, w) : 0u; }},
    // Long runs (64 to 87 pixels) starting at each of eight columns, so their moves meet the
    // target at every alignment.
    {"long runs", 100, 24, 0,
     [](int x, int y, int w) { return x >= y % 8 && x < y % 8 + 64 + y ? Numbered(x, y, w) : 0u; }},
    // Black drawn, magenta left out.
    {"magenta key", 25, 6, 0xFF00FF,
     [](int x, int y, int w) { return x % 4 == 1         ? 0xFF00FFu
                                      : (x + y) % 5 == 0 ? 0u
                                                         : Numbered(x, y, w); }},
    // One pixel wider than a run's 16-bit start and length can say (an opaque row is one run of
    // 65,536 pixels), with holes in its second row: drawn by the plain keyed copy.
    {"wider than a run can say", 65536, 2, 0,
     [](int x, int y, int w) { return y == 0 || Hash(x, y) % 3 != 0 ? Numbered(x, y, w) : 0u; }},
};

struct Rect {
    int left, top, right, bottom;
};

constexpr int TargetW = 120, TargetH = 60;

// Source rectangles as fractions of the sheet: whole, a cell, cuts inside runs, one column, empty.
// Each is cut to the sheet's rows and to a width that fits the target at every place drawn to,
// keeping its right end (so that a sheet wider than the target is drawn from its last columns).
std::vector<Rect> RectsOf(int w, int h) {
    std::vector<Rect> rects = {
        {0, 0, w, h},     {w / 3, 1, 2 * w / 3 + 1, h - 1}, {1, 0, w - 1, h}, {0, h / 2, w / 2 + 3, h},
        {w - 1, 0, w, h}, {w / 2, 0, w / 2 + 1, 1},         {2, 0, 2, h},     {3, 2, w - 5, 3}};
    for (Rect& r : rects) {
        r.bottom = std::min(r.bottom, h);
        r.top = std::min(r.top, r.bottom);
        r.left = std::max(r.left, r.right - (TargetW - 8));
    }
    return rects;
}

// The target's own pixels, all different from the sheets' and from the keys.
uint32_t Backdrop(int x, int y) {
    return 0x800000u + uint32_t(y * TargetW + x);
}

Picture SheetPicture(const Sheet& s) {
    Picture p{s.w, s.h, std::vector<uint32_t>(size_t(s.w) * size_t(s.h))};
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x)
            p.px[size_t(y) * size_t(s.w) + size_t(x)] = s.pixel(x, y, s.w);
    return p;
}

// The plain keyed copy, pixel by pixel, onto the target's backdrop.
Picture Expected(const Picture& src, uint32_t key, const Rect& r, int x, int y) {
    Picture out{TargetW, TargetH, std::vector<uint32_t>(size_t(TargetW) * size_t(TargetH))};
    for (int ty = 0; ty < TargetH; ++ty)
        for (int tx = 0; tx < TargetW; ++tx)
            out.px[size_t(ty) * TargetW + size_t(tx)] = Backdrop(tx, ty);
    for (int sy = r.top; sy < r.bottom; ++sy)
        for (int sx = r.left; sx < r.right; ++sx)
            if (src.At(sx, sy) != key)
                out.px[size_t(y + sy - r.top) * TargetW + size_t(x + sx - r.left)] = src.At(sx, sy);
    return out;
}

// The source's pixels as they stand, read without locking it (a lock would remake its runs).
Picture ReadUnlocked(plat::Surface* s) {
    const int w = plat::SurfaceWidth(s), h = plat::SurfaceHeight(s);
    Picture p{w, h, std::vector<uint32_t>(size_t(w) * size_t(h))};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t rgb = 0;
            EXPECT_TRUE(plat::GetPixelRGB(s, x, y, &rgb));
            p.px[size_t(y) * size_t(w) + size_t(x)] = plat::PixelFromRGB(rgb);
        }
    return p;
}

class KeyedRunsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        headless::Reset();
        target = plat::CreateSurface(TargetW, TargetH, true);
        ASSERT_NE(target, nullptr);
    }
    void TearDown() override {
        if (!plat::detail::SetWideRunMoves(true)) // back to what the processor has
            plat::detail::SetWideRunMoves(false);
        headless::Reset();
    }

    plat::Surface* MakeSheet(const Sheet& s) {
        plat::Surface* src = plat::CreateSurface(s.w, s.h, true);
        drawtest::PaintSurface(src, SheetPicture(s));
        plat::SetColorKey(src, s.key);
        return src;
    }

    void ResetTarget() {
        Picture back{TargetW, TargetH, std::vector<uint32_t>(size_t(TargetW) * size_t(TargetH))};
        for (int y = 0; y < TargetH; ++y)
            for (int x = 0; x < TargetW; ++x)
                back.px[size_t(y) * TargetW + size_t(x)] = Backdrop(x, y);
        drawtest::PaintSurface(target, back);
    }

    // Blits r of src to (x, y) and compares the whole target with the plain keyed copy of `model`.
    ::testing::AssertionResult DrawsLikeThePlainCopy(plat::Surface* src, const Picture& model, const Rect& r,
                                                     int x, int y) {
        ResetTarget();
        if (plat::BltFast(target, x, y, src, r.left, r.top, r.right, r.bottom, true) != plat::SurfaceOk)
            return ::testing::AssertionFailure()
                   << "the blit of (" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom
                   << ") at (" << x << ", " << y << ") was refused";
        const Picture drawn = drawtest::ReadSurface(target);
        const Picture want = Expected(model, plat::ColorKey(src), r, x, y);
        for (int ty = 0; ty < TargetH; ++ty)
            for (int tx = 0; tx < TargetW; ++tx)
                if (drawn.At(tx, ty) != want.At(tx, ty))
                    return ::testing::AssertionFailure()
                           << "rect (" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom
                           << ") at (" << x << ", " << y << "): target pixel (" << tx << ", " << ty << ") is "
                           << std::hex << drawn.At(tx, ty) << ", the plain keyed copy gives "
                           << want.At(tx, ty);
        return ::testing::AssertionSuccess();
    }

    plat::Surface* target = nullptr;
};

TEST_F(KeyedRunsTest, EveryRectangleAtEveryPlaceDrawsLikeThePlainKeyedCopy) {
    for (const bool wide : {false, true}) {
        if (!plat::detail::SetWideRunMoves(wide))
            continue; // this processor has only one way
        SCOPED_TRACE(wide ? "32-byte moves" : "16-byte moves");
        for (const Sheet& s : sheets) {
            SCOPED_TRACE(s.name);
            plat::Surface* src = MakeSheet(s);
            const Picture model = SheetPicture(s);
            for (const Rect& r : RectsOf(s.w, s.h)) {
                const int w = r.right - r.left, h = r.bottom - r.top;
                const int places[][2] = {
                    {0, 0}, {7, 3}, {TargetW - w, TargetH - h}, {TargetW / 2 - w / 2, 1}};
                for (const auto& at : places)
                    EXPECT_TRUE(DrawsLikeThePlainCopy(src, model, r, at[0], at[1]));
            }
            plat::ReleaseSurface(src);
        }
    }
}

// Ways of writing a sheet's pixels after its runs were made.
struct Writer {
    const char* name;
    std::function<void(plat::Surface* src, plat::Surface* other)> write;
};

std::vector<uint8_t> BmpOf(const Picture& p) {
    return drawtest::EncodeBmp(p, 32);
}

const Writer writers[] = {
    {"a fill of key over opaque pixels",
     [](plat::Surface* s, plat::Surface*) { plat::FillRect(s, 2, 1, 40, 4, 0); }},
    {"a fill of colour over key pixels",
     [](plat::Surface* s, plat::Surface*) { plat::FillRect(s, 0, 5, 90, 8, 0x123456); }},
    {"single pixels",
     [](plat::Surface* s, plat::Surface*) {
         plat::SetPixelRGB(s, 1, 1, 0);
         plat::SetPixelRGB(s, 4, 3, 0x00AA55);
         plat::SetPixelRGB(s, 89, 11, 0x0000FF);
     }},
    {"a lock and a write",
     [](plat::Surface* s, plat::Surface*) {
         uint32_t* px = nullptr;
         int pitch = 0;
         ASSERT_EQ(plat::LockSurface(s, &px, &pitch), plat::SurfaceOk);
         for (int x = 0; x < 90; x += 3)
             px[size_t(3) * size_t(pitch / 4) + size_t(x)] = x % 2 ? 0 : 0x777777;
         plat::UnlockSurface(s);
     }},
    {"an opaque blit onto it",
     [](plat::Surface* s, plat::Surface* other) { plat::BltFast(s, 10, 2, other, 0, 0, 30, 6, false); }},
    {"a keyed blit onto it",
     [](plat::Surface* s, plat::Surface* other) { plat::BltFast(s, 50, 4, other, 0, 0, 30, 6, true); }},
    {"a new picture copied in",
     [](plat::Surface* s, plat::Surface*) {
         const Picture p = drawtest::MakePicture(90, 12, [](int x, int y) {
             return (x / 5 + y) % 3 == 0 ? 0u : 0x300000u + uint32_t(x * 16 + y);
         });
         const std::vector<uint8_t> bmp = BmpOf(p);
         plat::Bitmap* b = plat::LoadBitmapMemory(bmp.data(), bmp.size());
         ASSERT_NE(b, nullptr);
         plat::CopyBitmapToSurface(s, b, 0, 0, 0, 0);
         plat::DeleteBitmap(b);
     }},
    {"a changed key",
     [](plat::Surface* s, plat::Surface*) {
         uint32_t rgb = 0;
         ASSERT_TRUE(plat::GetPixelRGB(s, 0, 0, &rgb));
         plat::SetColorKey(s, plat::PixelFromRGB(rgb));
     }},
    {"lost and restored",
     [](plat::Surface* s, plat::Surface*) {
         headless::MarkSurfaceLost(s);
         plat::RestoreSurface(s);
         plat::SetPixelRGB(s, 3, 3, 0x010203);
     }},
    {"text drawn on it",
     [](plat::Surface* s, plat::Surface*) {
         plat::FontDesc desc{};
         std::strcpy(desc.faceName, "DejaVu Sans");
         desc.height = 12;
         plat::Font* font = plat::CreateFont(desc);
         if (!font)
             GTEST_SKIP() << "no font";
         plat::DrawText(s, font, 2, 0, "WWW", 0xFFFFFF, 0, true);
         plat::DeleteFont(font);
     }},
};

TEST_F(KeyedRunsTest, ASheetWrittenAfterItsRunsWereMadeDrawsItsNewPixels) {
    const Sheet& s = sheets[3]; // holes
    for (const Writer& w : writers) {
        SCOPED_TRACE(w.name);
        headless::Reset();
        target = plat::CreateSurface(TargetW, TargetH, true);
        plat::Surface* src = MakeSheet(s);
        plat::Surface* other = MakeSheet(sheets[2]); // checker
        ASSERT_TRUE(DrawsLikeThePlainCopy(src, SheetPicture(s), {0, 0, s.w, s.h}, 3, 3));
        w.write(src, other);
        if (HasFatalFailure() || IsSkipped())
            return;
        const Picture model = ReadUnlocked(src);
        ASSERT_TRUE(model.px != SheetPicture(s).px || plat::ColorKey(src) != s.key)
            << "the writer changed nothing";
        for (const Rect& r : RectsOf(s.w, s.h))
            EXPECT_TRUE(DrawsLikeThePlainCopy(src, model, r, 11, 20));
    }
}

// While a sheet is locked its holder may be writing it: blits read its pixels as they stand.
TEST_F(KeyedRunsTest, ALockedSheetDrawsThePixelsWrittenDuringTheLock) {
    const Sheet& s = sheets[3];
    plat::Surface* src = MakeSheet(s);
    uint32_t* px = nullptr;
    int pitch = 0;
    ASSERT_EQ(plat::LockSurface(src, &px, &pitch), plat::SurfaceOk);
    px[1] = 0;                                  // an opaque pixel of row 0 becomes key
    px[size_t(pitch / 4) + 2] = 0x00ABCDEF;     // and a pixel of row 1 changes colour
    px[size_t(5) * size_t(pitch / 4) + 88] = 0; // a hole at the end of a row
    const Picture model = ReadUnlocked(src);
    for (const Rect& r : RectsOf(s.w, s.h))
        EXPECT_TRUE(DrawsLikeThePlainCopy(src, model, r, 5, 9));
    plat::UnlockSurface(src);
    for (const Rect& r : RectsOf(s.w, s.h))
        EXPECT_TRUE(DrawsLikeThePlainCopy(src, model, r, 5, 9));
}

} // namespace
