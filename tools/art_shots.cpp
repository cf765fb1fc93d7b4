// The ship's weapons: plasma bolts (cyan for the main volley, violet for the rear volley), muzzle
// flashes, and the pincer laser whose two beams arc out from the wings and meet above the nose.
#include "art.h"

namespace art {

namespace {

const RGB kCyanGlow = Hex(0x2aa8ff);
const RGB kCyanCore = Hex(0xb8f4ff);
const RGB kVioletGlow = Hex(0x7a4aff);
const RGB kVioletCore = Hex(0xe6d8ff);

// A plasma bolt centred at c, `len` long, pointing along `dir` (0 = up, positive leans right).
void Bolt(Picture& pic, V2 c, float len, float width, float dir, RGB core, RGB glow) {
    const V2 axis{std::sin(dir), -std::cos(dir)};
    const V2 head = c + axis * (len * 0.5f), tail = c - axis * (len * 0.5f);
    Light(pic, 3, [&](V2 p) {
        const V2 q = p - tail;
        const float along = Clamp01(Dot(q, axis) / len); // 0 tail, 1 head
        const float d = SdSegment(p, tail, head);
        const float w = width * (0.35f + 0.65f * std::sqrt(along));
        const float inner = std::exp(-(d / w) * (d / w) * 2.2f);
        const float outer = std::exp(-d / (w * 1.1f)) * 0.8f;
        const float fadeTail = 0.35f + 0.65f * along;
        return (RGB{1, 1, 1} * (inner * 1.1f) + core * inner + glow * outer) * fadeTail;
    });
}

// A star-shaped flash at c: rays of the given length, more upwards when `upward`.
void Flash(Picture& pic, V2 c, float size, RGB core, RGB glow, float upward, int rays) {
    Light(pic, 3, [&](V2 p) {
        const V2 q = p - c;
        const float d = Len(q) + 0.001f;
        const float a = std::atan2(q.y, q.x);
        const float up = 1 + upward * std::max(0.0f, -q.y / d);
        const float ray =
            std::pow(std::fabs(std::cos(a * rays * 0.5f)), 12.0f) * std::exp(-d / (size * 0.45f * up));
        const float disc = std::exp(-d * d / (size * size * 0.08f));
        const float halo = std::exp(-d / (size * 0.35f)) * 0.6f;
        return RGB{1, 1, 1} * (disc * 1.3f) + core * (ray * 1.2f + disc * 0.5f) + glow * (halo + ray * 0.5f);
    });
}

} // namespace

// 60 x 60 shots. Variants: 0 main forward (SFLH6), 1 leaning left (SFLH7), 2 leaning right (SFLH8),
// 3.. spare looks.
void PaintShot(Picture& pic, int v) {
    const V2 c{30, 28};
    switch (v) {
    case 0:
        Bolt(pic, c + V2{-6, 0}, 30, 3.2f, 0, kCyanCore, kCyanGlow);
        Bolt(pic, c + V2{6, 0}, 30, 3.2f, 0, kCyanCore, kCyanGlow);
        break;
    case 1:
        Bolt(pic, c, 30, 3.4f, -0.2f, kCyanCore, kCyanGlow);
        break;
    case 2:
        Bolt(pic, c, 30, 3.4f, 0.2f, kCyanCore, kCyanGlow);
        break;
    case 3:
        Bolt(pic, c, 40, 4.5f, 0, kCyanCore, kCyanGlow);
        break;
    case 4:
        Bolt(pic, c, 34, 3.0f, 0, kVioletCore, kVioletGlow);
        break;
    case 5:
        Bolt(pic, c + V2{-9, 2}, 26, 2.6f, -0.1f, kCyanCore, kCyanGlow);
        Bolt(pic, c, 32, 3.0f, 0, kCyanCore, kCyanGlow);
        Bolt(pic, c + V2{9, 2}, 26, 2.6f, 0.1f, kCyanCore, kCyanGlow);
        break;
    case 6:
        Flash(pic, c, 22, kCyanCore, kCyanGlow, 1.5f, 4);
        break;
    case 7:
        Bolt(pic, c, 44, 6.0f, 0, Hex(0xfff0c0), Hex(0xff9a30));
        break;
    default:
        Bolt(pic, c, 36, 4.0f, 0, kVioletCore, kVioletGlow);
        break;
    }
    pic.keyCut = 0.14f;
}

// Sheets of 60 x 60 rear-volley shots. SFLHV1 (3 cells; the game fires cell 2 forward) and SFLHV2
// (5 cells, backwards from steep left through straight down to steep right).
void PaintRearShots(Picture& pic, int v) {
    const int cells = pic.w / 60;
    for (int f = 0; f < cells; ++f) {
        pic.Clip(f * 60, 0, f * 60 + 60, 60);
        const V2 c{f * 60 + 30.0f, 30};
        if (v == 0) {
            const float len = 24.0f + 6 * f;
            Bolt(pic, c, len, 2.6f + 0.4f * f, 0, kVioletCore, kVioletGlow);
        } else {
            static const float kLean[] = {-0.2f, -0.1f, 0, 0.1f, 0.2f};
            // Backwards: the head points down, leaning to the side the shot drifts to.
            Bolt(pic, c, 26, 2.8f, kPi - kLean[f % 5], kVioletCore, kVioletGlow);
        }
    }
    pic.Unclip();
    pic.keyCut = 0.14f;
}

// Muzzle flashes. 0: main (FLHST12, 70 x 50), 1: rear (FLHST2, 70 x 36), 2: rear when powered
// (FLHST22, 124 x 70, a fan at the ship's tail), 3..: spare flashes.
void PaintMuzzleFlash(Picture& pic, int v) {
    switch (v) {
    case 0:
        Flash(pic, {29, 19}, 20, kCyanCore, kCyanGlow, 2.0f, 4);
        Flash(pic, {41, 19}, 20, kCyanCore, kCyanGlow, 2.0f, 4);
        break;
    case 1:
        Flash(pic, {35, 18}, 18, kVioletCore, kVioletGlow, 1.5f, 4);
        break;
    case 2:
        Light(pic, 3, [&](V2 p) {
            // At the ship's tail (x 62, y 56 of this picture), fanning backwards.
            const V2 q = p - V2{62, 50};
            const float d = Len(q) + 0.001f;
            const float a = std::atan2(q.y, q.x); // pi/2 straight down
            const float spread = std::exp(-std::pow((a - kPi / 2) / 0.9f, 2.0f));
            const float fan = spread * std::exp(-d / 26) *
                              (0.55f + 0.45f * std::pow(std::fabs(std::cos(a * 5)), 6.0f)) * 1.3f;
            const float disc = std::exp(-d * d / 60) * 1.2f;
            return RGB{1, 1, 1} * disc + kVioletCore * (fan * 1.2f) +
                   kVioletGlow * (fan * 0.8f + disc * 0.5f);
        });
        break;
    case 3:
        Flash(pic, {35, 25}, 22, Hex(0xfff0c0), Hex(0xff9a30), 1.5f, 6);
        break;
    default:
        Flash(pic, {pic.w / 2.0f, pic.h / 2.0f}, pic.h * 0.45f, kCyanCore, kCyanGlow, 1.0f, 6);
        break;
    }
    pic.keyCut = 0.14f;
}

namespace {

// The left laser beam in the 240 x 280 laser canvas (ship at x 90..150, y 170..240): from the left
// wing it swings out and curves in to the focus above the nose at (120, 12).
V2 BeamPath(float u) {
    const V2 p0{97, 222}, p1{20, 170}, p2{30, 40}, p3{120, 12};
    const float a = 1 - u;
    return p0 * (a * a * a) + p1 * (3 * a * a * u) + p2 * (3 * a * u * u) + p3 * (u * u * u);
}

// Frame n (1..16) of one laser half into a canvas of origin (ox, oy), scaled by k, mirrored when
// `mirror` (the right half).
void LaserHalf(Picture& pic, int n, bool mirror, float ox, float oy, float k) {
    // Frames 1..10 draw the beam out to the focus, 11..16 hold it with a growing discharge that
    // peaks on 15 and 16, when it hits.
    const float reach = Clamp01(n / 10.0f);
    const float power = n <= 10 ? 0.7f : 0.8f + 0.4f * Smooth(10, 15, static_cast<float>(n));
    const float width = (n <= 10 ? 2.8f : 3.2f + 1.8f * Smooth(10, 16, static_cast<float>(n))) * k;
    constexpr int kSteps = 48;
    std::array<V2, kSteps + 1> pts;
    for (int i = 0; i <= kSteps; ++i) {
        V2 p = BeamPath(reach * i / kSteps);
        if (mirror) {
            p.x = 240 - p.x;
        }
        pts[i] = {ox + p.x * k, oy + p.y * k};
    }
    float bx0 = 1e9f, by0 = 1e9f, bx1 = -1e9f, by1 = -1e9f;
    for (V2 p : pts) {
        bx0 = std::min(bx0, p.x), by0 = std::min(by0, p.y), bx1 = std::max(bx1, p.x),
        by1 = std::max(by1, p.y);
    }
    const float m = width * 6 + 8 * k;
    Light(pic, static_cast<int>(bx0 - m), static_cast<int>(by0 - m), static_cast<int>(bx1 + m) + 1,
          static_cast<int>(by1 + m) + 1, 1, [&](V2 p) {
              float d = 1e9f;
              float along = 0;
              for (int i = 0; i < kSteps; ++i) {
                  const float di = SdSegment(p, pts[i], pts[i + 1]);
                  if (di < d) {
                      d = di, along = static_cast<float>(i) / kSteps;
                  }
              }
              if (d > width * 6) {
                  return RGB{};
              }
              const float crackle = 0.8f + 0.4f * Noise(along * 30 + n * 3.7f, d * 0.3f, 1717);
              const float core = std::exp(-(d / width) * (d / width) * 1.6f);
              const float glow = std::exp(-d / (width * 1.6f)) * 0.75f * crackle;
              const float head = n <= 10 ? std::exp(-Len(p - pts[kSteps]) / (6 * k)) * 1.2f : 0;
              return (RGB{1, 1, 1} * core + kCyanCore * (core * 0.6f) + kCyanGlow * glow) * power +
                     RGB{0.8f, 0.95f, 1} * head;
          });
    if (n >= 11) {
        const V2 focus{ox + (mirror ? 240 - 120 : 120) * k, oy + 12 * k};
        const float f = Smooth(10, 15, static_cast<float>(n)) * (n == 16 ? 0.85f : 1.0f);
        Flash(pic, focus, 26 * k * f + 4, kCyanCore, kCyanGlow, 0.5f, 6);
    }
}

} // namespace

// MYRCL51G..MYRCL66G (variant 1..16): the laser frame, left half in x 0..120, right half in 120..240.
void PaintLaserFrame(Picture& pic, int n) {
    pic.Clip(0, 0, 120, 280);
    LaserHalf(pic, n, false, 0, 0, 1);
    pic.Clip(120, 0, 240, 280);
    LaserHalf(pic, n, true, 0, 0, 1);
    pic.Unclip();
    pic.keyCut = 0.12f;
}

// MYRCL51..MYRCL66 (variant 1..16): one half at half size.
void PaintLaserSmall(Picture& pic, int n) {
    LaserHalf(pic, n, false, 0, 0, 0.5f);
    pic.keyCut = 0.12f;
}

// MYRCL51TH..MYRCL71TH (variant 1..21): a straight thin beam, pulsing.
void PaintLaserThin(Picture& pic, int n) {
    const float pulse = 0.7f + 0.3f * std::sin(n * 0.9f);
    const float w = 2.0f + 1.5f * pulse;
    Light(pic, 2, [&](V2 p) {
        const float d = std::fabs(p.x - pic.w / 2.0f);
        const float fade = Smooth(0, 20, p.y) * Smooth(static_cast<float>(pic.h), pic.h - 20.0f, p.y);
        const float ripple = 0.85f + 0.15f * std::sin(p.y * 0.4f + n * 1.3f);
        return (RGB{1, 1, 1} * std::exp(-(d / w) * (d / w) * 1.5f) +
                kCyanGlow * (std::exp(-d / (w * 1.5f)) * 0.8f)) *
               (fade * ripple * pulse);
    });
    pic.keyCut = 0.12f;
}

// The laser's focus panel (RPANEL3R) hanging above the nose, or its spare (RPANEL2R).
void PaintLaserPanel(Picture& pic, int v) {
    const V2 c{30, 25};
    Glow(pic, c, 28, (v == 0 ? kCyanGlow : kVioletGlow) * 0.8f, 1.5f);
    Relief r(60, 50, 3);
    std::array<V2, 6> hex;
    for (int k = 0; k < 6; ++k) {
        hex[k] = c + V2{std::cos(k * kPi / 3), std::sin(k * kPi / 3) * 0.8f} * 17;
    }
    r.Solid(
        r.All(), [&](V2 p) { return SdPolygon(p, hex); }, 0, 3, 2.5f,
        Material{Hex(0x9aa8c0), 0.7f, 40, 0.6f});
    const Material lens{Hex(0x103050), 1.2f, 70, 0.3f, (v == 0 ? Hex(0x40c8ff) : Hex(0xa080ff)) * 1.2f};
    r.Dome(
        r.All(),
        [&](V2 p) {
            return SdEllipse(p, c, {10, 8});
        },
        2.5f, 2.5f, 5, lens);
    Render(r, pic);
    Flash(pic, c, 10, kCyanCore, kCyanGlow, 0, 6);
}

} // namespace art
