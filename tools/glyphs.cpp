/*
 * Turns text into geometry in two ways. TextShape parses each character's stroke string into line
 * segments in picture pixels, applying the pen advance, slant, stretch and unit scale, and keeps
 * the segments grouped per glyph with a bounding box. Distance then finds the nearest stroke,
 * skipping glyphs whose box is already farther away than the best hit so far. TextWidth predicts
 * the laid-out width from the same advance rule without building any segments. PixelText instead
 * stamps a 5 x 7 bitmap per character straight into a Picture, and PixelTextWidth measures that
 * with the same six-column advance.
 */
#include "glyphs.h"

#include <cstdlib>
#include <cstring>

namespace art {

namespace {

// Each glyph: polylines separated by '|', points "x,y" on the 4 x 6 grid (y down).
const char* StrokesOf(char ch) {
    // Unknown characters, space among them, fall to the empty string, so they add no segments but
    // still advance the pen in the constructor.
    switch (ch) {
    case 'A':
        return "0,6 0,1.2 1.2,0 2.8,0 4,1.2 4,6|0,3.4 4,3.4";
    case 'B':
        return "0,0 3,0 4,1 4,2 3,3 0,3|3,3 4,4 4,5 3,6 0,6 0,0";
    case 'C':
        return "4,1 3,0 1,0 0,1 0,5 1,6 3,6 4,5";
    case 'D':
        return "0,0 2.8,0 4,1.2 4,4.8 2.8,6 0,6 0,0";
    case 'E':
        return "4,0 0,0 0,6 4,6|0,3 3,3";
    case 'F':
        return "4,0 0,0 0,6|0,3 3,3";
    case 'G':
        return "4,1 3,0 1,0 0,1 0,5 1,6 3,6 4,5 4,3.2 2.2,3.2";
    case 'H':
        return "0,0 0,6|4,0 4,6|0,3 4,3";
    case 'I':
        return "1,0 3,0|2,0 2,6|1,6 3,6";
    case 'J':
        return "4,0 4,5 3,6 1,6 0,5";
    case 'K':
        return "0,0 0,6|0,3.2 1.2,3.2 4,0|1.2,3.2 4,6";
    case 'L':
        return "0,0 0,6 4,6";
    case 'M':
        return "0,6 0,0 2,3 4,0 4,6";
    case 'N':
        return "0,6 0,0 4,6 4,0";
    case 'O':
        return "1,0 3,0 4,1 4,5 3,6 1,6 0,5 0,1 1,0";
    case 'P':
        return "0,6 0,0 3,0 4,1 4,2.2 3,3.2 0,3.2";
    case 'Q':
        return "1,0 3,0 4,1 4,5 3,6 1,6 0,5 0,1 1,0|2.6,4.6 4,6";
    case 'R':
        return "0,6 0,0 3,0 4,1 4,2.2 3,3.2 0,3.2|2.2,3.2 4,6";
    case 'S':
        return "4,1 3,0 1,0 0,1 0,2 1,3 3,3 4,4 4,5 3,6 1,6 0,5";
    case 'T':
        return "0,0 4,0|2,0 2,6";
    case 'U':
        return "0,0 0,5 1,6 3,6 4,5 4,0";
    case 'V':
        return "0,0 0,3 2,6 4,3 4,0";
    case 'W':
        return "0,0 0.8,6 2,3 3.2,6 4,0";
    case 'X':
        return "0,0 4,6|4,0 0,6";
    case 'Y':
        return "0,0 2,3 4,0|2,3 2,6";
    case 'Z':
        return "0,0 4,0 0,6 4,6";
    case '0':
        return "1,0 3,0 4,1 4,5 3,6 1,6 0,5 0,1 1,0|1.2,4.4 2.8,1.6";
    case '1':
        return "0.8,1.2 2,0 2,6|0.8,6 3.2,6";
    case '2':
        return "0,1 1,0 3,0 4,1 4,2.2 0,6 4,6";
    case '3':
        return "0,1 1,0 3,0 4,1 4,2 3,3 1.4,3|3,3 4,4 4,5 3,6 1,6 0,5";
    case '4':
        return "3,6 3,0 0,4 4,4";
    case '5':
        return "4,0 0,0 0,3 3,3 4,4 4,5 3,6 0,6";
    case '6':
        return "4,1 3,0 1,0 0,1 0,5 1,6 3,6 4,5 4,4 3,3 0,3";
    case '7':
        return "0,0 4,0 4,1 1.6,6";
    case '8':
        return "1,0 3,0 4,1 4,2 3,3 1,3 0,2 0,1 1,0|1,3 0,4 0,5 1,6 3,6 4,5 4,4 3,3";
    case '9':
        return "0,5 1,6 3,6 4,5 4,1 3,0 1,0 0,1 0,2 1,3 4,3";
    case '?':
        return "0,1 1,0 3,0 4,1 4,2 2,3.4 2,4.2|2,5.7 2,6";
    case '!':
        return "2,0 2,4.2|2,5.7 2,6";
    case '.':
        return "2,5.7 2,6";
    case ',':
        return "2,5.4 1.6,6.6";
    case ':':
        return "2,1.7 2,2|2,4.7 2,5";
    case '-':
        return "1,3 3,3";
    case '/':
        return "0.4,6 3.6,0";
    case '\'':
        return "2,0 2,1.4";
    default:
        return "";
    }
}

} // namespace

TextShape::TextShape(std::string_view text, V2 origin, const TextStyle& st) {
    float penX = 0;
    // Bounds start inverted so that the first stored glyph's box replaces them; if no character
    // yields a segment they stay inverted.
    bounds_ = {1e9f, 1e9f, -1e9f, -1e9f};
    for (char ch : text) {
        const char* strokes = StrokesOf(ch);
        // first is the index in segs_ where this glyph's segments will start; count is filled in
        // once its string has been parsed.
        Glyph g{segs_.size(), 0, {1e9f, 1e9f, -1e9f, -1e9f}};
        // Each glyph starts a fresh polyline, so no segment ever joins the last point of one
        // letter to the first point of the next.
        V2 prev{};
        bool havePrev = false;
        const char* p = strokes;
        while (*p) {
            // A '|' ends the current polyline: the next point starts a new stroke instead of
            // connecting to the previous one.
            if (*p == '|') {
                havePrev = false;
                ++p;
                continue;
            }
            if (*p == ' ') {
                ++p;
                continue;
            }
            // strtof stops at the comma, which is stepped over, and then reads y, leaving p on the
            // following space, '|' or terminator. Example "0,3.4": gx = 0, then gy = 3.4.
            char* end = nullptr;
            const float gx = std::strtof(p, &end);
            p = end + 1; // skip ','
            const float gy = std::strtof(p, &end);
            p = end;
            // The shear is applied in grid units before stretching and scaling, so the baseline
            // (gy = 6) stays put and the top row moves right by 6 * slant units. Example: slant
            // 0.25, unit 4, stretchX 1, penX 0 puts point (0,0) 6 pixels right of origin.x.
            const V2 pt{origin.x + (penX + (gx + st.slant * (6 - gy)) * st.stretchX) * st.unit,
                        origin.y + gy * st.unit};
            // Consecutive points of one polyline form one segment, so a polyline of n points gives
            // n - 1 segments.
            if (havePrev) {
                segs_.push_back({prev, pt});
            }
            prev = pt;
            havePrev = true;
            // The box grows with every parsed point. Because it holds both ends of each segment
            // and is convex, it holds every segment whole, and Distance relies on this.
            g.box.x0 = std::min(g.box.x0, pt.x), g.box.y0 = std::min(g.box.y0, pt.y);
            g.box.x1 = std::max(g.box.x1, pt.x), g.box.y1 = std::max(g.box.y1, pt.y);
        }
        g.count = segs_.size() - g.first;
        // Glyphs without segments are not stored, so Distance never visits them and they leave
        // bounds_ untouched.
        if (g.count > 0) {
            glyphs_.push_back(g);
            bounds_.x0 = std::min(bounds_.x0, g.box.x0), bounds_.y0 = std::min(bounds_.y0, g.box.y0);
            bounds_.x1 = std::max(bounds_.x1, g.box.x1), bounds_.y1 = std::max(bounds_.y1, g.box.y1);
        }
        // The advance is four grid units plus spacing, stretched like the letters but not sheared.
        // It happens for blank characters too, so a space leaves a full letter gap: with spacing
        // 1.6 and stretchX 1 that is 5.6 units per character.
        penX += (4 + st.spacing) * st.stretchX;
    }
}

float TextShape::Distance(V2 p) const {
    // With no stored glyphs the result stays 1e9, farther away than any real shape.
    float best = 1e9f;
    for (const Glyph& g : glyphs_) {
        // This is the distance from p to the glyph's box, zero when p is inside. It is a lower
        // bound on the distance to any segment in the box, so a box no closer than best cannot
        // improve the result.
        const float ox = std::max({g.box.x0 - p.x, p.x - g.box.x1, 0.0f});
        const float oy = std::max({g.box.y0 - p.y, p.y - g.box.y1, 0.0f});
        if (ox * ox + oy * oy >= best * best) {
            continue;
        }
        for (size_t k = g.first; k < g.first + g.count; ++k) {
            best = std::min(best, SdSegment(p, segs_[k].a, segs_[k].b));
        }
    }
    return best;
}

Box TextShape::Bounds(float margin) const {
    return {bounds_.x0 - margin, bounds_.y0 - margin, bounds_.x1 + margin, bounds_.y1 + margin};
}

// Each character advances 4 + spacing units, and the last gap is dropped. Example: "ABC" with
// spacing 1.6, stretchX 1 and unit 4 gives (3 * 5.6 - 1.6) * 4 = 60.8 pixels. Slant is not
// counted, so sheared text reaches up to 6 * slant units farther right at its top.
float TextWidth(std::string_view text, const TextStyle& st) {
    return (text.size() * (4 + st.spacing) - st.spacing) * st.stretchX * st.unit;
}

namespace {

// Rows of a 5 x 7 letter, top first, bit 4 is the left column.
const uint8_t* PixelRows(char ch) {
    // This is returned for every character missing from the table, so such characters draw nothing
    // yet still take a full advance.
    static const uint8_t kSpace[7] = {0, 0, 0, 0, 0, 0, 0};
    struct Entry {
        char ch;
        uint8_t rows[7];
    };
    static const Entry kFont[] = {
        {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
        {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
        {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}},
        {'D', {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}},
        {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}},
        {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
        {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}},
        {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
        {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}},
        {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
        {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}},
        {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
        {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}},
        {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
        {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
        {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
        {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}},
        {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
        {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}},
        {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
        {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
        {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
        {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}},
        {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
        {'Y', {0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04}},
        {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
        {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}},
        {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
        {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}},
        {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
        {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}},
        {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
        {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}},
        {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
        {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}},
        {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
        {'.', {0, 0, 0, 0, 0, 0x0C, 0x0C}},
        {':', {0, 0x0C, 0x0C, 0, 0x0C, 0x0C, 0}},
        {'-', {0, 0, 0, 0x1F, 0, 0, 0}},
        {'!', {0x04, 0x04, 0x04, 0x04, 0x04, 0, 0x04}},
        {'?', {0x0E, 0x11, 0x01, 0x02, 0x04, 0, 0x04}},
        {'/', {0x01, 0x01, 0x02, 0x04, 0x08, 0x10, 0x10}},
        {'(', {0x02, 0x04, 0x08, 0x08, 0x08, 0x04, 0x02}},
        {')', {0x08, 0x04, 0x02, 0x02, 0x02, 0x04, 0x08}},
        {'x', {0, 0, 0x11, 0x0A, 0x04, 0x0A, 0x11}},
        {'\'', {0x04, 0x04, 0x08, 0, 0, 0, 0}},
    };
    // The lookup is a linear, case-sensitive scan, so lowercase letters other than 'x' fall back
    // to blank.
    for (const Entry& e : kFont) {
        if (e.ch == ch) {
            return e.rows;
        }
    }
    return kSpace;
}

} // namespace

void PixelText(Picture& pic, std::string_view text, int x, int y, RGB top, RGB bottom, int scale) {
    int pen = x;
    for (char ch : text) {
        const uint8_t* rows = PixelRows(ch);
        for (int r = 0; r < 7; ++r) {
            // Row 0 takes top and row 6 takes bottom, with the rows between blended evenly; every
            // scaled copy of a font row shares that row's single colour.
            const RGB col = Mix(top, bottom, r / 6.0f);
            for (int c = 0; c < 5; ++c) {
                // Bit 4 (0x10) is column 0, so shifting the mask right walks the five columns from
                // left to right.
                if (!(rows[r] & (0x10 >> c))) {
                    continue;
                }
                for (int sy = 0; sy < scale; ++sy) {
                    for (int sx = 0; sx < scale; ++sx) {
                        // Full coverage makes Over replace the pixel outright. Over drops pixels
                        // outside the picture but does not consult the clip rectangle.
                        pic.Over(pen + c * scale + sx, y + r * scale + sy, col, 1);
                    }
                }
            }
        }
        // Each character takes five columns plus one empty column.
        pen += 6 * scale;
    }
}

int PixelTextWidth(std::string_view text, int scale) {
    // The final empty column is left out. Example: "AB" at scale 2 gives 2 * 6 * 2 - 2 = 22
    // pixels; empty text gives 0.
    return text.empty() ? 0 : static_cast<int>(text.size()) * 6 * scale - scale;
}

} // namespace art
