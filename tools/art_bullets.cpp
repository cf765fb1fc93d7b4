// Enemy bullets: glowing shapes with white-hot cores, one hue family per pool sprite so that the
// patterns can be told apart in a crowded screen.
#include "art.h"

namespace art {

namespace {

struct Hue {
    RGB mid;  // body colour
    RGB edge; // rim and glow colour
};

const Hue kRed{Hex(0xff7a30), Hex(0xff2a10)};
const Hue kMagenta{Hex(0xff60d0), Hex(0xe0108a)};
const Hue kViolet{Hex(0xb070ff), Hex(0x6a20ff)};
const Hue kYellow{Hex(0xfff060), Hex(0xffa000)};
const Hue kGreen{Hex(0x90ff70), Hex(0x20c040)};
const Hue kCyan{Hex(0x80f0ff), Hex(0x10a0e0)};
const Hue kBlue{Hex(0x80a8ff), Hex(0x2050ff)};
const Hue kPink{Hex(0xffa0c0), Hex(0xff3070)};
const Hue kAmber{Hex(0xffc060), Hex(0xff6a00)};
const Hue kTeal{Hex(0x70ffd0), Hex(0x00b090)};
const Hue kWhite{Hex(0xf0f4ff), Hex(0x9ab0ff)};
const Hue kCrimson{Hex(0xff5060), Hex(0xc00020)};
const Hue kLime{Hex(0xd0ff60), Hex(0x70d000)};

// A glowing orb: white core, body in the hue, a bright ring near the rim, a halo outside.
void Orb(Picture& pic, V2 c, float r, const Hue& hue, float halo = 0.6f, float ring = 0.5f) {
    const int x0 = static_cast<int>(c.x - r * 2 - 1), y0 = static_cast<int>(c.y - r * 2 - 1);
    const int x1 = static_cast<int>(c.x + r * 2 + 2), y1 = static_cast<int>(c.y + r * 2 + 2);
    Light(pic, x0, y0, x1, y1, 3, [&](V2 p) {
        const float d = Len(p - c) / r;
        if (d <= 1) {
            return RGB{};
        }
        const float g = std::exp(-(d - 1) * 3.2f) * halo;
        return hue.edge * g;
    });
    Paint(pic, x0, y0, x1, y1, 3, [&](V2 p) {
        const float d = Len(p - c) / r;
        const float cov = Cover((d - 1) * r, 1.0f);
        if (cov <= 0) {
            return Px{{}, 0};
        }
        static const RGB kWhiteHot{1.0f, 1.0f, 1.0f};
        RGB col = d < 0.35f ? kWhiteHot : Mix(kWhiteHot, hue.mid, Smooth(0.3f, 0.65f, d));
        col = Mix(col, hue.edge, Smooth(0.65f, 1.0f, d));
        col += hue.mid * (std::exp(-(d - 0.82f) * (d - 0.82f) * 120) * ring);
        // A small glint at the upper left.
        const float gl = std::exp(-Len(p - (c + V2{-0.38f * r, -0.38f * r})) / (0.12f * r + 0.3f));
        col += RGB{1, 1, 1} * (gl * 0.5f);
        return Px{col, cov};
    });
}

// A spinning star: `points` points around the centre, turned by `angle`.
void Star(Picture& pic, V2 c, float r, int points, float angle, const Hue& hue, float inner = 0.45f) {
    const int x0 = static_cast<int>(c.x - r - 3), y0 = static_cast<int>(c.y - r - 3);
    const int x1 = static_cast<int>(c.x + r + 4), y1 = static_cast<int>(c.y + r + 4);
    Light(pic, x0, y0, x1, y1, 3, [&](V2 p) {
        const float d = Len(p - c) / r;
        return hue.edge * (std::exp(-d * 2.6f) * 0.55f);
    });
    Paint(pic, x0, y0, x1, y1, 3, [&](V2 p) {
        const V2 q = p - c;
        const float a = std::atan2(q.y, q.x) - angle;
        const float seg = 2 * kPi / points;
        const float u = std::fabs(std::fmod(std::fabs(a), seg) - seg / 2) / (seg / 2); // 0 at a point
        const float edge = r * (inner + (1 - inner) * (1 - u) * (1 - u));
        const float d = Len(q);
        const float cov = Cover(d - edge, 1.0f);
        if (cov <= 0) {
            return Px{{}, 0};
        }
        const float t = d / edge;
        RGB col = Mix(RGB{1, 1, 1}, hue.mid, Smooth(0.2f, 0.6f, d / r));
        col = Mix(col, hue.edge, Smooth(0.7f, 1.0f, t) * 0.8f);
        return Px{col, cov};
    });
}

// A hollow ring that spins: a bright arc travels round it.
void Ring(Picture& pic, V2 c, float r, float width, float angle, const Hue& hue) {
    const int x0 = static_cast<int>(c.x - r - width - 3), y0 = static_cast<int>(c.y - r - width - 3);
    const int x1 = static_cast<int>(c.x + r + width + 4), y1 = static_cast<int>(c.y + r + width + 4);
    Light(pic, x0, y0, x1, y1, 3, [&](V2 p) {
        const float d = std::fabs(Len(p - c) - r) / width;
        return hue.edge * (std::exp(-d * 1.6f) * 0.7f);
    });
    Paint(pic, x0, y0, x1, y1, 3, [&](V2 p) {
        const V2 q = p - c;
        const float d = std::fabs(Len(q) - r);
        const float cov = Cover(d - width * 0.5f, 1.0f);
        if (cov <= 0) {
            return Px{{}, 0};
        }
        const float a = std::atan2(q.y, q.x) - angle;
        const float arc = 0.5f + 0.5f * std::cos(a);
        RGB col = Mix(hue.edge, hue.mid, 1 - d / (width * 0.5f));
        col = Mix(col, RGB{1, 1, 1}, std::pow(arc, 6.0f) * 0.9f);
        return Px{col, cov};
    });
    Glow(pic, c, r * 0.7f, hue.mid * 0.5f, 2.5f);
}

// A teardrop pointing along `dir` (radians), rounded tail behind.
void Drop(Picture& pic, V2 c, float r, float dir, const Hue& hue) {
    const int x0 = static_cast<int>(c.x - r * 2 - 2), y0 = static_cast<int>(c.y - r * 2 - 2);
    const int x1 = static_cast<int>(c.x + r * 2 + 3), y1 = static_cast<int>(c.y + r * 2 + 3);
    auto sd = [&](V2 p) {
        const V2 q = Rot(p - c, -dir); // tip along +x
        const float body = SdCircle(q, {-r * 0.35f, 0}, r * 0.75f);
        const float tip = SdPolygon(
            q, std::array<V2, 3>{V2{r * 1.5f, 0}, V2{-r * 0.35f, -r * 0.72f}, V2{-r * 0.35f, r * 0.72f}});
        return SmoothMin(body, tip, r * 0.2f);
    };
    Light(pic, x0, y0, x1, y1, 3, [&](V2 p) {
        const float d = sd(p);
        return d <= 0 ? RGB{} : hue.edge * (std::exp(-d / (r * 0.35f)) * 0.6f);
    });
    Paint(pic, x0, y0, x1, y1, 3, [&](V2 p) {
        const float d = sd(p);
        const float cov = Cover(d, 1.0f);
        if (cov <= 0) {
            return Px{{}, 0};
        }
        const float depth = Clamp01(-d / (r * 0.6f));
        RGB col = Mix(hue.edge, hue.mid, Smooth(0.0f, 0.5f, depth));
        col = Mix(col, RGB{1, 1, 1}, Smooth(0.55f, 1.0f, depth));
        return Px{col, cov};
    });
}

// A long plasma lance pointing down, for the large never-fired bullets.
void Lance(Picture& pic, V2 top, V2 bottom, float width, const Hue& hue) {
    Light(pic, 3, [&](V2 p) {
        const float d = SdSegment(p, top, bottom);
        const float t = Clamp01((p.y - top.y) / (bottom.y - top.y));
        const float taper = width * (0.45f + 0.55f * std::sin(t * kPi));
        const float core = std::exp(-(d / taper) * (d / taper) * 3);
        const float halo = std::exp(-d / (taper * 1.2f)) * 0.7f;
        return RGB{1, 1, 1} * core + hue.mid * (core * 0.6f) + hue.edge * halo;
    });
}

const Hue& HueOf(int k) {
    static const Hue* kAll[] = {&kRed,  &kAmber,  &kYellow,  &kLime, &kGreen,   &kTeal, &kCyan,
                                &kBlue, &kViolet, &kMagenta, &kPink, &kCrimson, &kWhite};
    return *kAll[k % 13];
}

} // namespace

// Single bullets, one look per variant.
void PaintBullet(Picture& pic, int v) {
    const V2 c{pic.w / 2.0f, pic.h / 2.0f};
    const float R = std::min(pic.w, pic.h) / 2.0f;
    switch (v) {
    case 0:
        Orb(pic, c, R * 0.55f, kRed);
        break; // VALL301
    case 1:
        Orb(pic, c, R * 0.55f, kMagenta);
        break; // VALL302
    case 2:
        Orb(pic, c, R * 0.55f, kViolet);
        break; // VALL3011
    case 3:
        Orb(pic, c, R * 0.55f, kYellow);
        break; // VALL20
    case 4:
        Orb(pic, c, R * 0.55f, kAmber, 0.5f);
        break; // VAL12
    case 5:
        Orb(pic, c, R * 0.55f, kPink, 0.5f);
        break; // VAL13
    case 6:
        Orb(pic, c, R * 0.55f, kWhite, 0.5f);
        break; // VAL11
    case 7:    // VAL40L: a large orange orb with a dark eye ring
        Orb(pic, {19.5f, 19.5f}, 12.5f, kAmber, 0.7f, 1.2f);
        Ring(pic, {19.5f, 19.5f}, 8.5f, 1.6f, 0.6f, kRed);
        break;
    case 8: // VAL40L1: a crimson star
        Star(pic, {19.5f, 19.5f}, 15.5f, 8, 0.2f, kCrimson, 0.55f);
        Orb(pic, {19.5f, 19.5f}, 6.5f, kPink, 0.4f);
        break;
    case 9: // VAL40L2: a lime orb with an inner ring
        Orb(pic, {19.5f, 19.5f}, 13, kLime, 0.7f, 1.0f);
        Ring(pic, {19.5f, 19.5f}, 7.5f, 1.4f, 2.0f, kGreen);
        break;
    case 10:
        Orb(pic, c, R * 0.6f, kTeal, 0.7f, 1.0f);
        break; // VAL15L, VAL151L, VAL30L, ZAL20...
    case 11:
        Drop(pic, c, R * 0.45f, kPi / 2, kBlue);
        break; // VAL3017A: curving fan
    case 12:
        Drop(pic, c, R * 0.5f, kPi / 2, kYellow);
        break; // VAL3015A: its leader
    case 13:
        Drop(pic, c, R * 0.45f, kPi / 2, kTeal);
        break; // VAL3018A
    case 14:
        Drop(pic, c, R * 0.5f, kPi / 2, kWhite);
        break; // VAL3016A
    case 15:
        Ring(pic, c, R * 0.55f, R * 0.28f, 0.3f, kMagenta);
        break; // RAY4, RAY5, RAY6: hook shots
    case 16:
        Ring(pic, c, R * 0.55f, R * 0.24f, 1.8f, kViolet);
        break;
    case 17:
        Orb(pic, c, R * 0.5f, kCyan);
        break; // VALL3013...: spare looks
    case 18:
        Orb(pic, c, R * 0.5f, kGreen);
        break;
    case 19:
        Orb(pic, c, R * 0.5f, kBlue);
        break;
    case 20:
        Star(pic, c, R * 0.8f, 4, 0.0f, kYellow);
        break;
    case 21:
        Star(pic, c, R * 0.8f, 6, 0.3f, kCyan);
        break;
    default:
        Orb(pic, c, R * 0.5f, HueOf(v));
        break;
    }
    pic.keyCut = 0.16f;
}

// Big slow shots of the boss pools that stay parked: plasma lances and heavy orbs.
void PaintHeavyBullet(Picture& pic, int v) {
    const float w = static_cast<float>(pic.w), h = static_cast<float>(pic.h);
    switch (v) {
    case 0: // VALARM11: twin lances
        Lance(pic, {w * 0.3f, 8}, {w * 0.3f, h - 8}, 10, kRed);
        Lance(pic, {w * 0.7f, 8}, {w * 0.7f, h - 8}, 10, kRed);
        Orb(pic, {w / 2, h / 2}, 16, kAmber);
        break;
    case 1: // VALARM12
        Lance(pic, {w / 2, 6}, {w / 2, h - 6}, 18, kMagenta);
        Orb(pic, {w / 2, h * 0.3f}, 12, kPink);
        Orb(pic, {w / 2, h * 0.7f}, 12, kPink);
        break;
    case 2:
        Orb(pic, {w / 2, h / 2}, w * 0.3f, kViolet, 0.8f, 1.0f);
        break; // VALARM70
    case 3:    // VALARM71
        Orb(pic, {w / 2, h / 2}, w * 0.26f, kCyan, 0.8f, 1.0f);
        Ring(pic, {w / 2, h / 2}, w * 0.4f, 4, 0.5f, kBlue);
        break;
    case 4: // VALARM72
        Star(pic, {w / 2, h / 2}, w * 0.45f, 6, 0.1f, kYellow, 0.35f);
        Orb(pic, {w / 2, h / 2}, w * 0.16f, kAmber);
        break;
    case 5:
        Lance(pic, {w / 2, 4}, {w / 2, h - 4}, 12, kGreen);
        break; // VALARM73
    case 6:
        Orb(pic, {w / 2, h / 2}, w * 0.3f, kCrimson, 0.8f, 1.0f);
        break; // VALARM74
    case 7:
        Star(pic, {w / 2, h / 2}, w * 0.44f, 5, -kPi / 2, kTeal, 0.4f);
        break; // VALARM75
    default:
        Orb(pic, {w / 2, h / 2}, std::min(w, h) * 0.3f, HueOf(v), 0.8f, 1.0f);
        break;
    }
    pic.keyCut = 0.14f;
}

// Strips of cells w x h side by side (h is the picture height).
void PaintBulletStrip(Picture& pic, int v) {
    const int ch = pic.h, cells = pic.w / ch;
    const float r = ch / 2.0f;
    for (int f = 0; f < cells; ++f) {
        const V2 c{f * ch + r, r};
        const float t = static_cast<float>(f) / cells;
        pic.Clip(f * ch, 0, f * ch + ch, ch);
        switch (v) {
        case 0: // VAL20241: spinning gold four-point star, core pulsing
            Star(pic, c, r * 0.9f, 4, t * kPi / 2 * 2, kAmber, 0.4f);
            Orb(pic, c, r * (0.28f + 0.06f * std::sin(t * 4 * kPi)), kYellow, 0.2f, 0);
            break;
        case 1: // VAL1: spinning teal three-blade disc
            Star(pic, c, r * 0.88f, 3, t * 2 * kPi / 3 * 2, kTeal, 0.55f);
            Orb(pic, c, r * 0.3f, kGreen, 0.2f, 0);
            break;
        case 2: // VAL16241: small red pellet with a running glint
            Orb(pic, c, r * 0.5f, kCrimson, 0.6f, 0.8f);
            Glow(pic, c + Rot({r * 0.32f, 0}, t * 2 * kPi), r * 0.35f, RGB{1, 1, 1} * 0.9f, 1.5f);
            break;
        case 3: // VAL201: pulsing blue orb
            Orb(pic, c, r * (0.45f + 0.12f * std::sin(t * 2 * kPi)), kCyan, 0.6f, 0.8f);
            break;
        case 4: // VAL404: an arc of seven hues
            Orb(pic, c, r * 0.5f, HueOf(f + 1), 0.6f, 0.8f);
            break;
        case 5: // VAL402: cool fan colours
        {
            static const Hue* kFan[] = {&kCyan, &kBlue, &kViolet, &kMagenta, &kPink};
            Orb(pic, c, r * 0.5f, *kFan[f % 5], 0.6f, 0.8f);
            break;
        }
        case 6: // VAL405: pair bullets lean outwards, the others are green orbs
            if (f == 2) {
                Drop(pic, c, r * 0.42f, kPi * 0.62f, kLime);
            } else if (f == 4) {
                Drop(pic, c, r * 0.42f, kPi * 0.38f, kLime);
            } else {
                Orb(pic, c, r * 0.5f, f == 3 ? kGreen : kTeal, 0.6f, 0.8f);
            }
            break;
        case 7: // VAL401: warm fan colours
        {
            static const Hue* kFan[] = {&kYellow, &kAmber, &kRed, &kCrimson, &kPink};
            Orb(pic, c, r * 0.5f, *kFan[f % 5], 0.6f, 0.8f);
            break;
        }
        case 8: // VAL2: spinning violet cross
            Star(pic, c, r * 0.88f, 4, t * kPi, kViolet, 0.35f);
            break;
        default: // VAL3: spinning white hexagram
            Star(pic, c, r * 0.88f, 6, t * kPi / 3, kWhite, 0.5f);
            break;
        }
    }
    pic.keyCut = 0.16f;
}

} // namespace art
