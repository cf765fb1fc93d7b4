// Placeholder display until the surfaces land: keeps the records and presents nothing.
#include "engine/draw.h"

ScreenSizeRec ScreenSize{};
FieldRectRec FieldRect{};
ScreenTransition screenTransition{};
int vsyncOn = 0;

namespace qeDraw {

// Records the size, makes the whole screen the field and reports success. The memory kind is
// ignored.
int Screen(int width, int height, int) {
    ScreenSize = {width, height};
    SetFieldRect(0, 0, width, height);
    return 1;
}
void ReleaseScreen() {}
void SetFieldRect(int left, int top, int right, int bottom) {
    FieldRect = {left, top, right, bottom};
}
void SetVSync(int on) {
    vsyncOn = on;
}
// Shows nothing, and leaves screenTransition as it is.
void PresentFrame() {}
// Returns 0, the result draw.h gives for a failed load, and reports nothing.
int LoadObject(const char*, int) { return 0; }
void DrawObject(int, int, int, int, int, int, int) {}
void DrawObjectOpaque(int, int, int, int, int, int, int) {}
void ClearBackBuffer() {}
// No pixels are copied, so the snapshot slot keeps whatever it held.
void GrabScreenRect(int, int, int, int, int) {}
void DrawTextLine(int, int, const char*) {}
void InitFonts() {}
void FreeFontBlock() {}
void FlipToGdiSurface() {}

} // namespace qeDraw
