// Surfaces: 32-bit XRGB pixel buffers (0x00RRGGBB, the top byte always 0) with an optional
// source colour key, the fast rectangle blit with and without the key, colour fill, lock and
// unlock, and the lost state of the original's video-memory surfaces. Also the BMP reader that
// turns a picture file into a bitmap that can be copied into a surface.
// Colours given as RGB are Windows COLORREF values, 0x00BBGGRR.
#pragma once
#include <cstddef>
#include <cstdint>

namespace plat {

struct Surface;
struct Bitmap;

// Results of the operations that can meet a lost surface.
enum SurfaceResult : int {
    SurfaceOk = 0,
    SurfaceLost = 1,    // a surface taking part is lost; nothing was done
    SurfaceInvalid = 2, // a missing surface, a rectangle outside a surface, no colour key
};

// Creates a w x h surface, all black. systemMemory only records the placement asked for (the
// original kept some surfaces in system memory); nullptr when the surface cannot be made.
Surface* CreateSurface(int w, int h, bool systemMemory);
void ReleaseSurface(Surface* s);
int SurfaceWidth(const Surface* s);
int SurfaceHeight(const Surface* s);
bool SurfaceInSystemMemory(const Surface* s);

// The lost state. Real surfaces are never lost; the headless platform can mark them lost.
// Restore brings a lost surface back, black; on a surface that is not lost it does nothing.
bool IsSurfaceLost(const Surface* s);
void RestoreSurface(Surface* s);

// The source colour key: pixels equal to key are left out by keyed blits.
void SetColorKey(Surface* s, uint32_t key);
bool HasColorKey(const Surface* s);
uint32_t ColorKey(const Surface* s);

// The pixel value of an RGB colour in these surfaces, and back.
constexpr uint32_t PixelFromRGB(uint32_t rgb) {
    return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}
constexpr uint32_t RGBFromPixel(uint32_t pixel) {
    return ((pixel >> 16) & 0xFF) | (pixel & 0xFF00) | ((pixel & 0xFF) << 16);
}

// Copies the source rectangle (left, top, right, bottom; right and bottom exclusive) of src to
// (x, y) on dst, leaving out src's colour-key pixels when keyed. Nothing is clipped: a
// rectangle that does not lie wholly inside both surfaces is refused (SurfaceInvalid), and an
// empty one draws nothing. A keyed blit from a surface without a key is refused.
SurfaceResult BltFast(Surface* dst, int x, int y, Surface* src, int left, int top, int right, int bottom,
                      bool keyed);
// Fills the rectangle, cut to the surface, with a pixel value.
SurfaceResult FillRect(Surface* dst, int left, int top, int right, int bottom, uint32_t pixel);

// Direct access to the pixels: rows of pitch bytes, 32 bits a pixel. Fails on a lost surface.
SurfaceResult LockSurface(Surface* s, uint32_t** pixels, int* pitch);
void UnlockSurface(Surface* s);

// Device-context style single pixels as RGB (the colour-key lookup of the original).
bool GetPixelRGB(Surface* s, int x, int y, uint32_t* rgb);
bool SetPixelRGB(Surface* s, int x, int y, uint32_t rgb);

// Bitmaps: pictures decoded from BMP data (uncompressed 1, 4, 8, 16, 24 and 32 bits a pixel,
// bottom-up or top-down; run-length compressed 4 and 8 bits a pixel, bottom-up), converted to
// the surfaces' pixel format. Missing, truncated and corrupt input gives nullptr.
Bitmap* LoadBitmapFile(const char* path);
Bitmap* LoadBitmapMemory(const void* data, size_t size);
void DeleteBitmap(Bitmap* b);
int BitmapWidth(const Bitmap* b);
int BitmapHeight(const Bitmap* b);
// A surface of the bitmap's size holding its pixels, as CreateSurface and a whole copy of the
// bitmap would give, without a second picture in memory. The bitmap is used up (deleted) either
// way; nullptr when the surface cannot be made.
Surface* SurfaceFromBitmap(Bitmap* b, bool systemMemory);
// Copies the bitmap rectangle (x, y, w, h) onto the whole surface, stretched when the sizes
// differ (the original's StretchBlt through the surface's device context).
SurfaceResult CopyBitmapToSurface(Surface* dst, const Bitmap* b, int x, int y, int w, int h);

// Limits of the reader: a picture larger than this on a side, or a file larger than
// MaxBitmapFileBytes, is refused.
constexpr int MaxBitmapSide = 16384;
constexpr size_t MaxBitmapFileBytes = size_t(256) << 20;

} // namespace plat
