// What the surface code shares with the two backends: the surface record, the fixed pool the
// records live in, and the hooks each backend supplies.
#pragma once
#include "platform/surface.h"
#include "platform/text.h"

#include <SDL.h>

#include <cstdint>

namespace plat {

// Pixel memory from large blocks (see pixel_memory.cpp). NewPixelSurface gives an XRGB SDL
// surface of w x h over zeroed pixels, their pages in place, and the block they came from;
// nullptr (and no block) when the size is too large or no memory can be had. The block is
// handed back once for every such surface, when its surface or bitmap is freed.
struct PixelBlock;
namespace detail {
SDL_Surface* NewPixelSurface(int w, int h, PixelBlock** block);
void FreePixels(PixelBlock* block); // nullptr: nothing
int PixelBlockCount();              // blocks held from the system (tests)
} // namespace detail

// A surface record. Records live in a fixed pool and are never freed, so a stale handle (one
// released, or forgotten by a test reset) finds an empty record and is refused, never freed
// memory. The pixels belong to an SDL_Surface in SDL_PIXELFORMAT_RGB888 (XRGB).
struct Surface {
    SDL_Surface* sdl; // its pixels are the block's when block is set, else SDL's
    PixelBlock* block;
    uint32_t* pixels; // nullptr: no pixels (a free record, or a primary surface without memory)
    int w, h;
    int pitch; // in pixels
    uint32_t key;
    bool hasKey;
    bool lost;
    bool inUse;
    bool systemMemory;
    int locks;
    // The opaque runs of a keyed surface, made when its key is set or its picture copied in: the
    // runs of row r are runs[runRows[r]] up to runs[runRows[r + 1]], each a start and a length in
    // pixels. Any other write of the pixels drops them (runsReady false) until the next rebuild;
    // keyed blits then copy row by row, comparing every pixel with the key. A surface wider than
    // MaxRunSurfaceWidth has no runs at all (pictures are far narrower).
    struct Run {
        uint16_t start, length;
    };
    static constexpr int MaxRunSurfaceWidth = UINT16_MAX;
    Run* runs;          // malloc'd, kept across rebuilds, freed on release
    uint32_t* runRows;  // h + 1 entries, malloc'd with the surface's first run table
    size_t runCapacity; // runs that fit
    bool runsReady;
};

struct Bitmap {
    SDL_Surface* sdl; // RGB888, top byte 0; its pixels are the block's when block is set
    PixelBlock* block;
};

namespace detail {

constexpr int SurfacePoolSize = 2048;
Surface* SurfacePool(); // SurfacePoolSize records

// A record with pixels (withPixels) or without; nullptr when the pool is full, the size is not
// positive or the memory cannot be had, or the backend refuses (headless failure injection).
Surface* NewSurface(int w, int h, bool systemMemory, bool withPixels);
void ClearPixels(Surface* s);

// The surface's pixels were written: its opaque runs no longer describe them.
inline void PixelsChanged(Surface* s) {
    s->runsReady = false;
}
// Makes the opaque runs again from the pixels, if the surface has a colour key and is not locked
// (done at load time, never during play).
void RebuildRuns(Surface* s);
// Keyed blits copy runs with 32-byte moves where the processor has them, else 16-byte ones; tests
// choose. False when the choice is not available here.
bool SetWideRunMoves(bool on);

// Supplied by the backend: false makes this surface creation fail (headless tests).
bool SurfaceCreationAllowed();

// Text runs, as the common text code reports them to the backend (headless records them).
struct TextRunNote {
    int fontId;
    const FontDesc* desc;
    int x, y;
    const char* text;
    uint32_t textRGB, backRGB;
    bool opaque;
    bool drawn;
};
void NoteTextRun(const TextRunNote& note);

// Frees every font object and cached face (test resets).
void ReleaseAllFonts();
int LiveFontCount();

// Turns a decoded SDL surface of any format into a bitmap (takes ownership of src).
Bitmap* BitmapFromSDL(SDL_Surface* src);

} // namespace detail
} // namespace plat
