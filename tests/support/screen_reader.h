// Reads pictures and digits back from a drawn screen: which cell of which loaded picture lies where,
// for tests of the status line, the ranking and the ending. A picture's black pixels are its
// colour key, so where the cell is black the screen must be black too.
#pragma once
#include "engine/draw.h"
#include "game/assets.h"
#include "layouts/layout.h"
#include "support/draw_fixtures.h"

#include <algorithm>
#include <string>

namespace screenread {

using drawtest::Picture;

inline Picture Sprite(int handle) {
    return drawtest::ReadSurface(spriteObjects[handle].surface);
}

// The source cell (left, top, right, bottom) of picture `handle` lies at (x, y) on the screen, cut
// to the field; black everywhere the cell is black.
inline bool ShowsCell(const Picture& screen, int handle, int left, int top, int right, int bottom, int x,
                      int y) {
    const Picture sprite = Sprite(handle);
    const int x0 = std::max(x, FieldX0), x1 = std::min(x + right - left, FieldX0 + 360);
    const int y0 = std::max(y, 0), y1 = std::min(y + bottom - top, ScreenH);
    if (x0 >= x1 || y0 >= y1)
        return false;
    for (int sy = y0; sy < y1; ++sy)
        for (int sx = x0; sx < x1; ++sx)
            if (screen.At(sx, sy) != sprite.At(left + sx - x, top + sy - y))
                return false;
    return true;
}

// The digit cells of a picture: digit d at (left + step d, top), width x height.
struct DigitSheet {
    const int* picture;
    int left, top, step, width, height;
};
inline const DigitSheet LargeDigits{&imgSUJI09_2, 0, 0, 20, 20, 25};
inline const DigitSheet SmallDigits{&imgMYMY, 8, 70, 7, 7, 10};

// The digit whose cell lies at (x, y); ' ' where the place is black, '?' for anything else.
inline char ReadDigit(const Picture& screen, const DigitSheet& sheet, int x, int y) {
    bool black = true;
    for (int dy = 0; dy < sheet.height; ++dy)
        for (int dx = 0; dx < sheet.width; ++dx)
            black = black && screen.At(x + dx, y + dy) == 0;
    if (black)
        return ' ';
    for (int d = 0; d <= 9; ++d) {
        const int left = sheet.left + sheet.step * d;
        if (ShowsCell(screen, *sheet.picture, left, sheet.top, left + sheet.width, sheet.top + sheet.height,
                      x, y))
            return char('0' + d);
    }
    return '?';
}

inline std::string ReadDigits(const Picture& screen, const DigitSheet& sheet, int x, int y, int count,
                              int pitch) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += ReadDigit(screen, sheet, x + pitch * i, y);
    return text;
}

inline Picture BackBuffer() {
    return drawtest::ReadSurface(qeDraw::BackBufferSurface());
}

inline bool AllBlack(const Picture& screen) {
    return std::all_of(screen.px.begin(), screen.px.end(), [](uint32_t px) { return px == 0; });
}

} // namespace screenread
