// The player's ship: a white and steel-blue delta fighter with twin engines, drawn as relief and
// rolled for its bank frames; its exhaust flame; its option pod.
#include "art.h"

namespace art {

namespace {

const Material kHull{Hex(0xd4dbe8), 0.55f, 30, 0.35f};
const Material kHullShade{Hex(0x9aa6ba), 0.45f, 24, 0.35f};
const Material kAccent{Hex(0x2f5fb0), 0.6f, 36, 0.3f};
const Material kDark{Hex(0x2a2e38), 0.4f, 20, 0.3f};
const Material kGlass{Hex(0x10243c), 1.4f, 70, 0.35f, Hex(0x06243c)};
const Material kNozzle{Hex(0x1a1c22), 0.3f, 16, 0.2f, Hex(0x2a6cff) * 0.9f};

} // namespace

void DrawShip(Relief& r, V2 origin, float k) {
    // Ship coordinates: the 60 x 70 frame, nose up, centre line x = 30.
    auto S = [&](V2 p) { return V2{(p.x - origin.x) / k, (p.y - origin.y) / k}; };
    auto box = [&](float x0, float y0, float x1, float y1) {
        return Box{origin.x + x0 * k, origin.y + y0 * k, origin.x + x1 * k, origin.y + y1 * k};
    };
    const float cx = 30;

    // Wings: a swept delta with a notch at the trailing edge.
    static const V2 wing[] = {{27, 25}, {9, 47}, {5, 55}, {7, 58}, {14, 57}, {22, 53}, {27, 52}};
    r.Solid(
        box(0, 20, 60, 62), [&](V2 p) { return SdPolygon(Sym(S(p), cx), wing) * k; }, 1.0f * k, 1.6f * k,
        2.5f * k, kHull);
    // Blue leading-edge band and a darker trailing section.
    static const V2 band[] = {{27, 25}, {9, 47}, {7.5f, 50}, {27, 29.5f}};
    r.Coat(
        box(0, 20, 60, 55), [&](V2 p) { return SdPolygon(Sym(S(p), cx), band) * k; }, kAccent);
    static const V2 rear[] = {{14, 57}, {22, 53}, {27, 52}, {27, 49}, {12, 54}};
    r.Coat(
        box(0, 45, 60, 62), [&](V2 p) { return SdPolygon(Sym(S(p), cx), rear) * k; }, kHullShade);
    // Wing cannons along the outer wing.
    r.Dome(
        box(0, 34, 60, 60),
        [&](V2 p) {
            return (SdSegment(Sym(S(p), cx), {10.5f, 38}, {10.5f, 54}) - 1.3f) * k;
        },
        2.2f * k, 1.6f * k, 1.3f * k, kHullShade);
    r.Coat(
        box(0, 34, 60, 42),
        [&](V2 p) {
            return (SdSegment(Sym(S(p), cx), {10.5f, 37}, {10.5f, 39.5f}) - 1.0f) * k;
        },
        kDark);

    // Engine nacelles.
    r.Dome(
        box(15, 40, 45, 66),
        [&](V2 p) {
            return SdBox(Sym(S(p), cx), {23.2f, 54}, {3.6f, 10.5f}, 3.0f) * k;
        },
        2.5f * k, 3.5f * k, 3.0f * k, kHullShade);
    r.Solid(
        box(15, 60, 45, 67),
        [&](V2 p) {
            return SdBox(Sym(S(p), cx), {23.2f, 63.5f}, {2.8f, 2.0f}, 1.0f) * k;
        },
        4.0f * k, 0.5f * k, 1.0f * k, kNozzle);

    // Fuselage.
    static const V2 body[] = {{30, 2},  {28.2f, 9},  {26.5f, 20}, {25.2f, 34},
                              {25, 48}, {25.8f, 58}, {27.5f, 62}, {30, 62}};
    r.Dome(
        box(20, 0, 40, 64), [&](V2 p) { return SdPolygon(Sym(S(p), cx), body) * k; }, 3.0f * k, 5.5f * k,
        4.5f * k, kHull);
    // Nose cone and spine accent.
    r.Coat(
        box(20, 0, 40, 12), [&](V2 p) { return (S(p).y - 9) * k; }, kAccent, 0.85f);
    r.Coat(
        box(20, 34, 40, 60), [&](V2 p) { return (std::fabs(S(p).x - cx) - 1.2f) * k; }, kAccent, 0.9f);
    // Air intakes beside the canopy.
    r.Shift(
        box(20, 28, 40, 40),
        [&](V2 p) {
            return SdBox(Sym(S(p), cx), {26.2f, 34}, {1.0f, 4.0f}, 0.8f) * k;
        },
        -2.0f * k, 0.8f * k, &kDark);
    // Canopy.
    r.Dome(
        box(24, 12, 36, 34),
        [&](V2 p) {
            return SdEllipse(S(p), {cx, 22.5f}, {3.1f, 8.0f}) * k;
        },
        7.0f * k, 2.6f * k, 2.6f * k, kGlass);
    // Panel lines.
    for (float y : {38.0f, 47.0f}) {
        r.Shift(
            box(20, y - 1, 40, y + 1), [&](V2 p) { return (std::fabs(S(p).y - y) - 0.18f) * k; }, -0.8f * k,
            0.3f * k);
    }
    r.Shift(
        box(0, 20, 60, 62),
        [&](V2 p) {
            return (SdSegment(Sym(S(p), cx), {22, 40}, {13, 51}) - 0.15f) * k;
        },
        -0.6f * k, 0.3f * k);

    // Navigation lights at the wing tips and a cyan vent light on each nacelle.
    const Material red{Hex(0x401010), 0.2f, 10, 0, Hex(0xff3030) * 1.6f};
    const Material green{Hex(0x104010), 0.2f, 10, 0, Hex(0x30ff60) * 1.4f};
    r.Coat(
        box(0, 50, 12, 60),
        [&](V2 p) {
            return SdCircle(S(p), {6.5f, 55.5f}, 1.1f) * k;
        },
        red);
    r.Coat(
        box(48, 50, 60, 60),
        [&](V2 p) {
            return SdCircle(S(p), {53.5f, 55.5f}, 1.1f) * k;
        },
        green);
    const Material vent{Hex(0x103040), 0.2f, 10, 0, Hex(0x40d0ff) * 1.2f};
    r.Coat(
        box(15, 48, 45, 56),
        [&](V2 p) {
            return SdBox(Sym(S(p), cx), {23.2f, 51.5f}, {1.6f, 0.6f}) * k;
        },
        vent);
}

namespace {

// Bank angle of frame f (0..6, 3 level): frames 0..2 roll to the right, 4..6 to the left.
float BankAngle(int f) {
    return (3 - f) * 0.26f;
}

void PaintShipFrame(Picture& pic, int dx, float angle) {
    Relief r(60, 70, 4);
    DrawShip(r, {0, 0}, 1);
    Lighting light;
    light.bloomRadius = 4;
    light.bloom = 0.8f;
    if (angle != 0) {
        Render(Roll(r, 30, angle), pic, light, dx, 0);
    } else {
        Render(r, pic, light, dx, 0);
    }
}

// A flame plume pointing down from (x, y0), `len` long, flickering with `seed`.
RGB Plume(V2 p, float x, float y0, float len, float width, uint32_t seed) {
    const float t = (p.y - y0) / len;
    if (t < -0.1f || t > 1.2f) {
        return {};
    }
    const float wob = Noise(p.y * 0.35f, static_cast<float>(seed), seed) * 0.6f;
    const float half = width * (1 - 0.85f * Clamp01(t)) + 0.2f;
    const float dx = std::fabs(p.x - x - wob * t) / half;
    const float core = std::exp(-dx * dx * 2.5f) * Clamp01(1 - t) * Smooth(-0.1f, 0.05f, t);
    const float outer = std::exp(-dx * dx * 0.7f) * Clamp01(1.15f - t) * Smooth(-0.1f, 0.1f, t);
    const float flick = 0.85f + 0.3f * Noise(p.y * 0.2f + seed * 3.1f, p.x * 0.2f, seed + 7);
    return (RGB{1.0f, 1.0f, 1.0f} * (core * 1.4f) + Hex(0x2f7dff) * (outer * 1.3f) +
            Hex(0x48e8ff) * (core * 0.6f)) *
           flick;
}

} // namespace

void PaintShipSheet(Picture& pic, int) {
    for (int f = 0; f < 7; ++f) {
        PaintShipFrame(pic, 60 * f, BankAngle(f));
    }
}

// A full roll in twenty steps (variant 1..20), or the ship level (variant 0).
void PaintShipRoll(Picture& pic, int v) {
    PaintShipFrame(pic, 0, v == 0 ? 0 : (v - 1) * (2 * kPi / 20));
}

// Three flame frames side by side (60 x 80 each), or one frame (a picture 60 wide).
void PaintShipFlame(Picture& pic, int) {
    const int frames = pic.w / 60;
    static const float kLen[] = {15, 11, 13.5f};
    for (int f = 0; f < frames; ++f) {
        const float len = kLen[f % 3];
        Light(pic, 60 * f, 55, 60 * f + 60, 80, 3, [&](V2 p) {
            const V2 q{p.x - 60 * f, p.y};
            return Plume(q, 23.2f, 64, len, 2.6f, 11 + f) + Plume(q, 36.8f, 64, len, 2.6f, 31 + f);
        });
    }
    pic.keyCut = 0.12f;
}

// The program's icon: the ship climbing out of a round night-blue badge, its engines lit. One
// picture for every size: everything is laid out in fractions of the picture's width, and the
// smaller the picture, the finer the samples.
void PaintIcon(Picture& pic, int) {
    const float size = static_cast<float>(pic.w);
    const V2 c{size / 2, size / 2};
    const float radius = size * 0.48f, rim = std::max(1.0f, size / 32);
    const int ss = size < 24 ? 8 : 4;
    Paint(pic, ss, [&](V2 p) {
        const float d = SdCircle(p, c, radius);
        const float t = Clamp01((p.y - (c.y - radius)) / (2 * radius));
        const RGB body = Mix(Hex(0x163670), Hex(0x040814), Smooth(0.0f, 1.0f, t));
        const RGB col = Mix(body, Hex(0x4aa8ff), Cover(-d - rim, 1.0f));
        return Px{col, Cover(d, 1.0f)};
    });
    // The ship's frame is 60 x 70, the hull from y 8 to 62 and the wings from x 5 to 55: the wings
    // span two thirds of the badge, the hull a little above the centre so that the flames fit below.
    const float k = size * 0.66f / 50;
    const V2 origin{c.x - 30 * k, c.y - 35 * k - size * 0.06f};
    Light(pic, ss, [&](V2 p) {
        if (SdCircle(p, c, radius - rim) > 0) {
            return RGB{};
        }
        const V2 q{(p.x - origin.x) / k, (p.y - origin.y) / k};
        return Plume(q, 23.2f, 62, 14, 2.8f, 11) + Plume(q, 36.8f, 62, 14, 2.8f, 31);
    });
    Relief r(pic.w, pic.h, ss);
    DrawShip(r, origin, k);
    Lighting light;
    light.bloomRadius = std::max(1, pic.w / 16);
    light.bloom = 0.6f;
    light.shadowReach = size / 8;
    Render(r, pic, light);
}

// The option pod: a small armoured sphere with a cyan eye.
void PaintOption(Picture& pic, int) {
    Relief r(pic.w, pic.h, 4);
    const V2 c{pic.w / 2.0f, pic.h / 2.0f};
    const float R = pic.w * 0.36f;
    r.Dome(
        r.All(), [&](V2 p) { return SdCircle(p, c, R); }, 0, R * 0.8f, R, kHull);
    r.Coat(
        r.All(), [&](V2 p) { return std::fabs(p.y - c.y) - R * 0.18f; }, kAccent);
    r.Shift(
        r.All(), [&](V2 p) { return SdCircle(p, c, R * 0.38f); }, -2, 1, &kDark);
    const Material eye{Hex(0x103040), 1.0f, 60, 0.2f, Hex(0x50e0ff) * 1.5f};
    r.Coat(
        r.All(), [&](V2 p) { return SdCircle(p, c, R * 0.22f); }, eye);
    Render(r, pic);
}

} // namespace art
