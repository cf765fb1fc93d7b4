// The pixel work of both backends: surfaces in 32-bit XRGB on SDL_Surface memory, the
// rectangle blits with and without the source colour key, fills, locks and single pixels.
#include "platform/common/surface_internal.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace plat {
namespace {

Surface pool[detail::SurfacePoolSize] = {};

bool Usable(const Surface* s) {
    return s && s->inUse;
}

// One row of a keyed copy: every source pixel but the key replaces the target pixel.
inline void KeyedRow(uint32_t* d, const uint32_t* s, int n, uint32_t key) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i k = _mm_set1_epi32(int(key));
    for (; i + 4 <= n; i += 4) {
        __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        __m128i isKey = _mm_cmpeq_epi32(sp, k);
        __m128i out = _mm_or_si128(_mm_and_si128(isKey, dp), _mm_andnot_si128(isKey, sp));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), out);
    }
#endif
    for (; i < n; ++i) {
        uint32_t p = s[i];
        if (p != key)
            d[i] = p;
    }
}

// Copies n pixels. Most runs of the game's pictures are short (bullets, sparks, the edges of
// sprites), where a call to memcpy costs more than the copy.
inline void CopyRun(uint32_t* d, const uint32_t* s, int n) {
#if defined(__SSE2__)
    if (n >= 64) {
        std::memcpy(d, s, size_t(n) * 4);
        return;
    }
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + 4));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), a);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i + 4), b);
    }
    if (i + 4 <= n) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)));
        i += 4;
    }
    for (; i < n; ++i)
        d[i] = s[i];
#else
    std::memcpy(d, s, size_t(n) * 4);
#endif
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define SKARDEN_AVX2_RUNS 1
#include <immintrin.h>

// The bulk of a long run (64 pixels or more) with 32-byte moves: one unaligned move of its first
// 8, then moves that store on 32-byte boundaries (a store across two cache lines costs twice),
// 32 pixels a step. Returns how many pixels from the start are copied; fewer than 32 remain.
__attribute__((target("avx2"), noinline)) int CopyLongRunAvx2(uint32_t* d, const uint32_t* s, int n) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d),
                        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s)));
    int i = int((32 - (reinterpret_cast<uintptr_t>(d) & 31)) & 31) / 4;
    for (; i + 32 <= n; i += 32) {
        __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
        __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i + 8));
        __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i + 16));
        __m256i e = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i + 24));
        _mm256_store_si256(reinterpret_cast<__m256i*>(d + i), a);
        _mm256_store_si256(reinterpret_cast<__m256i*>(d + i + 8), b);
        _mm256_store_si256(reinterpret_cast<__m256i*>(d + i + 16), c);
        _mm256_store_si256(reinterpret_cast<__m256i*>(d + i + 24), e);
    }
    return i;
}

// The same copy with 32-byte moves, for processors that have them: a run of 8 pixels or more ends
// with one move of its last 8, overlapping what was already copied, in place of a pixel loop.
// Short runs, the most common, stay inline in the blit's loop.
__attribute__((target("avx2"))) inline void CopyRunAvx2(uint32_t* d, const uint32_t* s, int n) {
    if (n < 8) {
        CopyRun(d, s, n);
        return;
    }
    int i = n >= 64 ? CopyLongRunAvx2(d, s, n) : 0;
    for (; i + 16 <= n; i += 16) {
        __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
        __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i + 8));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), a);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i + 8), b);
    }
    if (i + 8 <= n) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i),
                            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i)));
        i += 8;
    }
    if (i < n)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + n - 8),
                            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + n - 8)));
}
#endif

// A keyed copy through the source's opaque runs: only the pixels that are not the key are read
// and written, a run at a time. d is the target of the rectangle's top-left pixel.
template <void (*Copy)(uint32_t*, const uint32_t*, int)>
inline void RunBlitWith(uint32_t* d, ptrdiff_t dp, const Surface* src, int left, int top, int right,
                        int bottom) {
    const Surface::Run* runs = src->runs;
    const uint32_t* rows = src->runRows;
    const ptrdiff_t sp = src->pitch;
    const uint32_t* s = src->pixels + ptrdiff_t(top) * sp;
    if (left == 0 && right == src->w) {
        for (int r = top; r < bottom; ++r, s += sp, d += dp) {
            for (uint32_t i = rows[r], end = rows[r + 1]; i < end; ++i)
                Copy(d + runs[i].start, s + runs[i].start, runs[i].length);
        }
        return;
    }
    for (int r = top; r < bottom; ++r, s += sp, d += dp) {
        for (uint32_t i = rows[r], end = rows[r + 1]; i < end; ++i) {
            const int start = runs[i].start, stop = start + runs[i].length;
            if (stop <= left)
                continue;
            if (start >= right)
                break; // the runs of a row are in order
            const int from = std::max(start, left);
            Copy(d + (from - left), s + from, std::min(stop, right) - from);
        }
    }
}

#if defined(SKARDEN_AVX2_RUNS)
// Flattened: the run copy is inlined into the row loop only once both sit in this function's
// 32-byte-move context (inlined on its own, the loop could not take it).
__attribute__((target("avx2"), flatten)) void RunBlitAvx2(uint32_t* d, ptrdiff_t dp, const Surface* src,
                                                          int left, int top, int right, int bottom) {
    RunBlitWith<CopyRunAvx2>(d, dp, src, left, top, right, bottom);
}

bool ProcessorHasWideMoves() {
    return __builtin_cpu_supports("avx2");
}

// Whether runs are copied with 32-byte moves: unknown (-1) until the first keyed blit asks the
// processor, or set by a test.
int wideRunMoves = -1;
#endif

void RunBlit(uint32_t* d, ptrdiff_t dp, const Surface* src, int left, int top, int right, int bottom) {
#if defined(SKARDEN_AVX2_RUNS)
    if (wideRunMoves < 0)
        wideRunMoves = ProcessorHasWideMoves() ? 1 : 0;
    if (wideRunMoves) {
        RunBlitAvx2(d, dp, src, left, top, right, bottom);
        return;
    }
#endif
    RunBlitWith<CopyRun>(d, dp, src, left, top, right, bottom);
}

} // namespace

namespace detail {

bool SetWideRunMoves(bool on) {
#if defined(SKARDEN_AVX2_RUNS)
    if (on && !ProcessorHasWideMoves())
        return false;
    wideRunMoves = on ? 1 : 0;
    return true;
#else
    return !on;
#endif
}

Surface* SurfacePool() {
    return pool;
}

Surface* NewSurface(int w, int h, bool systemMemory, bool withPixels) {
    if (w <= 0 || h <= 0)
        return nullptr;
    if (!SurfaceCreationAllowed())
        return nullptr;
    Surface* slot = nullptr;
    for (Surface& s : pool) {
        if (!s.inUse) {
            slot = &s;
            break;
        }
    }
    if (!slot)
        return nullptr;
    SDL_Surface* sdl = nullptr;
    PixelBlock* block = nullptr;
    if (withPixels) {
        sdl = NewPixelSurface(w, h, &block); // zeroed
        if (!sdl)
            return nullptr;
        SDL_SetSurfaceBlendMode(sdl, SDL_BLENDMODE_NONE);
    }
    *slot = Surface{};
    slot->sdl = sdl;
    slot->block = block;
    slot->pixels = sdl ? static_cast<uint32_t*>(sdl->pixels) : nullptr;
    slot->w = w;
    slot->h = h;
    slot->pitch = sdl ? sdl->pitch / 4 : 0;
    slot->inUse = true;
    slot->systemMemory = systemMemory;
    PixelsChanged(slot); // the pixels, if any, are zero already
    return slot;
}

void ClearPixels(Surface* s) {
    PixelsChanged(s);
    if (!s->pixels)
        return;
    for (int y = 0; y < s->h; ++y)
        std::memset(s->pixels + size_t(y) * size_t(s->pitch), 0, size_t(s->w) * 4);
}

void RebuildRuns(Surface* s) {
    s->runsReady = false;
    if (!s->hasKey || s->locks > 0 || !s->pixels)
        return;
    // A run's start and length are 16 bits: a wider surface keeps no runs, and its keyed blits
    // take the plain keyed copy.
    if (s->w > Surface::MaxRunSurfaceWidth)
        return;
    // Made at load time for every picture, so the scan skips four key or four opaque pixels at
    // a time; the runs collect in a scratch table that only grows, then move to the surface.
    static auto& scratch = *new std::vector<Surface::Run>; // lives to the end of the program
    scratch.clear();
    if (!s->runRows) {
        s->runRows = static_cast<uint32_t*>(std::malloc((size_t(s->h) + 1) * sizeof(uint32_t)));
        if (!s->runRows)
            return;
    }
    const uint32_t key = s->key;
    const int w = s->w;
#if defined(__SSE2__)
    const __m128i k = _mm_set1_epi32(int(key));
    auto keyMask = [&](const uint32_t* p) {
        return _mm_movemask_ps(
            _mm_castsi128_ps(_mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), k)));
    };
#endif
    for (int y = 0; y < s->h; ++y) {
        s->runRows[y] = uint32_t(scratch.size());
        const uint32_t* row = s->pixels + ptrdiff_t(y) * s->pitch;
        int x = 0;
        while (x < w) {
#if defined(__SSE2__)
            while (x + 4 <= w && keyMask(row + x) == 0xF)
                x += 4;
#endif
            while (x < w && row[x] == key)
                ++x;
            if (x >= w)
                break;
            const int start = x;
#if defined(__SSE2__)
            while (x + 4 <= w && keyMask(row + x) == 0)
                x += 4;
#endif
            while (x < w && row[x] != key)
                ++x;
            scratch.push_back(Surface::Run{uint16_t(start), uint16_t(x - start)});
        }
    }
    const size_t count = scratch.size();
    s->runRows[s->h] = uint32_t(count);
    if (count > s->runCapacity || !s->runs) {
        void* grown = std::realloc(s->runs, std::max<size_t>(count, 1) * sizeof(Surface::Run));
        if (!grown)
            return;
        s->runs = static_cast<Surface::Run*>(grown);
        s->runCapacity = std::max<size_t>(count, 1);
    }
    if (count)
        std::memcpy(s->runs, scratch.data(), count * sizeof(Surface::Run));
    s->runsReady = true;
}

} // namespace detail

Surface* CreateSurface(int w, int h, bool systemMemory) {
    return detail::NewSurface(w, h, systemMemory, true);
}

void ReleaseSurface(Surface* s) {
    if (!Usable(s))
        return;
    if (s->sdl)
        SDL_FreeSurface(s->sdl);
    detail::FreePixels(s->block);
    std::free(s->runs);
    std::free(s->runRows);
    *s = Surface{};
}

int SurfaceWidth(const Surface* s) {
    return Usable(s) ? s->w : 0;
}
int SurfaceHeight(const Surface* s) {
    return Usable(s) ? s->h : 0;
}
bool SurfaceInSystemMemory(const Surface* s) {
    return Usable(s) && s->systemMemory;
}

bool IsSurfaceLost(const Surface* s) {
    return Usable(s) && s->lost;
}

void RestoreSurface(Surface* s) {
    if (!Usable(s) || !s->lost)
        return;
    s->lost = false;
    detail::ClearPixels(s);
}

void SetColorKey(Surface* s, uint32_t key) {
    if (!Usable(s))
        return;
    s->key = key;
    s->hasKey = true;
    detail::RebuildRuns(s);
}
bool HasColorKey(const Surface* s) {
    return Usable(s) && s->hasKey;
}
uint32_t ColorKey(const Surface* s) {
    return Usable(s) ? s->key : 0;
}

SurfaceResult BltFast(Surface* dst, int x, int y, Surface* src, int left, int top, int right, int bottom,
                      bool keyed) {
    if (!Usable(dst) || !Usable(src))
        return SurfaceInvalid;
    const int64_t w = int64_t(right) - left;
    const int64_t h = int64_t(bottom) - top;
    if (w < 0 || h < 0)
        return SurfaceInvalid;
    if (left < 0 || top < 0 || right > src->w || bottom > src->h)
        return SurfaceInvalid;
    if (x < 0 || y < 0 || x > dst->w - w || y > dst->h - h)
        return SurfaceInvalid;
    if (keyed && !src->hasKey)
        return SurfaceInvalid;
    if (dst->lost || src->lost)
        return SurfaceLost;
    if (!dst->pixels || !src->pixels)
        return SurfaceInvalid;
    if (w == 0 || h == 0)
        return SurfaceOk;

    const int n = int(w);
    const int rows = int(h);
    const ptrdiff_t sp = src->pitch, dp = dst->pitch;
    const uint32_t* s = src->pixels + ptrdiff_t(top) * sp + left;
    uint32_t* d = dst->pixels + ptrdiff_t(y) * dp + x;
    detail::PixelsChanged(dst);
    if (keyed && src->runsReady && src->locks == 0) {
        RunBlit(d, dp, src, left, top, right, bottom);
    } else if (keyed) {
        const uint32_t key = src->key;
        for (int r = 0; r < rows; ++r, s += sp, d += dp)
            KeyedRow(d, s, n, key);
    } else if (src == dst && top < y) {
        // Overlapping copy within one surface: walk the rows bottom up.
        s += ptrdiff_t(rows - 1) * sp;
        d += ptrdiff_t(rows - 1) * dp;
        for (int r = 0; r < rows; ++r, s -= sp, d -= dp)
            std::memmove(d, s, size_t(n) * 4);
    } else {
        for (int r = 0; r < rows; ++r, s += sp, d += dp)
            std::memmove(d, s, size_t(n) * 4);
    }
    return SurfaceOk;
}

SurfaceResult FillRect(Surface* dst, int left, int top, int right, int bottom, uint32_t pixel) {
    if (!Usable(dst))
        return SurfaceInvalid;
    if (dst->lost)
        return SurfaceLost;
    if (!dst->pixels)
        return SurfaceInvalid;
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, dst->w);
    bottom = std::min(bottom, dst->h);
    if (right <= left || bottom <= top)
        return SurfaceOk;
    detail::PixelsChanged(dst);
    for (int y = top; y < bottom; ++y)
        std::fill_n(dst->pixels + ptrdiff_t(y) * dst->pitch + left, right - left, pixel);
    return SurfaceOk;
}

SurfaceResult LockSurface(Surface* s, uint32_t** pixels, int* pitch) {
    if (!Usable(s) || !pixels || !pitch)
        return SurfaceInvalid;
    if (s->lost)
        return SurfaceLost;
    if (!s->pixels)
        return SurfaceInvalid;
    ++s->locks;
    detail::PixelsChanged(s); // the holder of the lock may write
    *pixels = s->pixels;
    *pitch = s->pitch * 4;
    return SurfaceOk;
}

void UnlockSurface(Surface* s) {
    if (Usable(s) && s->locks > 0 && --s->locks == 0 && s->hasKey)
        detail::RebuildRuns(s);
}

bool GetPixelRGB(Surface* s, int x, int y, uint32_t* rgb) {
    if (!Usable(s) || s->lost || !s->pixels || x < 0 || y < 0 || x >= s->w || y >= s->h)
        return false;
    *rgb = RGBFromPixel(s->pixels[ptrdiff_t(y) * s->pitch + x]);
    return true;
}

bool SetPixelRGB(Surface* s, int x, int y, uint32_t rgb) {
    if (!Usable(s) || s->lost || !s->pixels || x < 0 || y < 0 || x >= s->w || y >= s->h)
        return false;
    detail::PixelsChanged(s);
    s->pixels[ptrdiff_t(y) * s->pitch + x] = PixelFromRGB(rgb);
    return true;
}

} // namespace plat
