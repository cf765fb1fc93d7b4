// The display: the screen that the back buffer is presented to (the original's DirectDraw object,
// cooperative level, display mode, primary surface and window clipper), the vertical-blank wait
// and the present. Every step can fail on its own so that the engine reports each one as the
// original did; the SDL backend never fails the ones that have no SDL counterpart.
#pragma once
#include "platform/surface.h"

namespace plat {

struct PixelFormat {
    int bitsPerPixel;
    uint32_t redMask, greenMask, blueMask;
};

struct ScreenRect {
    int left, top, right, bottom;
};

// The display object.
bool OpenDisplay();
void CloseDisplay();
// Exclusive full screen (the display mode may then be changed) or a normal window.
bool SetCooperativeLevel(bool fullScreen);
// Bits per pixel of the desktop.
int DesktopDepth();
// Full screen: switches the display to w x h (the window becomes full screen at that mode);
// RestoreDisplayMode goes back to the desktop's mode.
bool SetDisplayMode(int w, int h, int bitsPerPixel);
void RestoreDisplayMode();

// The primary surface: the screen itself (the main window's client area when windowed).
// It is the target of Present only.
Surface* CreatePrimarySurface(int w, int h, bool systemMemory);
void ReleasePrimarySurface(Surface* primary);

// Windowed builds: a clipper that keeps the present inside the window.
bool CreateClipper();
bool SetClipperWindow();
bool SetPrimaryClipper(Surface* primary);
void ReleaseClipper();

bool GetPixelFormat(const Surface* s, PixelFormat* format);

// Makes the next Present wait for the vertical blank (renderer vsync).
void WaitForVerticalBlank();
// Copies the source rectangle of the back buffer to the target rectangle of the screen (screen
// coordinates; windowed builds put the window's client area there). SurfaceLost when the back
// buffer or the primary surface is lost; nothing is shown then.
SurfaceResult Present(Surface* primary, Surface* back, const ScreenRect& source, const ScreenRect& target);
// Makes the desktop visible for a message box (a full-screen display steps out of its mode
// until the next present).
void FlipToGdi();

} // namespace plat
