// Screens and lettering: the title logo, digits, the ranking header, the continue prompt, the
// congratulation banner, the two ending pictures and the small message panels.
#include "art.h"
#include "sculpt.h"

namespace art {

namespace {

const RGB kOutline = Hex(0x06080e);

// Letters as bevelled metal with a colour gradient from `top` to `bottom`, a dark outline and a
// coloured glow behind.
struct LogoStyle {
    TextStyle text;
    float half = 4;       // half the stroke width
    float outline = 2.5f; // dark outline around the strokes
    RGB top = Hex(0xf4f8ff), bottom = Hex(0x4a7cd8);
    RGB glow = Hex(0x2060ff);
    float glowSize = 10;
    float metal = 0.55f;
};

void LogoText(Picture& pic, std::string_view text, V2 origin, const LogoStyle& ls) {
    const TextShape shape(text, origin, ls.text);
    const Box b = shape.Bounds(ls.half + ls.outline + ls.glowSize * 2);
    const int x0 = static_cast<int>(std::floor(b.x0)), y0 = static_cast<int>(std::floor(b.y0));
    const int x1 = static_cast<int>(std::ceil(b.x1)), y1 = static_cast<int>(std::ceil(b.y1));
    if (ls.glowSize > 0) {
        Light(pic, x0, y0, x1, y1, 1, [&](V2 p) {
            const float d = std::max(0.0f, shape.Distance(p) - ls.half);
            return ls.glow * (std::exp(-d / ls.glowSize) * 0.9f);
        });
    }
    Paint(pic, x0, y0, x1, y1, 2, [&](V2 p) {
        return Px{kOutline, Cover(shape.Distance(p) - ls.half - ls.outline, 1.0f)};
    });
    // The strokes as relief in a local box.
    const int bw = x1 - x0, bh = y1 - y0;
    Relief r(bw, bh, 3);
    const float glyphTop = b.y0 + ls.half + ls.outline + ls.glowSize * 2, glyphH = 6 * ls.text.unit;
    r.Edit(r.All(), [&](V2 q, int k) {
        const V2 p{q.x + x0, q.y + y0};
        const float d = shape.Distance(p) - ls.half;
        const float cov = Cover(d, 1.0f / r.s);
        if (cov <= 0) {
            return;
        }
        const float t = Clamp01(-d / (ls.half * 0.75f));
        r.height[k] = ls.half * 0.9f * t;
        r.cover[k] = cov;
        const float g = Clamp01((p.y - glyphTop) / glyphH);
        Material m{Mix(ls.top, ls.bottom, Smooth(0.2f, 0.95f, g)), 1.0f, 50, ls.metal};
        r.SetMaterial(k, m, 1);
    });
    Lighting light;
    light.shadowReach = 0;
    light.bloom = 0;
    light.rim = 0.3f;
    Render(r, pic, light, x0, y0);
}

// Plain filled text with an outline, for small lines.
void PlainText(Picture& pic, std::string_view text, V2 origin, const TextStyle& st, float half, RGB top,
               RGB bottom, float outline = 1.2f) {
    const TextShape shape(text, origin, st);
    const Box b = shape.Bounds(half + outline + 2);
    const float h = 6 * st.unit;
    Paint(pic, static_cast<int>(b.x0), static_cast<int>(b.y0), static_cast<int>(b.x1) + 1,
          static_cast<int>(b.y1) + 1, 3, [&](V2 p) {
              const float d = shape.Distance(p);
              const float fill = Cover(d - half, 1.0f);
              const float edge = Cover(d - half - outline, 1.0f);
              const RGB c = Mix(top, bottom, Clamp01((p.y - origin.y) / h));
              return Px{Mix(kOutline, c, edge > 0 ? fill / edge : 0), edge};
          });
}

float Centre(std::string_view text, const TextStyle& st, float cx) {
    return cx - TextWidth(text, st) / 2;
}

// The largest letter unit, up to `most`, at which the text (with its slant and a stroke margin)
// fits in `width` pixels.
float FitUnit(std::string_view text, TextStyle st, float width, float most) {
    st.unit = 1;
    const float perUnit = TextWidth(text, st) + st.slant * 6 * st.stretchX + 1.2f;
    return std::min(most, width / perUnit);
}

// A framed panel: near-black glass with a bevelled cyan-steel rim.
void Panel(Picture& pic, Box b, RGB accent) {
    Relief r(pic.w, pic.h, 3);
    const V2 c{(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2}, half{(b.x1 - b.x0) / 2, (b.y1 - b.y0) / 2};
    r.Solid(
        b, [&](V2 p) { return SdBox(p, c, half, 6); }, 0, 3, 3, Material{Hex(0x8090a8), 0.8f, 40, 0.6f});
    r.Shift(
        b,
        [&](V2 p) {
            return SdBox(p, c, {half.x - 4, half.y - 4}, 4);
        },
        -2.5f, 0.8f);
    r.Coat(
        b,
        [&](V2 p) {
            return SdBox(p, c, {half.x - 4, half.y - 4}, 4);
        },
        Material{Hex(0x0c1422), 0.3f, 20, 0.2f});
    r.Coat(
        b,
        [&](V2 p) {
            return std::fabs(SdBox(p, c, {half.x - 2, half.y - 2}, 5)) - 0.6f;
        },
        Lamp(accent, 1.0f));
    Render(r, pic);
}

} // namespace

// The title picture: the logo over the upper field, start and control prompts below; the rest is
// the transparent key, so the scenery scrolls behind.
void PaintTitle(Picture& pic, int) {
    const float cx = 220;
    LogoStyle big;
    big.text.unit = 9.0f, big.text.spacing = 1.35f, big.text.slant = 0.16f;
    big.half = 4.4f, big.outline = 2.8f;
    LogoStyle upper = big;
    upper.text.unit = 7.0f, upper.half = 3.6f, upper.top = Hex(0xfff4d8), upper.bottom = Hex(0xd88a28);
    upper.glow = Hex(0xff7a20);
    // A streak of light behind the logo.
    Light(pic, 40, 90, 400, 250, 1, [&](V2 p) {
        const float dy = (p.y - 178) / 14;
        const float fade = std::exp(-std::pow((p.x - cx) / 150, 4.0f));
        return Hex(0x3a7cff) * (std::exp(-dy * dy) * fade * 0.7f);
    });
    LogoText(pic, "VORNA", {Centre("VORNA", upper.text, cx) - 8, 92}, upper);
    LogoText(pic, "SKARDEN", {Centre("SKARDEN", big.text, cx) - 10, 150}, big);
    TextStyle sub;
    sub.unit = 1.9f, sub.spacing = 2.6f;
    const char* line = "SF SHOOTING  VERSION 2";
    PlainText(pic, line, {Centre(line, sub, cx), 226}, sub, 0.75f, Hex(0xd8f4ff), Hex(0x7ac8ff));
    const float lw = TextWidth(line, sub);
    for (float side : {-1.0f, 1.0f}) {
        const float xa = cx + side * (lw / 2 + 10), xb = cx + side * (lw / 2 + 60);
        Paint(pic, static_cast<int>(std::min(xa, xb)) - 2, 228, static_cast<int>(std::max(xa, xb)) + 2, 236,
              3, [&](V2 p) {
                  const float d = SdSegment(p, {xa, 231.5f}, {xb, 231.5f}) - 0.7f;
                  return Px{Mix(Hex(0x7ac8ff), Hex(0x1a3a80), std::fabs(p.x - xa) / 50), Cover(d, 1.0f)};
              });
    }

    TextStyle prompt;
    prompt.unit = 2.6f, prompt.spacing = 2.0f;
    PlainText(pic, "PUSH ENTER KEY", {Centre("PUSH ENTER KEY", prompt, cx), 318}, prompt, 1.0f, Hex(0xfff8e0),
              Hex(0xffb040), 1.6f);
    static const char* kHelp[] = {"F1 F2 F3  STAGE SELECT", "M  MOUSE    K  KEYBOARD",
                                  "SHIFT C  SHOT    CTRL V  BACK SHOT", "S  PAUSE    T  TITLE    ESC  QUIT"};
    for (int i = 0; i < 4; ++i) {
        const int w = PixelTextWidth(kHelp[i]);
        const int x = static_cast<int>(cx) - w / 2, y = 356 + 14 * i;
        // A dark backing under the small letters, so they read over any scenery.
        for (int yy = y - 3; yy < y + 10; ++yy) {
            for (int xx = x - 5; xx < x + w + 5; ++xx) {
                pic.Over(xx, yy, Hex(0x0a1020), 1);
            }
        }
        PixelText(pic, kHelp[i], x, y, Hex(0xd0e4ff), Hex(0x80a8e0));
    }
    TextStyle credit;
    credit.unit = 1.5f, credit.spacing = 2.2f;
    PlainText(pic, "SKARDEN WORKS", {Centre("SKARDEN WORKS", credit, cx), 440}, credit, 0.6f, Hex(0x9aa8c0),
              Hex(0x6a7890));
    pic.keyCut = 0.1f;
}

// Digits: SUJI09_2 ten 20 x 25 cells in bevelled white-to-blue; SUJI09 ten 7 x 10 cells.
void PaintDigits(Picture& pic, int v) {
    if (v == 1) {
        for (int d = 0; d < 10; ++d) {
            const char s[2] = {static_cast<char>('0' + d), 0};
            PlainText(pic, s, {d * 7 + 1.2f, 1.5f}, TextStyle{1.15f}, 0.55f, Hex(0xffffff), Hex(0x80c0ff),
                      0.5f);
        }
        return;
    }
    LogoStyle ls;
    ls.text.unit = 3.3f;
    ls.half = 1.5f, ls.outline = 1.1f, ls.glowSize = 0;
    ls.top = Hex(0xffffff), ls.bottom = Hex(0x3a90ff);
    ls.metal = 0.35f;
    for (int d = 0; d < 10; ++d) {
        pic.Clip(d * 20, 0, d * 20 + 20, 25);
        const char s[2] = {static_cast<char>('0' + d), 0};
        LogoText(pic, s, {d * 20 + 3.4f, 2.6f}, ls);
        // The score lies over the field, bosses' hulls included: dark counters keep the digits
        // hollow there, and a closed dark edge keeps their strokes apart from the ground.
        DarkEdge(pic, d * 20, 0, d * 20 + 20, 25, kLetterEdge);
    }
    pic.Unclip();
}

// The ranking header (400 x 100, shown clipped to the field from x 20 to 380).
void PaintRankingHeader(Picture& pic, int) {
    LogoStyle ls;
    ls.text.unit = 6.0f, ls.text.spacing = 1.6f, ls.text.slant = 0.12f;
    ls.half = 3.0f, ls.outline = 2.2f, ls.glowSize = 8;
    ls.top = Hex(0xfff6d8), ls.bottom = Hex(0xd89030), ls.glow = Hex(0xff8a20);
    LogoText(pic, "RANKING", {Centre("RANKING", ls.text, 200), 14}, ls);
    Paint(pic, 30, 60, 370, 66, 3, [&](V2 p) {
        const float d = std::fabs(p.y - 63) - 1.0f;
        const float fade = 1 - std::pow(std::fabs(p.x - 200) / 170, 3.0f);
        return Px{Mix(Hex(0x3a60c0), Hex(0xd8f0ff), fade), Cover(d, 1.0f) * (fade > 0 ? 1.0f : 0.0f)};
    });
    TextStyle small;
    small.unit = 1.8f, small.spacing = 2.2f;
    PlainText(pic, "RANK", {28, 78}, small, 0.7f, Hex(0xd0e8ff), Hex(0x80b0ff));
    PlainText(pic, "SCORE", {Centre("SCORE", small, 200), 78}, small, 0.7f, Hex(0xd0e8ff), Hex(0x80b0ff));
    pic.keyCut = 0.1f;
}

// The continue prompt (200 x 100): a framed panel asking for Y.
void PaintContinue(Picture& pic, int) {
    Panel(pic, {2, 2, 198, 98}, Hex(0x40c0ff));
    LogoStyle ls;
    ls.text.spacing = 1.5f, ls.text.slant = 0.1f;
    ls.text.unit = FitUnit("CONTINUE?", ls.text, 176, 4.2f);
    ls.half = 2.2f, ls.outline = 1.6f, ls.glowSize = 4;
    ls.top = Hex(0xffffff), ls.bottom = Hex(0x40a0ff);
    LogoText(pic, "CONTINUE?", {Centre("CONTINUE?", ls.text, 100) - 3 * ls.text.unit * ls.text.slant, 22},
             ls);
    TextStyle st;
    st.unit = 2.0f, st.spacing = 2.0f;
    PlainText(pic, "PRESS Y KEY", {Centre("PRESS Y KEY", st, 100), 64}, st, 0.9f, Hex(0xfff4d0),
              Hex(0xffb040));
}

// The congratulation banner (300 x 100).
void PaintCongratulations(Picture& pic, int) {
    Light(pic, 0, 20, 300, 80, 1, [&](V2 p) {
        const float dy = (p.y - 46) / 16;
        return Hex(0xff9a30) * (std::exp(-dy * dy) * (1 - std::pow(std::fabs(p.x - 150) / 150, 2.0f)) * 0.6f);
    });
    LogoStyle ls;
    ls.text.spacing = 1.3f, ls.text.slant = 0.14f;
    ls.text.unit = FitUnit("CONGRATULATIONS", ls.text, 284, 3.9f);
    ls.half = 2.0f, ls.outline = 1.6f, ls.glowSize = 6;
    ls.top = Hex(0xfffbe0), ls.bottom = Hex(0xe09020), ls.glow = Hex(0xff8010);
    LogoText(pic, "CONGRATULATIONS",
             {Centre("CONGRATULATIONS", ls.text, 150) - 3 * ls.text.unit * ls.text.slant, 30}, ls);
    TextStyle st;
    st.unit = 1.8f, st.spacing = 2.4f;
    PlainText(pic, "MISSION COMPLETE", {Centre("MISSION COMPLETE", st, 150), 70}, st, 0.75f, Hex(0xe0f0ff),
              Hex(0x80b8ff));
    pic.keyCut = 0.1f;
}

namespace {

void StarBackdrop(Picture& pic, uint32_t seed, RGB top, RGB bottom) {
    Paint(pic, 1, [&](V2 p) {
        const float n = Fbm(p.x / 150, p.y / 150, seed, 4);
        RGB c = Mix(top, bottom, p.y / pic.h) + Hex(0x2a1040) * Smooth(0.1f, 0.8f, n) * 0.6f;
        return Px{c, 1};
    });
    Rng rng(seed + 1);
    for (int i = 0; i < 220; ++i) {
        const V2 c{rng.Range(0, static_cast<float>(pic.w)), rng.Range(0, static_cast<float>(pic.h))};
        const float b = rng.Range(0.2f, 1.0f);
        Glow(pic, c, i % 15 == 0 ? 4 : 1.5f, Mix(Hex(0xb8ccff), Hex(0xfff0d8), rng.Unit()) * b, 1.5f);
    }
}

// A lit planet: a sphere with cloud bands, night side and an atmosphere rim.
void Planet(Picture& pic, V2 c, float R, RGB land, RGB sea, RGB air, V2 sun, uint32_t seed) {
    Paint(pic, 2, [&](V2 p) {
        const V2 q = (p - c) * (1 / R);
        const float d2 = Dot(q, q);
        if (d2 > 1.0f) {
            return Px{{}, 0};
        }
        const float z = std::sqrt(1 - d2);
        const float lit = std::max(0.0f, q.x * sun.x + q.y * sun.y + z * 0.35f);
        const float u = std::atan2(q.x, z) * 1.2f, v = q.y * 1.6f;
        const float cont = Fbm(u * 2, v * 2, seed, 5);
        const float cloud = Smooth(0.1f, 0.7f, Fbm(u * 3 + 5, v * 6, seed + 1, 4));
        RGB surf = cont > 0.05f ? land * (0.7f + 0.5f * cont) : sea;
        surf = Mix(surf, Hex(0xf0f4ff), cloud * 0.8f);
        const float rim = std::pow(1 - z, 3.0f);
        RGB col = surf * (0.04f + 1.1f * lit) + air * (rim * (0.3f + 1.2f * lit));
        // City lights on the night side.
        if (lit < 0.05f && cont > 0.25f &&
            Hash01(static_cast<int>(p.x), static_cast<int>(p.y), seed) > 0.93f) {
            col += Hex(0xffc060) * 0.6f;
        }
        return Px{col, Cover((std::sqrt(d2) - 1) * R, 1.0f)};
    });
    // Atmosphere glow outside the limb, strongest on the day side.
    Light(pic, 1, [&](V2 p) {
        const V2 q = (p - c) * (1 / R);
        const float d = Len(q);
        if (d < 1) {
            return RGB{};
        }
        const float day = Clamp01(0.4f + (q.x * sun.x + q.y * sun.y) / d);
        return air * (std::exp(-(d - 1) * R / 10) * day * 0.9f);
    });
}

} // namespace

// The ending pictures, 440 x 480. 1: the citadel bursting over a ringed world while the ship
// climbs away; 2: the ship coming home to a blue world at sunrise.
void PaintEnding(Picture& pic, int v) {
    if (v == 1) {
        StarBackdrop(pic, 901, Hex(0x04040c), Hex(0x0c0a18));
        Planet(pic, {330, 470}, 230, Hex(0x9a6a40), Hex(0x4a3020), Hex(0xff9a50), {-0.7f, -0.6f}, 903);
        // The blast: white core, rings of fire, debris streaks.
        const V2 b{170, 150};
        Light(pic, 1, [&](V2 p) {
            const V2 q = p - b;
            const float d = Len(q) + 0.01f;
            const float a = std::atan2(q.y, q.x);
            const float rays = std::pow(std::fabs(std::cos(a * 7 + 0.3f)), 30.0f) * std::exp(-d / 140) * 1.2f;
            const float ring = std::exp(-std::pow((d - 95) / 5, 2.0f)) * (0.6f + 0.4f * Noise(a * 5, 1, 907));
            const float core = std::exp(-d / 28) * 2.5f;
            const float fire =
                Smooth(0.0f, 1.0f, 1 - d / 80) * (0.6f + 0.6f * Fbm(q.x / 20, q.y / 20, 905, 4));
            return RGB{1, 1, 1} * core + Hex(0xffb050) * (fire * 1.4f + rays) + Hex(0xff6a20) * ring;
        });
        Rng rng(911);
        for (int i = 0; i < 24; ++i) {
            const float a = rng.Range(0, 2 * kPi), d0 = rng.Range(40, 90), d1 = d0 + rng.Range(20, 70);
            const V2 dir{std::cos(a), std::sin(a)};
            const V2 p0 = b + dir * d0, p1 = b + dir * d1;
            Light(pic, static_cast<int>(std::min(p0.x, p1.x)) - 3, static_cast<int>(std::min(p0.y, p1.y)) - 3,
                  static_cast<int>(std::max(p0.x, p1.x)) + 4, static_cast<int>(std::max(p0.y, p1.y)) + 4, 2,
                  [&](V2 p) {
                      const float d = SdSegment(p, p0, p1);
                      const float t = Clamp01(Dot(p - p0, dir) / (d1 - d0));
                      return Hex(0xffd080) * (std::exp(-d * d) * t * 1.2f);
                  });
        }
        // The ship, large, climbing away towards the upper right.
        Relief r(150, 175, 2);
        DrawShip(r, {0, 0}, 2.5f);
        Lighting light;
        light.shadowReach = 12;
        Picture ship(150, 175);
        Render(Roll(r, 75, -0.35f), ship, light);
        Light(ship, 2, [&](V2 p) {
            float e = 0;
            for (float x : {58.0f, 92.0f}) {
                const float dx = (p.x - x) / 7, dy = (p.y - 160) / 14;
                e += std::exp(-dx * dx - dy * dy);
            }
            return Hex(0x60b0ff) * (e * 1.3f);
        });
        Blit(pic, ship, 210, 270);
    } else {
        StarBackdrop(pic, 921, Hex(0x02040c), Hex(0x081428));
        Planet(pic, {220, -330}, 470, Hex(0x4a8a48), Hex(0x1a4a9a), Hex(0x60b0ff), {0.55f, 0.65f}, 923);
        // The sun rising over the limb.
        const V2 sun{340, 128};
        Light(pic, 1, [&](V2 p) {
            const V2 q = p - sun;
            const float d = Len(q) + 0.01f;
            const float a = std::atan2(q.y, q.x);
            const float flare = std::exp(-std::fabs(q.y) / 3) * std::exp(-std::fabs(q.x) / 160) * 0.9f;
            const float rays = std::pow(std::fabs(std::cos(a * 6)), 40.0f) * std::exp(-d / 90) * 0.8f;
            return RGB{1, 0.97f, 0.9f} * (std::exp(-d / 12) * 2.2f + flare + rays) +
                   Hex(0xffb060) * (std::exp(-d / 60) * 0.6f);
        });
        // The home carrier far below, and the ship with a wingman flying up to it.
        Relief r(180, 210, 2);
        DrawShip(r, {0, 0}, 3.0f);
        Picture ship(180, 210);
        Lighting light;
        light.shadowReach = 12;
        Render(r, ship, light);
        Light(ship, 2, [&](V2 p) {
            float e = 0;
            for (float x : {69.6f, 110.4f}) {
                const float dx = (p.x - x) / 8, dy = (p.y - 200) / 12;
                e += std::exp(-dx * dx - dy * dy);
            }
            return Hex(0x60b0ff) * (e * 1.3f);
        });
        Blit(pic, ship, 130, 250);
        Relief w(60, 70, 3);
        DrawShip(w, {0, 0}, 1);
        Render(Roll(w, 30, 0.3f), pic, light, 80, 260);
        TextStyle st;
        st.unit = 2.4f, st.spacing = 2.2f;
        PlainText(pic, "MISSION COMPLETE", {Centre("MISSION COMPLETE", st, 220), 440}, st, 1.0f,
                  Hex(0xffffff), Hex(0x90c8ff), 1.6f);
    }
}

// Small panels. 0: MESO1 "STAGE CLEAR" (200 x 40); 1, 2: LEVEL0 "NORMAL", LEVEL1 "EXPERT" (120 x 30).
void PaintMessage(Picture& pic, int v) {
    static const char* kText[] = {"STAGE CLEAR", "NORMAL", "EXPERT"};
    static const RGB kAccent[] = {Hex(0xffb040), Hex(0x40c0ff), Hex(0xff4060)};
    Panel(pic, {1, 1, pic.w - 1.0f, pic.h - 1.0f}, kAccent[v % 3]);
    TextStyle st;
    st.spacing = 1.8f;
    st.unit = FitUnit(kText[v % 3], st, pic.w - 18.0f, pic.h / 12.0f);
    const float unitH = 6 * st.unit;
    PlainText(pic, kText[v % 3], {Centre(kText[v % 3], st, pic.w / 2.0f), (pic.h - unitH) / 2}, st,
              st.unit * 0.4f, Hex(0xffffff), Mix(kAccent[v % 3], RGB{1, 1, 1}, 0.3f));
}

} // namespace art
