// The game's own lettering: a chamfered stroke font (A-Z, 0-9 and a little punctuation) on a grid
// four units wide and six high, turned into distance fields so that text can be filled, outlined,
// bevelled or made to glow like any other shape. Also a 5 x 7 pixel font for the smallest labels.
#pragma once

#include "canvas.h"

#include <string_view>

namespace art {

struct TextStyle {
    float unit = 4;       // pixels per grid unit (letters are 6 units high)
    float spacing = 1.6f; // gap between letters, in units
    float slant = 0;      // horizontal shear: x += slant * (6 - y) units
    float stretchX = 1;   // letter width factor
};

// Text laid out as line segments, ready for distance queries.
class TextShape {
  public:
    TextShape(std::string_view text, V2 origin, const TextStyle& style);
    // Distance from p to the nearest stroke centre line (subtract the half stroke width for a fill).
    float Distance(V2 p) const;
    Box Bounds(float margin) const;

  private:
    struct Seg {
        V2 a, b;
    };
    struct Glyph {
        size_t first, count;
        Box box;
    };
    std::vector<Seg> segs_;
    std::vector<Glyph> glyphs_;
    Box bounds_{0, 0, 0, 0};
};

// Width in pixels of a text in a style (without the trailing gap).
float TextWidth(std::string_view text, const TextStyle& style);

// 5 x 7 pixel lettering drawn pixel by pixel with a vertical colour gradient, and its width.
void PixelText(Picture& pic, std::string_view text, int x, int y, RGB top, RGB bottom, int scale = 1);
int PixelTextWidth(std::string_view text, int scale = 1);

} // namespace art
