// Text: fonts chosen by face name and drawn onto surfaces (the original's GDI fonts and
// TextOutA). Strings are UTF-8. The two faces of the original, "標準明朝" and "標準ゴシック",
// map to a Mincho (serif) and a Gothic (sans) font with Japanese coverage through fontconfig;
// any other name is looked up as a fontconfig family.
#pragma once
#include "platform/surface.h"

namespace plat {

struct FontDesc {
    char faceName[32]; // NUL-terminated UTF-8
    int height;        // > 0: cell height in pixels; < 0: character height; 0: default (12)
    int escapement;    // tenths of a degree; text is always drawn upright here
    int weight;        // 700 or more draws bold
    bool italic;
    bool underline;
};

struct Font;

// A new font object of its own for every call (faces are shared underneath). nullptr when no
// font file can be found or opened.
Font* CreateFont(const FontDesc& desc);
void DeleteFont(Font* font);

// Draws text with its top-left corner at (x, y), clipped only to the surface. Colours are RGB
// (COLORREF); opaque fills the text's cell box with the background colour. Returns false when
// nothing could be drawn (no font, lost surface, empty or unrenderable text).
bool DrawText(Surface* dst, Font* font, int x, int y, const char* text, uint32_t textRGB, uint32_t backRGB,
              bool opaque);

} // namespace plat
