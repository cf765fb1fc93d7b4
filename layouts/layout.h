// The layout of a deliverable: each program links exactly one layout file.
#pragma once

extern const int ScreenW;          // screen and back-buffer width in pixels
extern const int ScreenH;          // screen and back-buffer height; the field is as high
extern const int FieldX0;          // the field's left edge, (ScreenW - 360) / 2
extern const int ScreenMemoryKind; // 1: screen surfaces may live in video memory, 2: system memory

// A build is windowed when its screen is as wide as the field, full screen otherwise.
inline bool IsFullScreenLayout() {
    return ScreenW != 360;
}
