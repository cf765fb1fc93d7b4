// qeDraw::DrawObject against SDL's colour-keyed blit (SDL_BlitSurface with SDL_SetColorKey) on
// the same sprites at the same places; qeDraw::DrawObject against SDL's RLE colour-keyed blit
// (SDL_SetSurfaceRLE), its fastest, on the game's own pictures from the build directory, inside
// the field and straddling its edges; and qeDraw::PresentFrame with a running transition, in the
// 800 x 600 layout. Compare the pairs within one run: the machines are shared and noisy.
#include "engine/draw.h"
#include "engine/system.h"
#include "layouts/layout.h"
#include "platform/headless.h"
#include "platform/headless_display.h"
#include "platform/random.h"
#include "platform/surface.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Made-up sprites of random pixels, of a bullet's, a ship's and a backdrop tile's size; each is
// labelled "made-up WxH" and written to a scratch folder as "made-up-WxH.bmp".
struct Sprite {
    int w, h;
    int x, y; // where both blits put it: inside the field, the tile straddling both edges
    std::string label{};
    int slot = 0;
    SDL_Surface* sdl = nullptr;
};

Sprite sprites[] = {
    {20, 20, 300, 300},
    {60, 70, 400, 480},
    {440, 480, 200, 60},
};
SDL_Surface* sdlBack = nullptr;
std::string dataDir;

// The game's own pictures, one or two of every kind, with the source rectangle the game draws
// from each (a cell of a sheet or strip, or the whole picture).
struct Picture {
    const char* kind;
    const char* path;
    int left, top, right, bottom;
    int slot = 0;
    SDL_Surface* sdl = nullptr;
};

Picture pictures[] = {
    {"bullet", "IMAGE/VAL11.BMP", 0, 0, 16, 16},
    {"bullet cell", "IMAGE/VAL1.BMP", 32, 0, 48, 16},
    {"coin", "IMAGE/COIN1.BMP", 0, 0, 30, 30},
    {"ship cell", "IMAGE/MYME1.BMP", 180, 0, 240, 70},
    {"small enemy", "IMAGE/ZAKU/SZAK1.BMP", 0, 0, 60, 60},
    {"boss", "IMAGE/BOSS/BOSS31.BMP", 0, 0, 220, 180},
    {"boss", "IMAGE/BOSS/BOSS11.BMP", 0, 0, 440, 360},
    {"backdrop tile", "IMAGE/BACK/BBACK1S.BMP", 0, 0, 440, 480},
    {"home base", "IMAGE/BACK/Kiti01.BMP", 0, 0, 360, 360},
    {"status digit", "IMAGE/SUJI09.BMP", 14, 0, 21, 10},
    {"large digit", "IMAGE/SUJI09_2.BMP", 40, 0, 60, 25},
};

// Where a picture is put: wholly inside the field (only for pictures that fit in it), or
// straddling two of its edges so that the blit is cut on both.
enum Place { Inside, LeftBottom, RightTop, PlaceCount };
const char* const placeNames[PlaceCount] = {"inside", "clipped left+bottom", "clipped right+top"};

bool PlaceFits(const Picture& p, Place place) {
    return place != Inside || p.right - p.left <= 360;
}

void PlaceOf(const Picture& p, Place place, int* x, int* y) {
    const int w = p.right - p.left, h = p.bottom - p.top;
    switch (place) {
    case Inside:
        *x = FieldX0 + (360 - w) / 2;
        *y = (ScreenH - h) / 2;
        break;
    case LeftBottom:
        *x = FieldX0 - w / 2;
        *y = ScreenH - h / 2;
        break;
    default:
        *x = FieldX0 + 360 - w / 2;
        *y = -h / 2;
        break;
    }
}

// A picture with about a third of its pixels black (the key), like the game's sprites.
std::vector<uint32_t> MakePixels(int w, int h, uint32_t seed) {
    std::vector<uint32_t> px(size_t(w) * size_t(h));
    uint32_t s = seed;
    for (auto& p : px) {
        s = s * 1664525u + 1013904223u;
        p = (s >> 8) % 3 == 0 ? 0 : (s & 0x00FFFFFF) | 0x010101;
    }
    return px;
}

void WriteBmp(const std::string& path, int w, int h, const std::vector<uint32_t>& px) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    const uint32_t rowBytes = uint32_t(w) * 4, offset = 54, size = offset + rowBytes * uint32_t(h);
    std::vector<uint8_t> b(size, 0);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + size_t(i)] = uint8_t(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, size);
    put32(10, offset);
    put32(14, 40);
    put32(18, uint32_t(w));
    put32(22, uint32_t(-h)); // top-down
    b[26] = 1;
    b[28] = 32;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            put32(offset + size_t(y) * rowBytes + size_t(x) * 4, px[size_t(y) * size_t(w) + size_t(x)]);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        std::abort();
    std::fwrite(b.data(), 1, b.size(), f);
    std::fclose(f);
}

void SetUpOnce() {
    static bool done = false;
    if (done)
        return;
    done = true;
    char pattern[] = "/tmp/skarden-bench-XXXXXX";
    const char* dir = mkdtemp(pattern);
    if (!dir)
        std::abort();
    dataDir = dir;
    headless::Reset();
    headless::SetModuleFileName((dataDir + "/skarden-bench").c_str());
    fullScreen = 1;
    if (qeDraw::Screen(ScreenW, ScreenH, 1) != 1)
        std::abort();
    qeDraw::SetFieldRect(FieldX0, 0, FieldX0 + 360, ScreenH);

    sdlBack = SDL_CreateRGBSurfaceWithFormat(0, ScreenW, ScreenH, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Rect field{FieldRect.left, FieldRect.top, FieldRect.right - FieldRect.left,
                   FieldRect.bottom - FieldRect.top};
    SDL_SetClipRect(sdlBack, &field);
    uint32_t seed = 7;
    for (Sprite& s : sprites) {
        const std::string size = std::to_string(s.w) + "x" + std::to_string(s.h);
        s.label = "made-up " + size;
        const std::string file = "made-up-" + size + ".bmp";
        std::vector<uint32_t> px = MakePixels(s.w, s.h, seed++);
        WriteBmp(dataDir + "/" + file, s.w, s.h, px);
        s.slot = qeDraw::LoadObject(file.c_str(), 1);
        if (s.slot == 0)
            std::abort();
        s.sdl = SDL_CreateRGBSurfaceWithFormat(0, s.w, s.h, 32, SDL_PIXELFORMAT_RGB888);
        for (int y = 0; y < s.h; ++y)
            std::memcpy(static_cast<uint8_t*>(s.sdl->pixels) + size_t(y) * size_t(s.sdl->pitch),
                        px.data() + size_t(y) * size_t(s.w), size_t(s.w) * 4);
        SDL_SetColorKey(s.sdl, SDL_TRUE, 0);
    }
    std::atexit([] { std::filesystem::remove_all(dataDir); });

    // The game's pictures, loaded by the engine as the game loads them and by SDL for its RLE blit.
    headless::SetModuleFileName(SKARDEN_DATA_DIR "skarden-bench");
    for (Picture& p : pictures) {
        p.slot = qeDraw::LoadObject(p.path, 1);
        SDL_Surface* loaded = SDL_LoadBMP((std::string(SKARDEN_DATA_DIR) + p.path).c_str());
        if (p.slot == 0 || !loaded) {
            std::fprintf(stderr, "cannot load %s from %s\n", p.path, SKARDEN_DATA_DIR);
            std::abort();
        }
        p.sdl = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
        SDL_FreeSurface(loaded);
        if (!p.sdl)
            std::abort();
        SDL_SetColorKey(p.sdl, SDL_TRUE, 0);
        SDL_SetSurfaceRLE(p.sdl, 1);
        SDL_Rect from{0, 0, p.sdl->w, p.sdl->h}, to{FieldX0, 0, 0, 0};
        SDL_BlitSurface(p.sdl, &from, sdlBack, &to); // SDL encodes its runs at the first blit
    }
}

void BM_DrawObject(benchmark::State& state) {
    SetUpOnce();
    const Sprite& s = sprites[state.range(0)];
    for (auto _ : state)
        qeDraw::DrawObject(s.x, s.y, s.slot, 0, 0, s.w, s.h);
    state.SetLabel(s.label);
    benchmark::ClobberMemory();
}

void BM_SdlColorKeyBlit(benchmark::State& state) {
    SetUpOnce();
    const Sprite& s = sprites[state.range(0)];
    SDL_Rect from{0, 0, s.w, s.h};
    for (auto _ : state) {
        SDL_Rect to{s.x, s.y, 0, 0};
        SDL_BlitSurface(s.sdl, &from, sdlBack, &to);
    }
    state.SetLabel(s.label);
    benchmark::ClobberMemory();
}

// The common case of a stage frame: a tile or parked bullet that lies wholly outside the field.
void BM_DrawObjectClippedAway(benchmark::State& state) {
    SetUpOnce();
    const Sprite& s = sprites[0];
    int i = 0;
    for (auto _ : state) {
        qeDraw::DrawObject(-500 + (i & 7), 2550, s.slot, 0, 0, s.w, s.h);
        ++i;
    }
}

void BM_SdlColorKeyBlitClippedAway(benchmark::State& state) {
    SetUpOnce();
    const Sprite& s = sprites[0];
    SDL_Rect from{0, 0, s.w, s.h};
    int i = 0;
    for (auto _ : state) {
        SDL_Rect to{-500 + (i & 7), 2550, 0, 0};
        SDL_BlitSurface(s.sdl, &from, sdlBack, &to);
        ++i;
    }
}

void BM_PresentFrame(benchmark::State& state) {
    SetUpOnce();
    const bool transition = state.range(0) != 0;
    qeDraw::GrabScreenRect(1, 0, 0, ScreenW, ScreenH);
    plat::SeedRandom(1);
    for (auto _ : state) {
        if (transition)
            screenTransition = {3, 60, 30, -1}; // mid-way: 29 of every 30 rows drawn, shifted
        qeDraw::PresentFrame();
    }
    screenTransition = {};
    state.SetLabel(transition ? "shaking lines, N 60, c 30, 800x600" : "no transition, 800x600");
}

// One picture at one place; the pair below draws the same rectangle at the same place.
void BM_DrawObjectPicture(benchmark::State& state, int picture, Place place) {
    SetUpOnce();
    const Picture& p = pictures[picture];
    int x = 0, y = 0;
    PlaceOf(p, place, &x, &y);
    for (auto _ : state)
        qeDraw::DrawObject(x, y, p.slot, p.left, p.top, p.right, p.bottom);
    benchmark::ClobberMemory();
}

void BM_SdlRleBlitPicture(benchmark::State& state, int picture, Place place) {
    SetUpOnce();
    const Picture& p = pictures[picture];
    int x = 0, y = 0;
    PlaceOf(p, place, &x, &y);
    const SDL_Rect from{p.left, p.top, p.right - p.left, p.bottom - p.top};
    for (auto _ : state) {
        SDL_Rect to{x, y, 0, 0};
        SDL_BlitSurface(p.sdl, &from, sdlBack, &to);
    }
    benchmark::ClobberMemory();
}

// The pairs, registered side by side and named by the picture's path and place.
const bool picturePairs = [] {
    for (int i = 0; i < int(std::size(pictures)); ++i) {
        for (int place = 0; place < PlaceCount; ++place) {
            if (!PlaceFits(pictures[i], Place(place)))
                continue;
            const std::string what = std::string(pictures[i].path) + " " + placeNames[place];
            benchmark::RegisterBenchmark(("BM_DrawObjectPicture/" + what).c_str(), BM_DrawObjectPicture, i,
                                         Place(place));
            benchmark::RegisterBenchmark(("BM_SdlRleBlitPicture/" + what).c_str(), BM_SdlRleBlitPicture, i,
                                         Place(place));
        }
    }
    return true;
}();

} // namespace

BENCHMARK(BM_DrawObject)->DenseRange(0, 2);
BENCHMARK(BM_SdlColorKeyBlit)->DenseRange(0, 2);
BENCHMARK(BM_DrawObjectClippedAway);
BENCHMARK(BM_SdlColorKeyBlitClippedAway);
BENCHMARK(BM_PresentFrame)->Arg(0)->Arg(1);

BENCHMARK_MAIN();
