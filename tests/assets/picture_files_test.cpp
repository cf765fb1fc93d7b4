// The generated pictures beside the program: every picture of the load list is a 24-bit BMP of its
// table size; every rectangle the game cuts from a picture lies inside it and shows something;
// the background tiles join seamlessly when stacked; solid sprites have no see-through holes; the
// ending pictures cover the whole field.
#include "state/asset_table.h"
#include "tools/picture_sizes.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

struct Bitmap {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb; // top row first, 3 bytes a pixel
    bool Visible(int x, int y) const {
        const uint8_t* p = &rgb[3 * (static_cast<size_t>(y) * width + x)];
        return p[0] | p[1] | p[2];
    }
    int Channel(int x, int y, int c) const { return rgb[3 * (static_cast<size_t>(y) * width + x) + c]; }
};

uint32_t Le(const std::vector<uint8_t>& d, size_t at, int bytes) {
    uint32_t v = 0;
    for (int k = bytes - 1; k >= 0; --k) {
        v = v << 8 | d[at + k];
    }
    return v;
}

// Reads an uncompressed bottom-up 24-bit BMP; on any other form returns why in `error`.
Bitmap ReadBmp(const std::string& path, std::string& error) {
    std::ifstream in(std::string(SKARDEN_DATA_DIR) + path, std::ios::binary);
    const std::vector<uint8_t> d(std::istreambuf_iterator<char>(in), {});
    Bitmap bmp;
    if (d.size() < 54 || d[0] != 'B' || d[1] != 'M') {
        error = "missing or not a BMP";
        return bmp;
    }
    const uint32_t offset = Le(d, 10, 4), header = Le(d, 14, 4);
    const int32_t w = static_cast<int32_t>(Le(d, 18, 4)), h = static_cast<int32_t>(Le(d, 22, 4));
    if (header != 40 || Le(d, 26, 2) != 1 || Le(d, 28, 2) != 24 || Le(d, 30, 4) != 0 || w <= 0 || h <= 0) {
        error = "not an uncompressed bottom-up 24-bit BMP";
        return bmp;
    }
    const size_t stride = (static_cast<size_t>(w) * 3 + 3) & ~size_t{3};
    if (Le(d, 2, 4) != d.size() || d.size() != offset + stride * h) {
        error = "size fields do not match the pixel rows";
        return bmp;
    }
    bmp.width = w, bmp.height = h;
    bmp.rgb.resize(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = &d[offset + stride * (h - 1 - y)];
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &bmp.rgb[3 * (static_cast<size_t>(y) * w + x)];
            p[0] = row[3 * x + 2], p[1] = row[3 * x + 1], p[2] = row[3 * x];
        }
    }
    return bmp;
}

Bitmap Load(const std::string& path) {
    std::string error;
    Bitmap bmp = ReadBmp(path, error);
    EXPECT_TRUE(error.empty()) << path << ": " << error;
    return bmp;
}

// The regions of the pixels of a w x h cell for which in(x, y) holds: pixels side by side (not
// corner to corner) share a region, and every region that touches the cell's border is one,
// Outside. The generator finds its pockets by walking out from a seed; this joins sets row by row
// (union-find) instead, so that a fault in the generator's walk is not repeated here.
constexpr int Outside = -1, NotIn = -2;
template <class In> std::vector<int> Regions(int w, int h, In in) {
    const int n = w * h; // the last set stands for everything beyond the border
    std::vector<int> parent(static_cast<size_t>(n) + 1);
    for (int i = 0; i <= n; ++i) {
        parent[i] = i;
    }
    auto root = [&](int i) {
        while (parent[i] != i) {
            i = parent[i] = parent[parent[i]];
        }
        return i;
    };
    auto join = [&](int a, int b) { parent[root(a)] = root(b); };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (!in(x, y)) {
                continue;
            }
            if (x == 0 || y == 0 || x == w - 1 || y == h - 1) {
                join(y * w + x, n);
            }
            if (x + 1 < w && in(x + 1, y)) {
                join(y * w + x, y * w + x + 1);
            }
            if (y + 1 < h && in(x, y + 1)) {
                join(y * w + x, (y + 1) * w + x);
            }
        }
    }
    std::vector<int> region(static_cast<size_t>(n), NotIn);
    const int outside = root(n);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (in(x, y)) {
                const int r = root(y * w + x);
                region[y * w + x] = r == outside ? Outside : r;
            }
        }
    }
    return region;
}

// The key-coloured pixels of a rectangle that its border cannot reach through key colour: holes the
// scenery shows through.
int SeeThroughPixels(const Bitmap& bmp, int x0, int y0, int w, int h) {
    const std::vector<int> region = Regions(w, h, [&](int x, int y) { return !bmp.Visible(x0 + x, y0 + y); });
    return static_cast<int>(std::count_if(region.begin(), region.end(), [](int r) { return r >= 0; }));
}

} // namespace

TEST(PictureFiles, EveryPictureOfTheLoadListIsA24BitBmpOfItsTableSize) {
    auto check = [&](const char* path) {
        SCOPED_TRACE(path);
        const PictureSize* size = FindPictureSize(path);
        ASSERT_NE(size, nullptr) << "no size in the table";
        std::string error;
        const Bitmap bmp = ReadBmp(path, error);
        ASSERT_TRUE(error.empty()) << error;
        EXPECT_EQ(bmp.width, size->width);
        EXPECT_EQ(bmp.height, size->height);
    };
    auto sound = [](const char* path) {
        std::ifstream in(std::string(SKARDEN_DATA_DIR) + path, std::ios::binary);
        EXPECT_TRUE(in.good()) << path;
    };
#define SKARDEN_PIC(handle, path) check(path);
#define SKARDEN_SND(handle, path) sound(path);
    SKARDEN_ASSET_LIST(SKARDEN_PIC, SKARDEN_SND)
#undef SKARDEN_PIC
#undef SKARDEN_SND
    sound("MIDI/QRNB1.MID");
    sound("MIDI/QRNBEND.MID");
}

namespace {

// A run of equal cells the game cuts from a picture: the first cell and the step to the next.
struct DrawnCells {
    const char* path;
    int left, top, right, bottom;
    int cells = 1, step = 0;
};

// Every rectangle drawn from a picture outside the bullet pools (those are checked against the
// pool catalogue itself).
const DrawnCells kDrawn[] = {
    {"IMAGE/TITLEC.BMP", 0, 0, 440, 480},
    {"IMAGE/BACK/BBACK1S.BMP", 0, 0, 440, 480},
    {"IMAGE/BACK/BBACK2S.BMP", 0, 0, 440, 480},
    {"IMAGE/BACK/BBACK3S.BMP", 0, 0, 440, 480},
    {"IMAGE/BACK/BBACK4S.BMP", 0, 0, 440, 480},
    {"IMAGE/BACK/BBACK5S.BMP", 0, 0, 440, 480},
    {"IMAGE/BACK/BBACK8S.BMP", 0, 0, 440, 480},
    {"IMAGE/BACK/Kiti01.BMP", 0, 0, 360, 360},
    {"IMAGE/MYMY.BMP", 139, 70, 142, 80, 7, 3},    // star streaks
    {"IMAGE/MYMY.BMP", 8, 70, 15, 80, 10, 7},      // small digits
    {"IMAGE/MYMY.BMP", 200, 70, 224, 80},          // lives label
    {"IMAGE/MYMY.BMP", 170, 70, 194, 80},          // power label
    {"IMAGE/MYME1.BMP", 0, 0, 60, 70, 7, 60},      // bank frames
    {"IMAGE/MYME1F1.BMP", 0, 0, 60, 80, 3, 60},    // exhaust flame
    {"IMAGE/GFBAK1.BMP", 0, 0, 60, 60, 8, 60},     // explosion, row 0
    {"IMAGE/GFBAK1.BMP", 60, 60, 120, 120, 7, 60}, // explosion, row 1 from column 1
    {"IMAGE/SFLH6.BMP", 0, 0, 60, 60},
    {"IMAGE/SFLH7.BMP", 0, 0, 60, 60},
    {"IMAGE/SFLH8.BMP", 0, 0, 60, 60},
    {"IMAGE/SFLHV1.BMP", 120, 0, 180, 60},
    {"IMAGE/SFLHV2.BMP", 0, 0, 60, 60, 5, 60},
    {"IMAGE/FLHST12.BMP", 0, 0, 70, 50},
    {"IMAGE/FLHST2.BMP", 0, 0, 70, 36},
    {"IMAGE/FLHST22.BMP", 0, 0, 124, 70},
    {"IMAGE/RPANEL3R.BMP", 0, 0, 60, 50},
    {"IMAGE/FRAY1.BMP", 0, 0, 16, 16, 5, 16},
    {"IMAGE/ZAKU/SZAK1.BMP", 0, 0, 60, 60},
    {"IMAGE/ZAKU/SZAK10.BMP", 0, 0, 70, 80},
    {"IMAGE/ZAKU/SZAK9.BMP", 0, 0, 80, 80},
    {"IMAGE/ZAKU/SZAK6.BMP", 0, 0, 80, 80},
    {"IMAGE/ZAKU/SZAK8.BMP", 0, 0, 80, 80},
    {"IMAGE/ZAKU/SZAK6_1.BMP", 0, 0, 80, 80},
    {"IMAGE/ZFIRE1.BMP", 0, 0, 20, 70, 20, 20},
    {"IMAGE/ZFIRE2.BMP", 0, 0, 20, 70, 20, 20},
    {"IMAGE/ZBAK3B.BMP", 0, 0, 80, 80, 10, 80},
    {"IMAGE/ZBAK2B.BMP", 0, 0, 80, 80, 10, 80},
    {"IMAGE/ZBAK6B.BMP", 0, 0, 40, 40, 10, 40},
    {"IMAGE/ZBAK1B.BMP", 0, 0, 60, 60, 10, 60},
    {"IMAGE/BBAK1B.BMP", 0, 0, 160, 160, 4, 160},
    {"IMAGE/SPOWER1.BMP", 0, 0, 60, 60},
    {"IMAGE/COIN1.BMP", 0, 0, 30, 30},
    {"IMAGE/COIN2.BMP", 0, 0, 30, 30},
    {"IMAGE/COINBK1.BMP", 0, 0, 80, 80, 10, 80},
    {"IMAGE/BOSS/BOSS11.BMP", 0, 0, 440, 360},
    {"IMAGE/BOSS/BOS111.BMP", 0, 0, 480, 480},
    {"IMAGE/BOSS/BOSS71.BMP", 0, 0, 500, 400},
    {"IMAGE/BOSS/BOSS71_1.BMP", 0, 0, 500, 400},
    {"IMAGE/BOSS/BOSS71_2.BMP", 0, 0, 500, 400},
    {"IMAGE/BOSS/BOSS71_1.BMP", 0, 0, 500, 400},
    {"IMAGE/BOSS/BOSS41.BMP", 0, 0, 440, 380},
    {"IMAGE/BOSS/BOSS41_1.BMP", 0, 0, 440, 380},
    {"IMAGE/BOSS/BOSS41_2.BMP", 0, 0, 440, 380},
    {"IMAGE/BOSS/BOSS41_3.BMP", 0, 0, 440, 380},
    {"IMAGE/HAHEN2.BMP", 0, 0, 14, 14},
    {"IMAGE/SUJI09_2.BMP", 0, 0, 20, 25, 10, 20},
    {"IMAGE/RANKING1.BMP", 0, 0, 400, 100},
    {"IMAGE/CONTINU1.BMP", 0, 0, 200, 100},
    {"IMAGE/MYGOODN.BMP", 0, 0, 300, 100},
    {"IMAGE/VNCG1.BMP", 0, 0, 440, 480},
    {"IMAGE/VNCG2.BMP", 0, 0, 440, 480},
    {"IMAGE/VAL16241.BMP", 0, 0, 16, 16, 24, 16}, // small enemies' shots, look 0
    {"IMAGE/VALL301.BMP", 0, 0, 30, 30},          // their lines, look 1
    {"IMAGE/VALL302.BMP", 0, 0, 30, 30},          // their single shots, look 1
};

// The sixteen laser pictures: left half and right half.
std::vector<DrawnCells> AllDrawn() {
    std::vector<DrawnCells> all(std::begin(kDrawn), std::end(kDrawn));
    static std::vector<std::string> laser;
    for (int n = 51; n <= 66; ++n) {
        laser.push_back("IMAGE/MYRCL" + std::to_string(n) + "G.BMP");
    }
    for (const std::string& path : laser) {
        all.push_back({path.c_str(), 0, 0, 120, 280, 2, 120});
    }
    return all;
}

} // namespace

TEST(PictureFiles, EveryDrawnCellLiesInsideItsPictureAndShowsSomething) {
    for (const DrawnCells& d : AllDrawn()) {
        SCOPED_TRACE(d.path);
        const PictureSize* size = FindPictureSize(d.path);
        ASSERT_NE(size, nullptr);
        const int lastRight = d.right + (d.cells - 1) * d.step;
        ASSERT_TRUE(d.left >= 0 && d.top >= 0 && d.left < d.right && d.top < d.bottom);
        ASSERT_LE(lastRight, size->width);
        ASSERT_LE(d.bottom, size->height);
        const Bitmap bmp = Load(d.path);
        ASSERT_EQ(bmp.width, size->width);
        for (int k = 0; k < d.cells; ++k) {
            int shown = 0;
            for (int y = d.top; y < d.bottom; ++y) {
                for (int x = d.left + k * d.step; x < d.right + k * d.step; ++x) {
                    shown += bmp.Visible(x, y);
                }
            }
            const int area = (d.right - d.left) * (d.bottom - d.top);
            EXPECT_GE(shown, std::min(8, area / 4)) << "cell " << k << " is (nearly) empty";
        }
    }
}

// Stacked tiles: the last row must run on into the first as smoothly as neighbouring rows do.
TEST(PictureFiles, BackgroundTilesJoinSeamlesslyWhenStacked) {
    for (const char* path : {"IMAGE/BACK/BBACK1S.BMP", "IMAGE/BACK/BBACK2S.BMP", "IMAGE/BACK/BBACK3S.BMP",
                             "IMAGE/BACK/BBACK4S.BMP", "IMAGE/BACK/BBACK5S.BMP", "IMAGE/BACK/BBACK6S.BMP",
                             "IMAGE/BACK/BBACK8S.BMP"}) {
        SCOPED_TRACE(path);
        const Bitmap bmp = Load(path);
        ASSERT_GT(bmp.height, 2);
        auto rowStep = [&](int a, int b) {
            double sum = 0;
            for (int x = 0; x < bmp.width; ++x) {
                for (int c = 0; c < 3; ++c) {
                    sum += std::abs(bmp.Channel(x, a, c) - bmp.Channel(x, b, c));
                }
            }
            return sum / bmp.width;
        };
        double inner = 0;
        for (int y = 0; y + 1 < bmp.height; ++y) {
            inner += rowStep(y, y + 1);
        }
        inner /= bmp.height - 1;
        EXPECT_LE(rowStep(bmp.height - 1, 0), 2.0 * inner + 1.0);
    }
}

// Key-coloured pixels inside a solid sprite would show the scenery through it: every pure-black
// pixel of these pictures must be reachable from the picture's border through pure black. (The
// third boss is left out: its great ring stands free of the keep, and the scenery shows between;
// so are the wrecked states, whose torn hull may show it too.)
TEST(PictureFiles, SolidSpritesHaveNoSeeThroughHoles) {
    const DrawnCells kSolid[] = {
        {"IMAGE/MYME1.BMP", 0, 0, 60, 70, 7, 60},  {"IMAGE/ZAKU/SZAK1.BMP", 0, 0, 60, 60},
        {"IMAGE/ZAKU/SZAK10.BMP", 0, 0, 70, 80},   {"IMAGE/ZAKU/SZAK9.BMP", 0, 0, 80, 80},
        {"IMAGE/ZAKU/SZAK6.BMP", 0, 0, 80, 80},    {"IMAGE/ZAKU/SZAK8.BMP", 0, 0, 80, 80},
        {"IMAGE/ZAKU/SZAK6_1.BMP", 0, 0, 80, 80},  {"IMAGE/SPOWER1.BMP", 0, 0, 60, 60},
        {"IMAGE/COIN1.BMP", 0, 0, 30, 30},         {"IMAGE/BOSS/BOSS11.BMP", 0, 0, 440, 360},
        {"IMAGE/BOSS/BOSS71.BMP", 0, 0, 500, 400}, {"IMAGE/BOSS/BOSS71_1.BMP", 0, 0, 500, 400},
        {"IMAGE/BACK/Kiti01.BMP", 0, 0, 360, 360}, {"IMAGE/CONTINU1.BMP", 0, 0, 200, 100},
    };
    for (const DrawnCells& d : kSolid) {
        SCOPED_TRACE(d.path);
        const Bitmap bmp = Load(d.path);
        for (int k = 0; k < d.cells; ++k) {
            EXPECT_EQ(SeeThroughPixels(bmp, d.left + k * d.step, d.top, d.right - d.left, d.bottom - d.top),
                      0)
                << "cell " << k;
        }
    }
}

// The ending pictures are drawn over the moving stars only: within the field (x 40 to 400 of the
// picture) nothing may be transparent.
TEST(PictureFiles, EndingPicturesCoverTheField) {
    for (const char* path : {"IMAGE/VNCG1.BMP", "IMAGE/VNCG2.BMP"}) {
        SCOPED_TRACE(path);
        const Bitmap bmp = Load(path);
        int clear = 0;
        for (int y = 0; y < bmp.height; ++y) {
            for (int x = 40; x < 400 && x < bmp.width; ++x) {
                clear += !bmp.Visible(x, y);
            }
        }
        EXPECT_EQ(clear, 0);
    }
}

namespace {

// The status line's lettering: strokes, lighter than the dark edge around them (bevelled strokes
// have shaded sides; their lit parts are at least half as light as white).
float Luma(const Bitmap& bmp, int x, int y) {
    return (0.3f * bmp.Channel(x, y, 0) + 0.59f * bmp.Channel(x, y, 1) + 0.11f * bmp.Channel(x, y, 2)) / 255;
}
constexpr float EdgeLuma = 0.25f; // the edge is at most this light
bool Stroke(const Bitmap& bmp, int x, int y) {
    return Luma(bmp, x, y) > EdgeLuma;
}
bool Light(const Bitmap& bmp, int x, int y) {
    return Luma(bmp, x, y) >= 0.5f;
}

// The cells of the status line: the large and small digits and the two labels.
const DrawnCells kStatusCells[] = {
    {"IMAGE/SUJI09_2.BMP", 0, 0, 20, 25, 10, 20}, // score digits
    {"IMAGE/MYMY.BMP", 8, 70, 15, 80, 10, 7},     // small digits
    {"IMAGE/MYMY.BMP", 200, 70, 224, 80},         // lives label
    {"IMAGE/MYMY.BMP", 170, 70, 194, 80},         // power label
};

// The strokes of cell k: '#' where they are.
std::string Strokes(const Bitmap& bmp, const DrawnCells& d, int k) {
    std::string s;
    for (int y = d.top; y < d.bottom; ++y)
        for (int x = d.left + k * d.step; x < d.right + k * d.step; ++x)
            s += Stroke(bmp, x, y) ? '#' : '.';
    return s;
}

// The counters of cell k: regions of at least two pixels off the strokes that the cell's border
// cannot reach without crossing a stroke (a lone pixel between shaded strokes is no counter).
int Counters(const Bitmap& bmp, const DrawnCells& d, int k) {
    const int x0 = d.left + k * d.step;
    const std::vector<int> region = Regions(d.right - d.left, d.bottom - d.top,
                                            [&](int x, int y) { return !Stroke(bmp, x0 + x, d.top + y); });
    std::map<int, int> sizes;
    for (int r : region) {
        if (r >= 0) {
            ++sizes[r];
        }
    }
    return static_cast<int>(std::count_if(sizes.begin(), sizes.end(), [](auto& s) { return s.second >= 2; }));
}

} // namespace

// The status line's digits must read at game size: no two share a shape, and each keeps its
// counters.
TEST(PictureFiles, StatusDigitsAreDistinctAndKeepTheirCounters) {
    struct Sheet {
        DrawnCells cells;
        int counters[10];
    };
    const Sheet kSheets[] = {
        {kStatusCells[0], {1, 0, 0, 0, 1, 0, 1, 0, 2, 1}},
        {kStatusCells[1], {1, 0, 0, 0, 1, 0, 1, 0, 2, 1}},
    };
    for (const Sheet& sheet : kSheets) {
        SCOPED_TRACE(sheet.cells.path);
        const Bitmap bmp = Load(sheet.cells.path);
        for (int a = 0; a < 10; ++a) {
            EXPECT_EQ(Counters(bmp, sheet.cells, a), sheet.counters[a]) << "counters of " << a;
            for (int b = a + 1; b < 10; ++b)
                EXPECT_NE(Strokes(bmp, sheet.cells, a), Strokes(bmp, sheet.cells, b)) << a << " and " << b;
        }
    }
}

// Over explosions and bright hulls the status line must still read: every pixel of its lettering
// that is lighter than a dark edge is ringed by pixels that show (none of its eight neighbours in
// the cell is the transparent key), so the ground never touches a stroke; the counters are filled
// (nothing inside the lettering is see-through); and the strokes stay light.
TEST(PictureFiles, StatusLetteringHasADarkEdgeAndDarkCounters) {
    for (const DrawnCells& d : kStatusCells) {
        SCOPED_TRACE(d.path);
        const Bitmap bmp = Load(d.path);
        for (int k = 0; k < d.cells; ++k) {
            SCOPED_TRACE("cell " + std::to_string(k));
            const int x0 = d.left + k * d.step, x1 = d.right + k * d.step;
            int touching = 0, light = 0;
            for (int y = d.top; y < d.bottom; ++y)
                for (int x = x0; x < x1; ++x) {
                    light += Light(bmp, x, y);
                    if (!Stroke(bmp, x, y))
                        continue;
                    for (int ny = std::max(y - 1, d.top); ny <= std::min(y + 1, d.bottom - 1); ++ny)
                        for (int nx = std::max(x - 1, x0); nx <= std::min(x + 1, x1 - 1); ++nx)
                            touching += !bmp.Visible(nx, ny);
                }
            EXPECT_EQ(touching, 0) << "key pixels next to the lettering's light";
            EXPECT_EQ(SeeThroughPixels(bmp, x0, d.top, x1 - x0, d.bottom - d.top), 0);
            EXPECT_GE(light, 10) << "too few light stroke pixels";
        }
    }
}
