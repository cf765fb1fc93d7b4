// libFuzzer target: the picture loader. Any input is either refused or decoded into a bitmap
// that is then copied into a surface and blitted with and without the colour key, all within
// the buffers' bounds. Seeds of every kind the reader takes, the run-length compressed ones
// included, are in corpus/bmp: fuzz_bmp NEW_CORPUS tests/fuzz/corpus/bmp.
#include "platform/surface.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    plat::Bitmap* bitmap = plat::LoadBitmapMemory(data, size);
    if (!bitmap)
        return 0;
    const int w = plat::BitmapWidth(bitmap), h = plat::BitmapHeight(bitmap);
    if (w <= 0 || h <= 0 || w > plat::MaxBitmapSide || h > plat::MaxBitmapSide)
        __builtin_trap();
    plat::Surface* sprite = plat::CreateSurface(w, h, true);
    plat::Surface* target = plat::CreateSurface(64, 64, true);
    if (sprite && target) {
        if (plat::CopyBitmapToSurface(sprite, bitmap, 0, 0, 0, 0) != plat::SurfaceOk)
            __builtin_trap();
        // A stretched copy too (the surface is smaller or larger than the picture).
        plat::CopyBitmapToSurface(target, bitmap, 0, 0, 0, 0);
        uint32_t* px = nullptr;
        int pitch = 0;
        if (plat::LockSurface(sprite, &px, &pitch) == plat::SurfaceOk) {
            // Every pixel is XRGB with its top byte clear.
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if (px[size_t(y) * size_t(pitch / 4) + size_t(x)] >> 24)
                        __builtin_trap();
            plat::UnlockSurface(sprite);
        }
        plat::SetColorKey(sprite, 0);
        const int cw = w < 64 ? w : 64, ch = h < 64 ? h : 64;
        plat::BltFast(target, 0, 0, sprite, 0, 0, cw, ch, true);
        plat::BltFast(target, 64 - cw, 64 - ch, sprite, w - cw, h - ch, w, h, false);
    }
    plat::ReleaseSurface(sprite);
    plat::ReleaseSurface(target);
    plat::DeleteBitmap(bitmap);
    return 0;
}
