// qeDraw: the screen, the sprite table, blits, present with screen transitions, and text.
#pragma once
#include <cstdint>

namespace plat {
struct Surface;
struct Bitmap;
} // namespace plat

struct ScreenSizeRec {
    int width, height;
};
extern ScreenSizeRec ScreenSize;

struct FieldRectRec {
    int left, top, right, bottom; // left and top inclusive, right and bottom exclusive
};
extern FieldRectRec FieldRect;

// The screen transitions that the present can run, and the sprite slot holding the picture a
// transition starts from.
enum TransitionKind { TransitionNone = 0, TransitionShakingLines = 3 };
constexpr int SnapshotSlot = 1;

struct ScreenTransition {
    int kind;
    int stepCount;
    int counter;   // frames left; 0 = idle
    int direction; // -1 while running, 0 idle
};
extern ScreenTransition screenTransition;
extern int vsyncOn;

// One slot of the sprite table. Slots 0 to 3 are the display's screen-sized surfaces (slot 1
// holds the transition snapshot); pictures take slots 4 to 499. An empty name marks a free slot.
constexpr int SpriteSlotCount = 500;
constexpr int FirstPictureSlot = 4;
constexpr int SpriteNameSize = 32;
struct SpriteObject {
    plat::Surface* surface; // none while free, or after a failed load
    char name[SpriteNameSize];
    int32_t fromPack;   // always 0
    int32_t memoryKind; // the placement of a reload: always 2
    int32_t colorKey;   // RGB (0x00BBGGRR) of the source colour key: black
    uint16_t width, height;
};
extern SpriteObject spriteObjects[SpriteSlotCount];

namespace qeDraw {

int Screen(int width, int height, int memoryKind);
void ReleaseScreen();
void SetFieldRect(int left, int top, int right, int bottom);
void SetVSync(int on);
// Bits per pixel of the desktop.
int GetDesktopBpp();
// Loads a picture into the lowest free sprite slot: the slot number, or 0 after an error report.
int LoadObject(const char* name, int memoryKind);
// Reloads a picture into an existing slot: 1, or 0 after an error report.
int SwapObject(const char* name, int slot, int memoryKind);
// After a lost surface: restores the screen surfaces and reloads every lost picture.
void RestoreSurfaces();
void SetNextColorKey(int rgb);
// Bitmap helpers of the loader: a new surface holding the BMP file at path (nullptr when it
// cannot be read or the surface cannot be made), the copy of a bitmap onto a whole surface
// (0 on success), the surface's pixel value of an RGB colour (-1 when the surface cannot be
// locked), and the source colour key given as RGB.
plat::Surface* LoadBitmapSurface(const char* path, uint16_t* width, uint16_t* height, int memoryKind);
int CopyBitmapToSurface(plat::Surface* surface, const plat::Bitmap* bitmap, int x, int y, int w, int h);
int ColorMatch(plat::Surface* surface, int rgb);
void SetSurfaceColorKey(plat::Surface* surface, int rgb);
// Colour-keyed blit of the source rectangle (right and bottom exclusive), clipped to FieldRect.
void DrawObject(int x, int y, int obj, int left, int top, int right, int bottom);
void DrawObjectOpaque(int x, int y, int obj, int left, int top, int right, int bottom);
void ClearBackBuffer();
// Copies the back buffer's rectangle into a sprite slot at (0, 0).
void GrabScreenRect(int obj, int left, int top, int right, int bottom);
// Text runs on the back buffer (UTF-8): BeginText, then SetTextColors and PutText, then EndText.
// Face 0 is "標準明朝", 1 "標準ゴシック"; colours are RGB (0x00BBGGRR).
void BeginText(int face, int height, int angle, int bold, int italic, int underline);
void SetTextColors(uint32_t textRGB, uint32_t backRGB, int transparent);
int PutText(int x, int y, const char* text);
void EndText();
// One line of white 12-pixel text on dark blue, not clipped to the field.
void DrawTextLine(int x, int y, const char* text);
void PresentFrame();
// Starts a transition of `steps` presents from the back buffer as drawn so far: the back buffer
// becomes the snapshot in SnapshotSlot, which the next `steps` presents show through `kind`.
void StartTransition(TransitionKind kind, int steps);
void InitFonts();
void FreeFontBlock();
// Makes the screen ready for a message box (leaves exclusive full screen for the moment).
void FlipToGdiSurface();
// The back buffer, for tests and benchmarks that read or prepare its pixels.
plat::Surface* BackBufferSurface();

} // namespace qeDraw
