// Shared by the display tests of both layouts: BMP fixtures written into a temporary program
// directory, a fixture that opens the display, and pixel access to surfaces.
#pragma once
#include "engine/draw.h"
#include "engine/system.h"
#include "layouts/layout.h"
#include "platform/headless.h"
#include "platform/headless_display.h"
#include "platform/surface.h"
#include "support/engine_fixture.h"
#include "support/temp_dir.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace drawtest {

// A picture: row-major from the top, XRGB pixels.
struct Picture {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    uint32_t At(int x, int y) const { return px[size_t(y) * size_t(w) + size_t(x)]; }
};

inline Picture MakePicture(int w, int h, const std::function<uint32_t(int, int)>& f) {
    Picture p{w, h, std::vector<uint32_t>(size_t(w) * size_t(h))};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.px[size_t(y) * size_t(w) + size_t(x)] = f(x, y) & 0x00FFFFFF;
    return p;
}

// A picture whose every pixel is different and not black: tells where each pixel came from.
inline Picture Numbered(int w, int h, uint32_t tag = 1) {
    return MakePicture(w, h, [=](int x, int y) {
        return ((tag & 3) << 22) | (1 + uint32_t(y) * uint32_t(w) + uint32_t(x));
    });
}

inline void Put16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
inline void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// Encodes a picture as a Windows BMP (BITMAPINFOHEADER, uncompressed). Pictures of 1, 4 and 8
// bits a pixel get a palette of their distinct colours (there must be few enough); 16 bits is
// 5-5-5 (the picture should use colours that survive that).
inline std::vector<uint8_t> EncodeBmp(const Picture& p, int bpp, bool topDown = false) {
    std::vector<uint32_t> palette;
    std::map<uint32_t, int> index;
    if (bpp <= 8) {
        for (uint32_t c : p.px)
            if (!index.count(c)) {
                index[c] = int(palette.size());
                palette.push_back(c);
            }
    }
    const size_t rowBytes = ((size_t(p.w) * size_t(bpp) + 31) / 32) * 4;
    const size_t paletteBytes = palette.size() * 4;
    const size_t offset = 14 + 40 + paletteBytes;
    std::vector<uint8_t> b(offset + rowBytes * size_t(p.h), 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, uint32_t(b.size()));
    Put32(b, 10, uint32_t(offset));
    Put32(b, 14, 40);
    Put32(b, 18, uint32_t(p.w));
    Put32(b, 22, uint32_t(topDown ? -p.h : p.h));
    Put16(b, 26, 1);
    Put16(b, 28, uint32_t(bpp));
    Put32(b, 34, uint32_t(rowBytes * size_t(p.h)));
    Put32(b, 46, uint32_t(palette.size()));
    for (size_t i = 0; i < palette.size(); ++i)
        Put32(b, 54 + i * 4, palette[i]); // B, G, R, 0 is XRGB little-endian
    for (int y = 0; y < p.h; ++y) {
        const int fileRow = topDown ? y : p.h - 1 - y;
        uint8_t* row = b.data() + offset + size_t(fileRow) * rowBytes;
        for (int x = 0; x < p.w; ++x) {
            const uint32_t c = p.At(x, y);
            switch (bpp) {
            case 32:
                row[x * 4] = uint8_t(c);
                row[x * 4 + 1] = uint8_t(c >> 8);
                row[x * 4 + 2] = uint8_t(c >> 16);
                row[x * 4 + 3] = 0;
                break;
            case 24:
                row[x * 3] = uint8_t(c);
                row[x * 3 + 1] = uint8_t(c >> 8);
                row[x * 3 + 2] = uint8_t(c >> 16);
                break;
            case 16: {
                uint32_t v = ((c >> 19) & 0x1F) << 10 | ((c >> 11) & 0x1F) << 5 | ((c >> 3) & 0x1F);
                row[x * 2] = uint8_t(v);
                row[x * 2 + 1] = uint8_t(v >> 8);
                break;
            }
            default: {
                const int i = index[c];
                const int perByte = 8 / bpp;
                const int shift = 8 - bpp * (x % perByte + 1);
                row[x / perByte] = uint8_t(row[x / perByte] | (i << shift));
                break;
            }
            }
        }
    }
    return b;
}

inline void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    if (!bytes.empty())
        std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

using ::TempDir;

// Pixels of a surface.
inline uint32_t PixelAt(plat::Surface* s, int x, int y) {
    uint32_t* px = nullptr;
    int pitch = 0;
    if (plat::LockSurface(s, &px, &pitch) != plat::SurfaceOk)
        return 0xDEADBEEF;
    uint32_t v = px[size_t(y) * size_t(pitch / 4) + size_t(x)];
    plat::UnlockSurface(s);
    return v;
}

inline void FillSurface(plat::Surface* s, uint32_t pixel) {
    plat::FillRect(s, 0, 0, plat::SurfaceWidth(s), plat::SurfaceHeight(s), pixel);
}

inline void PaintSurface(plat::Surface* s, const Picture& p) {
    uint32_t* px = nullptr;
    int pitch = 0;
    ASSERT_EQ(plat::LockSurface(s, &px, &pitch), plat::SurfaceOk);
    for (int y = 0; y < p.h && y < plat::SurfaceHeight(s); ++y)
        for (int x = 0; x < p.w && x < plat::SurfaceWidth(s); ++x)
            px[size_t(y) * size_t(pitch / 4) + size_t(x)] = p.At(x, y);
    plat::UnlockSurface(s);
}

inline Picture ReadSurface(plat::Surface* s) {
    Picture p{plat::SurfaceWidth(s), plat::SurfaceHeight(s), {}};
    p.px.resize(size_t(p.w) * size_t(p.h));
    uint32_t* px = nullptr;
    int pitch = 0;
    if (plat::LockSurface(s, &px, &pitch) != plat::SurfaceOk)
        return p;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x)
            p.px[size_t(y) * size_t(p.w) + size_t(x)] = px[size_t(y) * size_t(pitch / 4) + size_t(x)];
    plat::UnlockSurface(s);
    return p;
}

inline uint32_t BackPixel(int x, int y) {
    return PixelAt(qeDraw::BackBufferSurface(), x, y);
}

// The engine with its display open in the layout of the test program, the field set as the
// asset loader sets it, and a temporary program directory for picture files.
class DisplayTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_FALSE(dir.Path().empty());
        headless::SetModuleFileName((dir.Path() / "skarden-test").c_str());
        fullScreen = IsFullScreenLayout() ? 1 : 0;
        screenTransition = {};
        vsyncOn = 0;
        ASSERT_EQ(qeDraw::Screen(ScreenW, ScreenH, 1), 1);
        qeDraw::SetFieldRect(FieldX0, 0, FieldX0 + 360, ScreenH);
    }
    void TearDown() override {
        screenTransition = {};
        qeDraw::ReleaseScreen();
    }

    // Writes a picture file under the program directory.
    void WritePicture(const std::string& name, const Picture& p, int bpp = 24, bool topDown = false) {
        WriteFile(dir.File(name), EncodeBmp(p, bpp, topDown));
    }
    int LoadPicture(const std::string& name, const Picture& p, int bpp = 24) {
        WritePicture(name, p, bpp);
        return qeDraw::LoadObject(name.c_str(), 1);
    }

    TempDir dir;
};

} // namespace drawtest
