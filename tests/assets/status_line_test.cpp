// The status line over the brightest ground the game can put under it: each stage's scrolling
// planes, the home base, the bosses' hulls and the explosions, each placed where it is brightest
// under the line. Each digit and label must stand out from what lies around its strokes.
// With SKARDEN_STATUS_SHOTS set to a folder, every frame is also written there as a PPM picture.
#include "game/hud.h"
#include "support/game_fixture.h"
#include "support/screen_reader.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

using drawtest::Picture;

float Luma(uint32_t xrgb) {
    return (0.3f * float(xrgb >> 16 & 255) + 0.59f * float(xrgb >> 8 & 255) + 0.11f * float(xrgb & 255)) /
           255;
}

// One picture drawn whole, or one cell of it, at a place on the screen.
struct Layer {
    const int* picture;
    int left, top, right, bottom;
    int x, y;
};

// The mean light of the status band (the field's top 25 rows) if the cell (left, top) of size
// w x h were drawn at (x, y).
float BandLight(const Picture& sprite, int left, int top, int w, int h, int x, int y) {
    float sum = 0;
    int n = 0;
    for (int sy = std::max(0, y); sy < std::min(25, y + h); ++sy)
        for (int sx = std::max(FieldX0, x); sx < std::min(FieldX0 + 360, x + w); ++sx, ++n)
            sum += Luma(sprite.At(left + sx - x, top + sy - y));
    return n ? sum / float(25 * 360) : 0;
}

// A scrolling plane's tiles (440 x 480, at x FieldX0 - 40), shifted to where they are brightest
// under the status band.
std::vector<Layer> Plane(const int& picture) {
    const Picture sprite = screenread::Sprite(picture);
    int best = 0;
    float bestLight = -1;
    for (int shift = 0; shift < 480; shift += 2) {
        const float light = BandLight(sprite, 0, 0, 440, 480, FieldX0 - 40, shift - 480) +
                            BandLight(sprite, 0, 0, 440, 480, FieldX0 - 40, shift);
        if (light > bestLight)
            bestLight = light, best = shift;
    }
    std::vector<Layer> tiles;
    for (int y = best - 480; y < ScreenH; y += 480)
        tiles.push_back({&picture, 0, 0, 440, 480, FieldX0 - 40, y});
    return tiles;
}

// A picture (or one cell of it) centred on the field and raised until its brightest rows lie
// under the status band; with `across`, repeated across the field.
std::vector<Layer> Brightest(const int& picture, int left, int top, int w, int h, bool across = false) {
    const Picture sprite = screenread::Sprite(picture);
    const int x = across ? FieldX0 : FieldX0 + (360 - w) / 2;
    int best = 0;
    float bestLight = -1;
    for (int y = 0; y > 25 - h; --y) {
        const float light = BandLight(sprite, left, top, w, h, x, y);
        if (light > bestLight)
            bestLight = light, best = y;
    }
    std::vector<Layer> layers;
    for (int at = x; at < (across ? FieldX0 + 360 : x + 1); at += w)
        layers.push_back({&picture, left, top, left + w, top + h, at, best});
    return layers;
}

// The brightest of a sheet's `cells` cells of w x h side by side.
int BrightestCell(const int& picture, int cells, int w, int h) {
    const Picture sprite = screenread::Sprite(picture);
    int best = 0;
    float bestLight = -1;
    for (int c = 0; c < cells; ++c) {
        float light = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                light += Luma(sprite.At(c * w + x, y));
        if (light > bestLight)
            bestLight = light, best = c;
    }
    return best * w;
}

std::vector<Layer> Explosions(const int& picture, int cells, int size) {
    return Brightest(picture, BrightestCell(picture, cells, size, size), 0, size, size, true);
}

std::vector<Layer> Join(std::initializer_list<std::vector<Layer>> parts) {
    std::vector<Layer> all;
    for (const std::vector<Layer>& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// A cell that the status line draws: which cell of which picture, and where.
struct StatusCell {
    const int* picture;
    int left, top, width, height;
    int x, y;
    std::string name;
};

// The cells that DrawStatus draws for these digit strings of the score, high score, lives and
// power count, where the status line puts them.
std::vector<StatusCell> StatusCells(const char* score, const char* high, const char* lives,
                                    const char* power) {
    std::vector<StatusCell> cells;
    auto digits = [&](const screenread::DigitSheet& sheet, const char* text, int x, int y, int pitch,
                      const char* what) {
        for (int i = 0; text[i]; ++i) {
            const int d = text[i] - '0';
            if (x + pitch * i >= FieldX0)
                cells.push_back({sheet.picture, sheet.left + sheet.step * d, sheet.top, sheet.width,
                                 sheet.height, x + pitch * i, y, std::string(what) + " digit " + text[i]});
        }
    };
    digits(screenread::LargeDigits, score, FieldX0 - 20, 0, 20, "score");
    digits(screenread::SmallDigits, high, FieldX0 + 160, 6, 10, "high score");
    digits(screenread::SmallDigits, lives, FieldX0 + 280, 6, 10, "lives");
    digits(screenread::SmallDigits, power, FieldX0 + 340, 6, 10, "power");
    cells.push_back({&imgMYMY, 200, 70, 24, 10, FieldX0 + 255, 6, "lives label"});
    cells.push_back({&imgMYMY, 170, 70, 24, 10, FieldX0 + 315, 6, "power label"});
    return cells;
}

// How far a cell's light strokes stand out on the screen: the mean light of its stroke pixels
// (light in the picture) less the mean light of the screen pixels around them (not light in the
// picture, next to a stroke pixel, inside the cell and the field).
float StrokeContrast(const Picture& screen, const StatusCell& c) {
    const Picture sprite = screenread::Sprite(*c.picture);
    auto light = [&](int x, int y) { return Luma(sprite.At(c.left + x, c.top + y)) >= 0.5f; };
    auto onField = [&](int x, int y) {
        return c.x + x >= FieldX0 && c.x + x < FieldX0 + 360 && c.y + y >= 0 && c.y + y < ScreenH;
    };
    float stroke = 0, around = 0;
    int strokes = 0, arounds = 0;
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            if (!onField(x, y))
                continue;
            const float shown = Luma(screen.At(c.x + x, c.y + y));
            if (light(x, y)) {
                stroke += shown, ++strokes;
                continue;
            }
            bool next = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    next = next || (nx >= 0 && ny >= 0 && nx < c.width && ny < c.height && light(nx, ny));
                }
            if (next)
                around += shown, ++arounds;
        }
    if (strokes == 0 || arounds == 0)
        return 0;
    return stroke / float(strokes) - around / float(arounds);
}

void WritePpm(const Picture& p, const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return;
    std::fprintf(f, "P6\n%d %d\n255\n", p.w, p.h);
    for (uint32_t px : p.px) {
        const unsigned char rgb[3] = {uint8_t(px >> 16), uint8_t(px >> 8), uint8_t(px)};
        std::fwrite(rgb, 1, 3, f);
    }
    std::fclose(f);
}

class StatusLine : public GameTest {};

} // namespace

TEST_F(StatusLine, ReadsOverTheBrightestGroundOfEveryStage) {
    struct Ground {
        const char* name;
        std::vector<Layer> layers;
    };
    const std::vector<Ground> grounds = {
        {"stage1-planes", Join({Plane(imgBBACK8S), Plane(imgBBACK4S), Plane(imgBBACK1S)})},
        {"stage1-home-base", Join({Plane(imgBBACK8S), Brightest(imgKiti01, 0, 0, 360, 360)})},
        {"stage1-boss", Join({Plane(imgBBACK1S), Brightest(imgBOSS11, 0, 0, 440, 360)})},
        {"stage2-planes", Join({Plane(imgBBACK8S), Plane(imgBBACK5S), Plane(imgBBACK2S)})},
        {"stage2-boss", Join({Plane(imgBBACK2S), Brightest(imgBOSS71, 0, 0, 500, 400)})},
        {"stage3-planes", Join({Plane(imgBBACK8S), Plane(imgBBACK4S), Plane(imgBBACK5S), Plane(imgBBACK3S)})},
        {"stage3-boss", Join({Plane(imgBBACK3S), Brightest(imgBOSS41, 0, 0, 440, 380)})},
        {"ship-explosion", Join({Plane(imgBBACK1S), Explosions(imgGFBAK1, 8, 60)})},
        {"enemy-explosion", Join({Plane(imgBBACK1S), Explosions(imgZBAK3B, 10, 80)})},
        {"enemy-explosion-2", Join({Plane(imgBBACK3S), Explosions(imgZBAK2B, 10, 80)})},
        {"boss-burst", Join({Plane(imgBBACK3S), Explosions(imgBBAK1B, 4, 160)})},
        {"boss-defeat", Join({Plane(imgBBACK2S), Explosions(imgZBAK1B, 10, 60)})},
    };
    // Every digit shows somewhere on the line: the score's last eight, the high score, "003" lives
    // and power 17.
    scoreState.score = 198765430;
    scoreState.highScore = 123456789;
    scoreState.lives = 3;
    scoreState.powerCount = 17;
    const std::vector<StatusCell> cells = StatusCells("198765430", "123456789", "003", "17");
    const char* shots = std::getenv("SKARDEN_STATUS_SHOTS");
    for (const Ground& g : grounds) {
        SCOPED_TRACE(g.name);
        qeDraw::ClearBackBuffer();
        for (const Layer& l : g.layers)
            qeDraw::DrawObject(l.x, l.y, *l.picture, l.left, l.top, l.right, l.bottom);
        DrawStatus();
        const Picture screen = drawtest::ReadSurface(qeDraw::BackBufferSurface());
        if (shots)
            WritePpm(screen, std::string(shots) + "/" + g.name + ".ppm");
        for (const StatusCell& c : cells) {
            const float contrast = StrokeContrast(screen, c);
            EXPECT_GE(contrast, 0.35f) << c.name << " at " << c.x << ", " << c.y;
        }
    }
}
