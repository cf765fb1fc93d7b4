// Text on surfaces with SDL_ttf; font files found through fontconfig. Every CreateFont gives a
// font object of its own, as GDI does; the opened faces underneath are kept for the whole run,
// as GDI's font mapper keeps them, so a text run costs no file opening.
#include "platform/text.h"
#include "platform/common/surface_internal.h"
#include "platform/common/text_internal.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <cstring>
#include <string>
#include <vector>

namespace plat {

// A font object from CreateFont is one slot of the fixed table, free while inUse is false. Its id
// comes from a counter that only rises, so a reused slot gets a new id. Its ttf points into the
// shared open-face cache and is not owned by the font.
struct Font {
    int id;
    bool inUse;
    FontDesc desc;
    TTF_Font* ttf;
};

namespace {

// The two faces of the original and the families that stand in for them, best first.
struct FaceAlias {
    const char* face;
    const char* families[4];
};
// Each aliased face name maps to four fontconfig families, best first. All four go into one
// pattern, so the matcher picks the best one that is installed.
constexpr FaceAlias Aliases[] = {
    {"標準明朝", {"IPAMincho", "IPAexMincho", "Noto Serif CJK JP", "serif"}},
    {"標準ゴシック", {"IPAGothic", "IPAexGothic", "Noto Sans CJK JP", "sans-serif"}},
};

// The file that fontconfig resolved for one requested face name. It is kept for the whole run even
// when the lookup failed (empty path), so the same search is never repeated.
struct FaceFile {
    std::string face;
    std::string path; // empty: none found
    int index = 0;
};

// One opened face at one size and style. Path, index, pixelHeight and style together are the key
// that OpenFaceFor looks up.
struct OpenFace {
    std::string path;
    int index;
    int pixelHeight;
    int style;
    TTF_Font* ttf;
};

// All text state sits in one function-local static. Its destructor closes the cached faces at
// exit; font slots own no faces.
struct TextState {
    std::vector<FaceFile> files;
    std::vector<OpenFace> faces;
    Font fonts[64] = {};
    int nextId = 1;
    ~TextState() {
        for (OpenFace& f : faces)
            TTF_CloseFont(f.ttf);
    }
};

TextState& T() {
    static TextState t;
    return t;
}

// The returned reference points into the files vector, so it is valid only until a later lookup
// appends another entry.
const FaceFile& FindFaceFile(const char* face) {
    for (const FaceFile& f : T().files)
        if (f.face == face)
            return f;
    FaceFile found;
    found.face = face;
    FcPattern* pattern = FcPatternCreate();
    if (pattern) {
        bool aliased = false;
        for (const FaceAlias& a : Aliases) {
            if (std::strcmp(a.face, face) == 0) {
                for (const char* family : a.families)
                    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
                aliased = true;
            }
        }
        // An unaliased, non-empty name is asked for as its own family. An empty name adds no
        // family, so the match rests on the Japanese language set, the scalable flag and
        // fontconfig's defaults.
        if (!aliased && face[0] != '\0')
            FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(face));
        FcLangSet* langs = FcLangSetCreate();
        if (langs) {
            FcLangSetAdd(langs, reinterpret_cast<const FcChar8*>("ja"));
            FcPatternAddLangSet(pattern, FC_LANG, langs);
            FcLangSetDestroy(langs);
        }
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(nullptr, pattern, &result);
        if (match) {
            FcChar8* file = nullptr;
            int index = 0;
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
                found.path = reinterpret_cast<const char*>(file);
                // The index picks a face inside a collection file. It stays 0 when the match gives
                // none.
                if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch)
                    found.index = index;
            }
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    // Stored even with an empty path, so a face that is not found is looked up only once.
    T().files.push_back(found);
    return T().files.back();
}

TTF_Font* OpenFaceFor(const FontDesc& desc) {
    if (!TTF_WasInit() && TTF_Init() != 0)
        return nullptr;
    const FaceFile& file = FindFaceFile(desc.faceName);
    if (file.path.empty())
        return nullptr;
    // A positive height is used as is, a negative one as its magnitude, and zero as 12 pixels.
    int pixels = desc.height > 0 ? desc.height : desc.height < 0 ? -desc.height : 12;
    int style = (desc.weight >= 700 ? TTF_STYLE_BOLD : 0) | (desc.italic ? TTF_STYLE_ITALIC : 0) |
                (desc.underline ? TTF_STYLE_UNDERLINE : 0);
    // The key holds desc.height rather than the derived pixels. So heights 16 and -16 are separate
    // entries: only the positive one is resized to a cell below.
    for (const OpenFace& f : T().faces)
        if (f.path == file.path && f.index == file.index && f.pixelHeight == desc.height && f.style == style)
            return f.ttf;
    TTF_Font* ttf = TTF_OpenFontIndex(file.path.c_str(), pixels, file.index);
    if (!ttf)
        return nullptr;
    // A positive height is the character cell (ascent plus descent), as GDI takes it.
    if (desc.height > 0) {
        int cell = TTF_FontHeight(ttf);
        if (cell > 0 && cell != pixels) {
            // Scales the size so the cell comes out near the asked height. For example, asked 16
            // with a cell of 19: (256 + 9) / 19 = 13.
            int size = (pixels * pixels + cell / 2) / cell;
            if (size > 0)
                TTF_SetFontSize(ttf, size);
        }
    }
    // Every font with the same key gets this same TTF_Font, so its size and style are fixed once
    // here.
    TTF_SetFontStyle(ttf, style);
    T().faces.push_back(OpenFace{file.path, file.index, desc.height, style, ttf});
    return ttf;
}

// The low byte becomes red, the next green and the third blue, as in a 0x00BBGGRR value; the
// result is always opaque.
SDL_Color ColorOf(uint32_t rgb) {
    return SDL_Color{Uint8(rgb & 0xFF), Uint8((rgb >> 8) & 0xFF), Uint8((rgb >> 16) & 0xFF), 255};
}

} // namespace

namespace detail {

// Clears every slot and closes every cached face. The resolved files stay cached, and nextId is
// not reset, so ids keep rising across resets.
void ReleaseAllFonts() {
    TextState& t = T();
    for (Font& f : t.fonts)
        f = Font{};
    for (OpenFace& f : t.faces)
        TTF_CloseFont(f.ttf);
    t.faces.clear();
}

TTF_Font* FontFace(Font* font) {
    return font && font->inUse ? font->ttf : nullptr;
}

int LiveFontCount() {
    int n = 0;
    for (const Font& f : T().fonts)
        n += f.inUse ? 1 : 0;
    return n;
}

} // namespace detail

// Takes the first free slot of the 64. It returns nullptr when all are in use or no face can be
// opened, and the slot is then left free.
Font* CreateFont(const FontDesc& desc) {
    TextState& t = T();
    Font* slot = nullptr;
    for (Font& f : t.fonts) {
        if (!f.inUse) {
            slot = &f;
            break;
        }
    }
    if (!slot)
        return nullptr;
    FontDesc d = desc;
    // Terminates the copy's name, so the lookups never read past the array.
    d.faceName[sizeof d.faceName - 1] = '\0';
    TTF_Font* ttf = OpenFaceFor(d);
    if (!ttf)
        return nullptr;
    *slot = Font{t.nextId++, true, d, ttf};
    return slot;
}

// Only the slot is cleared; its face stays in the cache for later fonts.
void DeleteFont(Font* font) {
    if (font && font->inUse)
        *font = Font{};
}

bool DrawText(Surface* dst, Font* font, int x, int y, const char* text, uint32_t textRGB, uint32_t backRGB,
              bool opaque) {
    bool drawn = false;
    const bool usable = dst && dst->inUse && !dst->lost && dst->sdl && font && font->inUse && text;
    // An empty string counts as drawn without rendering anything.
    if (usable && text[0] == '\0') {
        drawn = true;
    } else if (usable) {
        SDL_Surface* run = opaque ? TTF_RenderUTF8_Shaded(font->ttf, text, ColorOf(textRGB), ColorOf(backRGB))
                                  : TTF_RenderUTF8_Blended(font->ttf, text, ColorOf(textRGB));
        if (run) {
            // A shaded run replaces the pixels under it. A blended run is mixed over them by its
            // alpha.
            SDL_SetSurfaceBlendMode(run, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_Rect to{x, y, run->w, run->h};
            // The opaque runs are dropped before the blit, since the pixels are about to change.
            detail::PixelsChanged(dst);
            if (SDL_BlitSurface(run, nullptr, dst->sdl, &to) == 0) {
                drawn = true;
                // SDL_BlitSurface leaves in `to` the part that landed on the surface.
                for (int row = to.y; row < to.y + to.h; ++row) {
                    uint32_t* px = dst->pixels + ptrdiff_t(row) * dst->pitch;
                    for (int col = to.x; col < to.x + to.w; ++col)
                        px[col] &= 0x00FFFFFF;
                }
            }
            SDL_FreeSurface(run);
        }
    }
    // A run is noted whenever the font is in use, drawn or not, with "" in place of a null text.
    if (font && font->inUse) {
        detail::NoteTextRun(detail::TextRunNote{font->id, &font->desc, x, y, text ? text : "", textRGB,
                                                backRGB, opaque, drawn});
    }
    return drawn;
}

} // namespace plat
