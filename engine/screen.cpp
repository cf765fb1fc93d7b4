// Display set-up and release: the display, the primary surface, the back buffer,
// the window clipper and the four screen-sized sprite slots; then the other engine modules.
#include "engine/draw_internal.h"
#include "engine/input.h"
#include "engine/sound.h"
#include "engine/system.h"
#include "platform/display.h"
#include "platform/surface.h"
#include "platform/window.h"

#include <cstdio>
#include <cstring>

ScreenSizeRec ScreenSize{};
FieldRectRec FieldRect{};

namespace qeDraw {

namespace detail {

// True once the display is open; while it is false, ReleaseScreen skips every surface, clipper and
// display step.
bool displayObject = false;
plat::Surface* primarySurface = nullptr;
plat::Surface* backBuffer = nullptr;
bool clipperMade = false;
plat::ScreenRect presentSource{};
// Bits per pixel of the back buffer, read by Screen; ColorMatch masks a locked pixel word to this
// width, so at 16 only the low 16 bits count.
int rgbBitCount = 32;

// Forgets the slot's surface without releasing it; an empty name is what marks a picture slot as
// free.
void ClearSlot(SpriteObject& slot) {
    slot.surface = nullptr;
    slot.name[0] = '\0';
    slot.fromPack = 0;
    slot.memoryKind = 2;
    slot.colorKey = 0;
    slot.width = 0;
    slot.height = 0;
}

} // namespace detail

namespace {

using namespace detail;

// One screen-sized slot that Screen makes: its name, whether it goes to system memory whatever
// memory kind is asked, and its failure message.
struct InternalSlot {
    const char* name;
    bool alwaysSystemMemory;
    const char* failure;
};
constexpr InternalSlot InternalSlots[FirstPictureSlot] = {
    {"内部用１", false, "Bufferスプライトが生成できません"},
    {"内部用２", false, "Screenスプライトが生成できません"},
    {"内部用３", true, "Fontスプライトが生成できません"},
    {"内部用４", true, "Fontバッファスプライトが生成できません"},
};

int Fail(const char* message) {
    return qeSystem::ShowError("qeDraw::Screen", message);
}

} // namespace

// Each step needs the ones before it; the first failure returns at once and leaves whatever was
// already made in the globals, where ReleaseScreen finds it.
int Screen(int width, int height, int memoryKind) {
    // 1. Forget the display objects of any earlier set-up.
    displayObject = false;
    primarySurface = nullptr;
    backBuffer = nullptr;
    clipperMade = false;

    ScreenSize = {width, height};
    SetFieldRect(0, 0, width, height);

    if (!plat::OpenDisplay())
        return Fail("DirectDrawが使用できません");
    displayObject = true;
    if (!plat::SetCooperativeLevel(fullScreen != 0))
        return Fail("フルスクリーン化できません");
    if (fullScreen && !plat::SetDisplayMode(width, height, GetDesktopBpp()))
        return Fail("解像度が変更できません");

    // Memory kind 2 asks for system memory for both screens and every internal slot; with any
    // other kind only the last two internal slots ask for it.
    const bool screenInSystemMemory = memoryKind == 2;
    primarySurface = plat::CreatePrimarySurface(width, height, screenInSystemMemory);
    if (!primarySurface)
        return Fail("表画面が生成できません");
    backBuffer = plat::CreateSurface(width, height, screenInSystemMemory);
    if (!backBuffer)
        return Fail("裏画面が生成できません");

    // Only a windowed display gets a clipper, tied to the main window and set on the primary
    // surface; clipperMade tells ReleaseScreen that it exists.
    if (!fullScreen) {
        if (!plat::CreateClipper())
            return Fail("クリップが生成できません");
        clipperMade = true;
        if (!plat::SetClipperWindow())
            return Fail("クリップにウィンドウハンドルを設定できません");
        if (!plat::SetPrimaryClipper(primarySurface))
            return Fail("表画面をクリップできません");
    }

    for (int i = 0; i < FirstPictureSlot; ++i) {
        const InternalSlot& def = InternalSlots[i];
        plat::Surface* s = plat::CreateSurface(width, height, def.alwaysSystemMemory || screenInSystemMemory);
        if (!s)
            return Fail(def.failure);
        SetSurfaceColorKey(s, 0);
        SpriteObject& slot = spriteObjects[i];
        ClearSlot(slot);
        slot.surface = s;
        std::snprintf(slot.name, sizeof slot.name, "%s", def.name);
        slot.width = uint16_t(width);
        slot.height = uint16_t(height);
    }

    plat::PixelFormat format{};
    if (!plat::GetPixelFormat(backBuffer, &format))
        return Fail("ピクセル情報が取得できません");
    rgbBitCount = format.bitsPerPixel;

    for (int i = FirstPictureSlot; i < SpriteSlotCount; ++i)
        ClearSlot(spriteObjects[i]);

    // The whole back buffer goes to a same-sized rectangle at the client origin: origin (100, 50)
    // at 640 by 480 gives 100, 50 to 740, 530.
    presentSource = {0, 0, width, height};
    presentRect = {clientOrigin.x, clientOrigin.y, clientOrigin.x + width, clientOrigin.y + height};

    // The other modules start only once the display exists; InitSound runs before ClearSoundTable
    // and InitMidi, and a missing sound device does not stop the set-up.
    qeSound::InitSound();
    qeSound::ClearSoundTable();
    qeSound::InitMidi();
    qeSystem::InitWaits();
    InitFonts();
    qeInput::InitJoystick();
    return 1;
}

// Releases slots, clipper and both screens, then restores the display mode before closing the
// display; in full screen the window is minimised even when no display was open.
void ReleaseScreen() {
    if (displayObject) {
        for (SpriteObject& slot : spriteObjects) {
            if (slot.surface) {
                plat::ReleaseSurface(slot.surface);
                ClearSlot(slot);
            }
        }
        if (!fullScreen && clipperMade) {
            plat::ReleaseClipper();
            clipperMade = false;
        }
        if (primarySurface) {
            plat::ReleasePrimarySurface(primarySurface);
            primarySurface = nullptr;
        }
        if (backBuffer) {
            plat::ReleaseSurface(backBuffer);
            backBuffer = nullptr;
        }
        if (fullScreen) {
            plat::RestoreDisplayMode();
            plat::SetCooperativeLevel(false);
        }
        plat::CloseDisplay();
        displayObject = false;
    }
    if (fullScreen)
        plat::MinimizeMainWindow();
}

void SetFieldRect(int left, int top, int right, int bottom) {
    FieldRect = {left, top, right, bottom};
}

int GetDesktopBpp() {
    return plat::DesktopDepth();
}

void FlipToGdiSurface() {
    if (displayObject)
        plat::FlipToGdi();
}

plat::Surface* BackBufferSurface() {
    return backBuffer;
}

} // namespace qeDraw
