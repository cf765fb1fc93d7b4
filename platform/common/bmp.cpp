// BMP pictures: the file is read whole, its headers are checked here (SDL's reader trusts more
// than it should: sizes, palette counts and the pixel data's extent). Uncompressed 24- and 32-bit
// pictures, the game's own kind, and run-length compressed 4- and 8-bit ones are decoded here
// straight into XRGB; the other kinds are decoded by SDL and converted to the surfaces' XRGB
// format.
#include "platform/common/surface_internal.h"
#include "platform/datafile.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace plat {
namespace {

constexpr uint64_t MaxBitmapPixels = uint64_t(1) << 25;

// The compression field of an info header.
constexpr uint32_t Uncompressed = 0, RunLength8 = 1, RunLength4 = 2, BitFields = 3;

// What the header check learnt of an accepted picture.
struct BmpLayout {
    int width, height; // height < 0: top-down rows
    int bpp;
    uint32_t compression;
    size_t palette; // offset of the colour table
    int colors;     // entries in it (paletted kinds)
    size_t bits;    // offset of the pixel data
};

uint16_t U16(const uint8_t* p) {
    return uint16_t(p[0] | (p[1] << 8));
}
uint32_t U32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// A mask is usable when it is one run of set bits inside the pixel.
bool ContiguousMask(uint32_t m, int bits) {
    if (m == 0)
        return false;
    if (bits < 32 && (m >> bits) != 0)
        return false;
    while ((m & 1) == 0)
        m >>= 1;
    return (m & (m + 1)) == 0;
}

// True when the data is a BMP that this reader accepts: uncompressed (or bit fields at 16 and
// 32 bits), 1, 4, 8, 16, 24 or 32 bits a pixel, with its palette and every pixel row present; or
// run-length compressed at 8 or 4 bits a pixel, bottom-up, with its palette (its stream is checked
// as it is decoded). Fills `layout` when it does.
bool AcceptableBmp(const uint8_t* d, size_t size, BmpLayout& layout) {
    constexpr size_t FileHeader = 14;
    if (size < FileHeader + 12 || d[0] != 'B' || d[1] != 'M')
        return false;
    const uint64_t offBits = U32(d + 10);
    const uint32_t infoSize = U32(d + 14);
    const bool core = infoSize == 12;
    if (!(core || infoSize == 40 || infoSize == 52 || infoSize == 56 || infoSize == 108 || infoSize == 124))
        return false;
    if (FileHeader + infoSize > size)
        return false;
    const uint8_t* info = d + FileHeader;
    int64_t width, height;
    int bpp;
    uint32_t compression = 0, colorsUsed = 0;
    if (core) {
        width = U16(info + 4);
        height = U16(info + 6);
        bpp = U16(info + 10);
    } else {
        width = int32_t(U32(info + 4));
        height = int32_t(U32(info + 8));
        bpp = U16(info + 14);
        compression = U32(info + 16);
        colorsUsed = U32(info + 32);
    }
    if (width <= 0 || height == 0)
        return false;
    const int64_t rows = height < 0 ? -height : height;
    if (width > MaxBitmapSide || rows > MaxBitmapSide || uint64_t(width * rows) > MaxBitmapPixels)
        return false;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        return false;
    if (core && height < 0)
        return false;

    uint64_t tableEnd = FileHeader + infoSize;
    const bool runLength = compression == RunLength8 || compression == RunLength4;
    if (compression == BitFields) {
        if (bpp != 16 && bpp != 32)
            return false;
        const uint8_t* masks = info + 40;
        if (infoSize == 40) {
            if (tableEnd + 12 > size)
                return false;
            tableEnd += 12;
        }
        uint32_t r = U32(masks), g = U32(masks + 4), b = U32(masks + 8);
        if (!ContiguousMask(r, bpp) || !ContiguousMask(g, bpp) || !ContiguousMask(b, bpp))
            return false;
        if ((r & g) || (r & b) || (g & b))
            return false;
    } else if (runLength) {
        // Only bottom-up: a top-down picture cannot be compressed.
        if (height < 0 || bpp != (compression == RunLength8 ? 8 : 4))
            return false;
    } else if (compression != Uncompressed) {
        return false;
    }
    const uint64_t paletteAt = tableEnd;
    uint64_t colors = 0;

    if (bpp <= 8) {
        const uint64_t most = uint64_t(1) << bpp;
        colors = colorsUsed == 0 ? most : colorsUsed;
        if (colors > most)
            return false;
        tableEnd += colors * (core ? 3 : 4);
        if (tableEnd > size)
            return false;
    }

    const uint64_t rowBytes = ((uint64_t(width) * uint64_t(bpp) + 31) / 32) * 4;
    if (offBits < FileHeader + infoSize || offBits > size)
        return false;
    if (!runLength && rowBytes * uint64_t(rows) > size - offBits)
        return false;
    layout = {int(width), int(height), bpp, compression, size_t(paletteAt), int(colors), size_t(offBits)};
    return true;
}

// Writes the run-length stream's pixels, as colours, into the picture's rows (pixels, w x h, top
// row first), as the system's loader reads such a stream. Rows run from the bottom. A pair of
// bytes (n, c) with n > 0 is a run of n pixels of index c (at 4 bits a pixel: c's high and low
// nibbles in turn); (0, 0) ends the row, (0, 1) ends the picture, (0, 2, dx, dy) moves right and
// up, and (0, n) with n >= 3 is followed by n indices (bytes or nibbles) padded to an even count
// of bytes. Pixels past the row's end or above the top row are left out, as other decoders do.
// False when the stream ends before its end code or names an index past the palette.
bool ReadRunLengthStream(const uint8_t* p, const uint8_t* end, bool nibbles, const uint32_t* colours,
                         int colors, uint32_t* pixels, int w, int h) {
    int x = 0, y = 0; // x <= w and y <= h: the place of the next pixel, or just past the picture
    auto write = [&](int at, int index) {
        if (at < w && y < h)
            pixels[size_t(h - 1 - y) * size_t(w) + size_t(at)] = colours[index];
    };
    while (end - p >= 2) {
        const int n = p[0], c = p[1];
        p += 2;
        if (n > 0) {
            const int first = nibbles ? c >> 4 : c, second = nibbles ? c & 15 : c;
            if (first >= colors || (n > 1 && second >= colors))
                return false;
            for (int i = 0; i < n && x + i < w; ++i)
                write(x + i, i % 2 ? second : first);
            x = std::min(x + n, w);
        } else if (c == 0) { // end of the row
            x = 0;
            y = std::min(y + 1, h);
        } else if (c == 1) { // end of the picture
            return true;
        } else if (c == 2) { // a move right and up
            if (end - p < 2)
                return false;
            x = std::min(x + p[0], w);
            y = std::min(y + p[1], h);
            p += 2;
        } else { // c indices as they stand
            const ptrdiff_t bytes = nibbles ? (c + 1) / 2 : c;
            const ptrdiff_t padded = (bytes + 1) & ~ptrdiff_t(1);
            if (end - p < padded)
                return false;
            for (int i = 0; i < c; ++i) {
                const int index = !nibbles ? p[i] : i % 2 ? p[i / 2] & 15 : p[i / 2] >> 4;
                if (index >= colors)
                    return false;
                write(x + i, index);
            }
            x = std::min(x + c, w);
            p += padded;
        }
    }
    return false; // no end code
}

// Decodes an accepted run-length compressed picture into an XRGB bitmap; pixels the stream does
// not write have the colour of index 0. nullptr when the stream is broken or memory runs out.
Bitmap* DecodeRunLength(const uint8_t* d, size_t size, const BmpLayout& f) {
    uint32_t colours[256];
    for (int i = 0; i < f.colors; ++i)
        colours[i] = U32(d + f.palette + size_t(i) * 4) & 0x00FFFFFF;
    PixelBlock* block = nullptr;
    SDL_Surface* sdl = detail::NewPixelSurface(f.width, f.height, &block);
    if (!sdl)
        return nullptr;
    auto* pixels = static_cast<uint32_t*>(sdl->pixels);
    std::fill_n(pixels, size_t(f.width) * size_t(f.height), colours[0]);
    Bitmap* b = nullptr;
    if (ReadRunLengthStream(d + f.bits, d + size, f.compression == RunLength4, colours, f.colors, pixels,
                            f.width, f.height))
        b = new (std::nothrow) Bitmap{sdl, block};
    if (!b) {
        SDL_FreeSurface(sdl);
        detail::FreePixels(block);
    }
    return b;
}

// Decodes an accepted uncompressed 24- or 32-bit picture straight into an XRGB bitmap; nullptr
// for every other kind (or when memory runs out).
Bitmap* DecodeTrueColour(const uint8_t* d) {
    const uint8_t* info = d + 14;
    if (U32(info) == 12 || U32(info + 16) != 0)
        return nullptr;
    const int bpp = U16(info + 14);
    if (bpp != 24 && bpp != 32)
        return nullptr;
    const int w = int32_t(U32(info + 4));
    const int h32 = int32_t(U32(info + 8));
    const bool bottomUp = h32 > 0;
    const int h = bottomUp ? h32 : -h32;
    const size_t rowBytes = ((size_t(w) * size_t(bpp) + 31) / 32) * 4;
    const uint8_t* bits = d + U32(d + 10);

    // The pixels come from the surfaces' pixel blocks, their pages in place.
    PixelBlock* block = nullptr;
    SDL_Surface* sdl = detail::NewPixelSurface(w, h, &block);
    if (!sdl)
        return nullptr;
    auto* pixels = static_cast<uint32_t*>(sdl->pixels);
    auto* b = new (std::nothrow) Bitmap{sdl, block};
    if (!b) {
        SDL_FreeSurface(sdl);
        detail::FreePixels(block);
        return nullptr;
    }
    for (int y = 0; y < h; ++y) {
        const uint8_t* src = bits + size_t(bottomUp ? h - 1 - y : y) * rowBytes;
        uint32_t* dst = pixels + size_t(y) * size_t(w);
        if (bpp == 24) {
            // Four bytes at a time, the fourth masked off; the row's last pixel byte by byte, as
            // its fourth byte may lie past the data.
            int x = 0;
            for (; x + 1 < w; ++x, src += 3) {
                uint32_t v;
                std::memcpy(&v, src, 4);
                dst[x] = v & 0x00FFFFFF;
            }
            dst[x] = uint32_t(src[0]) | (uint32_t(src[1]) << 8) | (uint32_t(src[2]) << 16);
        } else {
            for (int x = 0; x < w; ++x, src += 4) {
                uint32_t v;
                std::memcpy(&v, src, 4);
                dst[x] = v & 0x00FFFFFF;
            }
        }
    }
    return b;
}

// The file bytes of the picture being loaded, in one buffer kept from load to load: pictures are
// loaded one after another, and a fresh buffer for each would be cleared and faulted in anew.
struct ReadBuffer {
    std::unique_ptr<uint8_t[]> bytes;
    size_t capacity = 0;
};

} // namespace

namespace detail {

Bitmap* BitmapFromSDL(SDL_Surface* src) {
    if (!src)
        return nullptr;
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_RGB888, 0);
    SDL_FreeSurface(src);
    if (!rgb)
        return nullptr;
    // The pixels' top byte is not a channel here; keep it 0 so that keys compare whole words.
    auto* row = static_cast<uint8_t*>(rgb->pixels);
    for (int y = 0; y < rgb->h; ++y, row += rgb->pitch) {
        auto* px = reinterpret_cast<uint32_t*>(row);
        for (int x = 0; x < rgb->w; ++x)
            px[x] &= 0x00FFFFFF;
    }
    auto* b = new (std::nothrow) Bitmap{rgb, nullptr};
    if (!b)
        SDL_FreeSurface(rgb);
    return b;
}

} // namespace detail

Bitmap* LoadBitmapMemory(const void* data, size_t size) {
    if (!data || size == 0 || size > MaxBitmapFileBytes)
        return nullptr;
    const auto* d = static_cast<const uint8_t*>(data);
    BmpLayout layout;
    if (!AcceptableBmp(d, size, layout))
        return nullptr;
    if (layout.compression == RunLength8 || layout.compression == RunLength4)
        return DecodeRunLength(d, size, layout);
    if (Bitmap* b = DecodeTrueColour(d))
        return b;
    SDL_RWops* rw = SDL_RWFromConstMem(data, int(size));
    if (!rw)
        return nullptr;
    return detail::BitmapFromSDL(SDL_LoadBMP_RW(rw, 1));
}

Bitmap* LoadBitmapFile(const char* path) {
    static ReadBuffer buffer;
    DataFile file;
    if (!OpenDataFile(path, MaxBitmapFileBytes, file))
        return nullptr;
    const size_t size = size_t(file.size);
    if (size > buffer.capacity) {
        buffer.bytes.reset(new (std::nothrow) uint8_t[size]);
        buffer.capacity = buffer.bytes ? size : 0;
    }
    const bool ok = size > 0 && buffer.bytes && ReadDataFileAt(file, 0, buffer.bytes.get(), size);
    CloseDataFile(file);
    return ok ? LoadBitmapMemory(buffer.bytes.get(), size) : nullptr;
}

void DeleteBitmap(Bitmap* b) {
    if (!b)
        return;
    SDL_FreeSurface(b->sdl);
    detail::FreePixels(b->block);
    delete b;
}

int BitmapWidth(const Bitmap* b) {
    return b ? b->sdl->w : 0;
}
int BitmapHeight(const Bitmap* b) {
    return b ? b->sdl->h : 0;
}

Surface* SurfaceFromBitmap(Bitmap* b, bool systemMemory) {
    if (!b)
        return nullptr;
    SDL_Surface* sdl = b->sdl;
    Surface* s = detail::NewSurface(sdl->w, sdl->h, systemMemory, false);
    if (!s) {
        DeleteBitmap(b);
        return nullptr;
    }
    SDL_SetSurfaceBlendMode(sdl, SDL_BLENDMODE_NONE);
    s->sdl = sdl;
    s->block = b->block;
    delete b; // its pixels are the surface's now
    s->pixels = static_cast<uint32_t*>(sdl->pixels);
    s->pitch = sdl->pitch / 4;
    return s;
}

SurfaceResult CopyBitmapToSurface(Surface* dst, const Bitmap* b, int x, int y, int w, int h) {
    if (!dst || !dst->inUse || !b)
        return SurfaceInvalid;
    RestoreSurface(dst);
    if (!dst->pixels)
        return SurfaceInvalid;
    const SDL_Surface* bs = b->sdl;
    if (w == 0)
        w = bs->w;
    if (h == 0)
        h = bs->h;
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || x > bs->w - w || y > bs->h - h) {
        detail::RebuildRuns(dst);
        return SurfaceOk; // nothing of the bitmap to copy; the surface is still usable
    }
    const auto* base = static_cast<const uint8_t*>(bs->pixels);
    for (int ty = 0; ty < dst->h; ++ty) {
        const int sy = y + int(int64_t(ty) * h / dst->h);
        const auto* srow = reinterpret_cast<const uint32_t*>(base + ptrdiff_t(sy) * bs->pitch);
        uint32_t* drow = dst->pixels + ptrdiff_t(ty) * dst->pitch;
        if (w == dst->w) {
            std::memcpy(drow, srow + x, size_t(w) * 4);
        } else {
            for (int tx = 0; tx < dst->w; ++tx)
                drow[tx] = srow[x + int(int64_t(tx) * w / dst->w)];
        }
    }
    detail::RebuildRuns(dst); // a keyed surface's runs now describe the new picture
    return SurfaceOk;
}

} // namespace plat
