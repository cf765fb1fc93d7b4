// The sprite table, picture loading and the restore of lost surfaces.
#include "engine/draw_internal.h"
#include "engine/system.h"
#include "platform/surface.h"

#include <cstdio>
#include <cstring>

SpriteObject spriteObjects[SpriteSlotCount] = {};

namespace qeDraw {

namespace {

using namespace detail;

constexpr size_t MaxNameLength = 30;
constexpr int E_FAIL = int(0x80004005u);
const char* const NameTooLong = "ファイル名またはリソース名が長すぎます";
const char* const TooManyObjects = "オブジェクト数が多過ぎます";
const char* const CannotReadBmp = "BMPファイルを読み込めません";

int nextColorKey = 0;

bool NameTooLongFor(const char* name) {
    return std::strlen(name) > MaxNameLength;
}

// Steps 3 to 6 of LoadObject: claim the slot for the name and load the picture file into it.
// The program carries no bitmap resources, so there is no resource to fall back on.
bool LoadIntoSlot(SpriteObject& slot, const char* name, int memoryKind) {
    std::snprintf(slot.name, sizeof slot.name, "%s", name);
    slot.fromPack = 0;
    slot.memoryKind = 2;
    char path[ProgramPathSize];
    if (!qeSystem::ProgramFilePath(path, name))
        return false; // the path does not fit: the picture cannot be read
    plat::Surface* surface = LoadBitmapSurface(path, &slot.width, &slot.height, memoryKind);
    if (!surface)
        return false;
    slot.surface = surface;
    SetSurfaceColorKey(surface, nextColorKey);
    slot.colorKey = nextColorKey;
    return true;
}

} // namespace

int LoadObject(const char* name, int memoryKind) {
    if (qeSystem::EndAskedDuringStartUp())
        return 0; // the program is ending: nothing more is loaded, and no box holds it up
    if (!name)
        name = "";
    if (NameTooLongFor(name))
        return qeSystem::ShowError("qeDraw::LoadObject", NameTooLong);
    int found = 0;
    for (int i = FirstPictureSlot; i < SpriteSlotCount; ++i) {
        if (spriteObjects[i].name[0] == '\0') {
            found = i;
            break;
        }
    }
    if (found == 0)
        return qeSystem::ShowError("qeDraw::LoadObject", TooManyObjects);
    if (!LoadIntoSlot(spriteObjects[found], name, memoryKind))
        return qeSystem::ShowError("qeDraw::LoadObject", CannotReadBmp);
    return found;
}

int SwapObject(const char* name, int slotNumber, int memoryKind) {
    if (!name)
        name = "";
    if (NameTooLongFor(name))
        return qeSystem::ShowError("qeDraw::SwapObject", NameTooLong);
    if (slotNumber < 0 || slotNumber >= SpriteSlotCount)
        return qeSystem::ShowError("qeDraw::SwapObject", CannotReadBmp);
    SpriteObject& slot = spriteObjects[slotNumber];
    char ownName[SpriteNameSize];
    std::snprintf(ownName, sizeof ownName, "%s", name); // the name may be the slot's own
    if (slot.surface) {
        plat::ReleaseSurface(slot.surface);
        slot.surface = nullptr;
    }
    if (!LoadIntoSlot(slot, ownName, memoryKind))
        return qeSystem::ShowError("qeDraw::SwapObject", CannotReadBmp);
    return 1;
}

void RestoreSurfaces() {
    plat::RestoreSurface(primarySurface);
    if (plat::IsSurfaceLost(backBuffer))
        plat::RestoreSurface(backBuffer);
    for (int i = 0; i < FirstPictureSlot; ++i)
        if (plat::IsSurfaceLost(spriteObjects[i].surface))
            plat::RestoreSurface(spriteObjects[i].surface);
    for (int i = FirstPictureSlot; i < SpriteSlotCount; ++i) {
        SpriteObject& slot = spriteObjects[i];
        if (slot.name[0] == '\0' || !slot.surface)
            continue;
        if (!plat::IsSurfaceLost(slot.surface))
            continue;
        plat::RestoreSurface(slot.surface);
        SetNextColorKey(slot.colorKey);
        SwapObject(slot.name, i, slot.memoryKind);
    }
}

void SetNextColorKey(int rgb) {
    nextColorKey = rgb;
}

plat::Surface* LoadBitmapSurface(const char* path, uint16_t* width, uint16_t* height, int memoryKind) {
    plat::Bitmap* bitmap = plat::LoadBitmapFile(path);
    if (!bitmap)
        return nullptr;
    const int w = plat::BitmapWidth(bitmap), h = plat::BitmapHeight(bitmap);
    *width = uint16_t(w);
    *height = uint16_t(h);
    // The surface takes the decoded picture's pixels: the same as creating a surface of its size
    // and copying the whole bitmap in, without clearing and copying every picture once more.
    return plat::SurfaceFromBitmap(bitmap, memoryKind != 2);
}

int CopyBitmapToSurface(plat::Surface* surface, const plat::Bitmap* bitmap, int x, int y, int w, int h) {
    if (!surface || !bitmap)
        return E_FAIL;
    return plat::CopyBitmapToSurface(surface, bitmap, x, y, w, h) == plat::SurfaceOk ? 0 : E_FAIL;
}

int ColorMatch(plat::Surface* surface, int rgb) {
    uint32_t saved = 0;
    const bool haveContext = plat::GetPixelRGB(surface, 0, 0, &saved);
    if (haveContext)
        plat::SetPixelRGB(surface, 0, 0, uint32_t(rgb));
    int value = -1;
    uint32_t* pixels = nullptr;
    int pitch = 0;
    if (plat::LockSurface(surface, &pixels, &pitch) == plat::SurfaceOk) {
        uint32_t word = pixels[0];
        if (rgbBitCount < 32)
            word &= (uint32_t(1) << rgbBitCount) - 1;
        value = int(word);
        plat::UnlockSurface(surface);
    }
    if (haveContext)
        plat::SetPixelRGB(surface, 0, 0, saved);
    return value;
}

void SetSurfaceColorKey(plat::Surface* surface, int rgb) {
    plat::SetColorKey(surface, uint32_t(ColorMatch(surface, rgb)));
}

} // namespace qeDraw
