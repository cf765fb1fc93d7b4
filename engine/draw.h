// qeDraw: the screen, the sprite table, blits, present with screen transitions, and text.
#pragma once
#include <cstdint>

struct ScreenSizeRec {
    int width, height;
};
extern ScreenSizeRec ScreenSize;

struct FieldRectRec {
    int left, top, right, bottom; // left and top inclusive, right and bottom exclusive
};
extern FieldRectRec FieldRect;

struct ScreenTransition {
    int kind;
    int stepCount;
    int counter;   // frames left; 0 = idle
    int direction; // -1 while running, 0 idle
};
extern ScreenTransition screenTransition;
extern int vsyncOn;

namespace qeDraw {

int Screen(int width, int height, int memoryKind);
void ReleaseScreen();
void SetFieldRect(int left, int top, int right, int bottom);
void SetVSync(int on);
// Loads a picture into the lowest free sprite slot: the slot number, or 0 after an error report.
int LoadObject(const char* name, int memoryKind);
// Colour-keyed blit of the source rectangle (right and bottom exclusive), clipped to FieldRect.
void DrawObject(int x, int y, int obj, int left, int top, int right, int bottom);
void DrawObjectOpaque(int x, int y, int obj, int left, int top, int right, int bottom);
void ClearBackBuffer();
// Copies the back buffer's rectangle into a sprite slot at (0, 0).
void GrabScreenRect(int obj, int left, int top, int right, int bottom);
// One line of white 12-pixel text on dark blue, not clipped to the field.
void DrawTextLine(int x, int y, const char* text);
void PresentFrame();
void InitFonts();
void FreeFontBlock();
// Makes the screen ready for a message box (leaves exclusive full screen for the moment).
void FlipToGdiSurface();

} // namespace qeDraw
