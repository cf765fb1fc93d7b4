// Explosions (sheets of cells played in order), engine flames, the coin sparkle, sparks and
// debris, a rock, coins, the power-up capsule and the ship's small ordnance.
#include "art.h"

namespace art {

namespace {

const RGB kFire[] = {Hex(0x1a0604), Hex(0x6a1206), Hex(0xd0380a),
                     Hex(0xff8a1c), Hex(0xffd86a), Hex(0xfffbe8)};
const RGB kPlasma[] = {Hex(0x060a20), Hex(0x102a8a), Hex(0x2a78ff),
                       Hex(0x7ad8ff), Hex(0xe8fbff), Hex(0xffffff)};

struct BlastStyle {
    std::span<const RGB> ramp = kFire;
    float size = 0.46f;  // final radius as a share of the cell
    float smoke = 1.0f;  // how much dark smoke the late frames keep
    float sparks = 1.0f; // flying sparks
    float ring = 0.0f;   // early shock ring
    bool grow = true;    // grow over the frames (false: a flickering blast of steady size)
    RGB sparkColour = Hex(0xffd070);
};

// One explosion frame in the cell [x0, x0 + w) x [y0, y0 + h) at phase t (0 first frame, 1 last).
void Blast(Picture& pic, int x0, int y0, int w, int h, float t, uint32_t seed, const BlastStyle& st) {
    pic.Clip(x0, y0, x0 + w, y0 + h);
    const V2 c{x0 + w / 2.0f, y0 + h / 2.0f};
    const float S = std::min(w, h);
    const float grow =
        st.grow ? 0.28f + 0.72f * (1 - std::pow(1 - t, 2.4f)) : 0.85f + 0.15f * Hash01(seed, 1, 5);
    const float R = S * st.size * grow;
    const float cool = st.grow ? t : 0.25f + 0.1f * Hash01(seed, 2, 5);
    const int ss = S >= 100 ? 1 : 2;

    Paint(pic, x0, y0, x0 + w, y0 + h, ss, [&](V2 p) {
        const V2 q = (p - c) * (1 / R);
        const float d = Len(q);
        if (d > 1.6f) {
            return Px{{}, 0};
        }
        const float n = Fbm(q.x * 1.7f + seed * 0.37f, q.y * 1.7f + cool * 1.3f, seed, 4);
        const float billow = Fbm(q.x * 3.1f - cool, q.y * 3.1f + seed * 0.11f, seed + 9, 3);
        const float density = Clamp01(1.05f - d + 0.5f * n + 0.15f * billow);
        if (density <= 0) {
            return Px{{}, 0};
        }
        const float heat = std::pow(density, 1.2f) * std::pow(1 - cool, 1.4f) * 2.1f +
                           0.25f * std::max(0.0f, billow) * (1 - cool);
        RGB fire = Ramp(st.ramp, Clamp01(heat / 1.6f));
        // Smoke, lit from the upper left, takes over as the fire cools.
        const float lightSide = Clamp01(0.5f - 0.35f * (q.x + q.y) + 0.3f * billow);
        const RGB smoke = Mix(Hex(0x1c1818), Hex(0x6a625e), lightSide) * (0.8f + 0.3f * n);
        const float smokeAmt = Smooth(0.55f, 0.15f, heat) * st.smoke;
        RGB col = Mix(fire, smoke, smokeAmt);
        float alpha = Smooth(0.02f, 0.22f, density);
        alpha *= 1 - Smooth(0.55f, 1.0f, cool) * Smooth(0.6f, 0.1f, density + 0.25f * n);
        if (heat > 1.3f) {
            col += RGB{1, 1, 1} * ((heat - 1.3f) * 0.6f);
        }
        return Px{col, alpha};
    });
    // Glow of the hot core.
    const float coreHeat = std::pow(1 - cool, 2.0f);
    Glow(pic, c, R * 1.5f, Ramp(st.ramp, 0.75f) * (0.7f * coreHeat), 1.6f);
    // Shock ring in the first frames.
    if (st.ring > 0 && t < 0.6f) {
        const float rr = S * 0.47f * Smooth(0.0f, 0.6f, t + 0.1f);
        const float fade = (1 - t / 0.6f) * st.ring;
        Light(pic, x0, y0, x0 + w, y0 + h, 2, [&](V2 p) {
            const float d = std::fabs(Len(p - c) - rr);
            return Ramp(st.ramp, 0.85f) * (std::exp(-d * d / 3.0f) * fade);
        });
    }
    // Sparks flying out, fading.
    if (st.sparks > 0) {
        Rng rng(seed * 7919u + 17);
        const int count = static_cast<int>(10 * st.sparks);
        for (int k = 0; k < count; ++k) {
            const float ang = rng.Range(0, 2 * kPi), speed = rng.Range(0.5f, 1.0f);
            const float life = rng.Range(0.5f, 1.0f);
            if (t > life) {
                continue;
            }
            const float reach = S * 0.48f * speed * (0.35f + 0.65f * t / life);
            const V2 dir{std::cos(ang), std::sin(ang)};
            const V2 head = c + dir * reach, tail = c + dir * (reach * 0.8f);
            const float fade = 1 - t / life;
            Light(pic, static_cast<int>(std::min(head.x, tail.x)) - 2,
                  static_cast<int>(std::min(head.y, tail.y)) - 2,
                  static_cast<int>(std::max(head.x, tail.x)) + 3,
                  static_cast<int>(std::max(head.y, tail.y)) + 3, 2, [&](V2 p) {
                      const float d = SdSegment(p, tail, head);
                      return st.sparkColour * (std::exp(-d * d * 1.5f) * 1.5f * fade);
                  });
        }
    }
    pic.Unclip();
}

// A row of `cells` explosion frames side by side, each cell as high as the picture.
void BlastStrip(Picture& pic, int cells, uint32_t seed, const BlastStyle& st) {
    const int cw = pic.w / cells;
    for (int f = 0; f < cells; ++f) {
        Blast(pic, f * cw, 0, cw, pic.h, cells > 1 ? static_cast<float>(f) / (cells - 1) : 0,
              seed + (st.grow ? 0 : f), st);
    }
    pic.keyCut = 0.12f;
}

} // namespace

void PaintExplosionSheet(Picture& pic, int v) {
    BlastStyle st;
    switch (v) {
    case 0: // ZBAK3B: billowing fireball with burning debris (also the bosses' falling rocks)
        st.sparks = 1.4f;
        BlastStrip(pic, 10, 31, st);
        break;
    case 1: // ZBAK2B: sharper blast with a shock ring
        st.ring = 1.0f, st.smoke = 0.7f, st.sparks = 1.2f;
        BlastStrip(pic, 10, 47, st);
        break;
    case 2: // ZBAK6B: small pops
        st.size = 0.44f, st.smoke = 0.5f, st.sparks = 0.6f;
        BlastStrip(pic, 10, 59, st);
        break;
    case 3: // ZBAK1B: the bosses' chain of quick blasts
        st.ring = 0.8f, st.smoke = 0.6f;
        BlastStrip(pic, 10, 71, st);
        break;
    case 4: // BBAK1B: four frames of one huge flickering blast
        st.grow = false, st.size = 0.44f, st.smoke = 0.4f, st.sparks = 2.0f;
        BlastStrip(pic, 4, 83, st);
        break;
    case 5: // ZBAK4B: a plasma burst
        st.ramp = kPlasma, st.smoke = 0.2f, st.ring = 1.0f, st.sparkColour = Hex(0x9ae0ff);
        BlastStrip(pic, 10, 97, st);
        break;
    case 6: // ZBAK5B
        st.smoke = 1.3f;
        BlastStrip(pic, 10, 101, st);
        break;
    default: // FBAK1: eight frames
        st.ring = 0.6f;
        BlastStrip(pic, 8, 113, st);
        break;
    }
}

// The ship's explosion: 60 x 60 cells, row 0 columns 0-7 then row 1 columns 1-7 (a 15-frame loop):
// a white-blue plasma flash that cools to orange embers.
void PaintShipExplosion(Picture& pic, int) {
    static const RGB kShip[] = {Hex(0x140404), Hex(0x7a1a08), Hex(0xff6a1a),
                                Hex(0x8ad0ff), Hex(0xeaf8ff), Hex(0xffffff)};
    BlastStyle st;
    st.ramp = kShip, st.ring = 1.0f, st.smoke = 0.5f, st.sparkColour = Hex(0xa0e4ff);
    for (int k = 0; k < 16; ++k) {
        const int row = k / 8, col = k % 8;
        const int order = row == 0 ? col : col + 7; // position in the loop; row 1 column 0 repeats column 1
        const float t = std::min(order, 14) / 14.0f;
        Blast(pic, col * 60, row * 60, 60, 60, t, 211, st);
    }
    pic.keyCut = 0.12f;
}

// Twenty flame frames 20 x 70, the base at the bottom and the tail upwards (the small enemies fly
// downwards, engines first at their top).
void PaintEngineFlames(Picture& pic, int v) {
    const RGB core = v == 0 ? Hex(0xfff4c0) : Hex(0xffe0f4);
    const RGB mid = v == 0 ? Hex(0xffa020) : Hex(0xff3c9c);
    const RGB outer = v == 0 ? Hex(0xe03a08) : Hex(0x9a20e0);
    for (int f = 0; f < 20; ++f) {
        const float flick = 0.8f + 0.2f * std::sin(f * 2.1f) + 0.1f * Noise(f * 0.7f, 3.3f, 5 + v);
        const float len = 42 * flick;
        const float base = 62;
        Light(pic, f * 20, 0, f * 20 + 20, 70, 3, [&](V2 p) {
            const float x = p.x - (f * 20 + 10);
            const float t = (base - p.y) / len; // 0 at the nozzle, 1 at the tip
            if (t < -0.25f || t > 1.3f) {
                return RGB{};
            }
            const float wob = Noise(p.y * 0.18f + f * 1.7f, 0.5f, 11 + v) * 1.6f * Clamp01(t);
            const float half = 5.5f * (1 - 0.75f * Clamp01(t)) + 0.5f;
            const float dx = (x - wob) / half;
            const float fade = Clamp01(1 - t) * Smooth(-0.25f, 0.05f, t);
            const float turb = 0.75f + 0.5f * Noise(x * 0.3f, p.y * 0.25f - f * 1.3f, 21 + v);
            const float c1 = std::exp(-dx * dx * 4) * fade * Clamp01(1.2f - t * 1.6f);
            const float c2 = std::exp(-dx * dx * 1.6f) * fade * turb;
            const float c3 = std::exp(-dx * dx * 0.6f) * fade * 0.6f * turb;
            return core * (c1 * 1.3f) + mid * (c2 * 0.9f) + outer * (c3 * 0.8f);
        });
    }
    pic.keyCut = 0.13f;
}

// Ten sparkle frames 80 x 80: a golden burst with turning glints.
void PaintSparkle(Picture& pic, int) {
    for (int f = 0; f < 10; ++f) {
        const float t = f / 10.5f; // the last frame still glints faintly
        const V2 c{f * 80 + 40.0f, 40};
        pic.Clip(f * 80, 0, f * 80 + 80, 80);
        const float ring = 8 + 28 * Smooth(0, 1, t);
        const float fade = 1 - t * t;
        Light(pic, f * 80, 0, f * 80 + 80, 80, 2, [&](V2 p) {
            const V2 q = p - c;
            const float d = Len(q);
            const float rg = std::exp(-(d - ring) * (d - ring) / 6) * 0.8f * fade;
            const float a = std::atan2(q.y, q.x) + t * 1.2f;
            const float rays = std::pow(std::fabs(std::cos(a * 2)), 40.0f) *
                               std::exp(-d / (10 + 18 * (1 - t))) * 1.6f * fade;
            const float diag = std::pow(std::fabs(std::cos(a * 2 + kPi / 2)), 60.0f) *
                               std::exp(-d / (6 + 8 * (1 - t))) * fade;
            const float core = std::exp(-d * d / (30 * (1 - t) + 2)) * 1.5f * (1 - t);
            return Hex(0xffd040) * rg + Hex(0xfff0b0) * rays + Hex(0xffffff) * (core + diag * 0.7f);
        });
        Rng rng(401 + f / 3);
        for (int k = 0; k < 8; ++k) {
            const float ang = rng.Range(0, 2 * kPi), dist = rng.Range(0.5f, 1.1f) * ring;
            const float tw = 0.5f + 0.5f * std::sin(f * 1.9f + k * 2.3f);
            Glow(pic, c + V2{std::cos(ang), std::sin(ang)} * dist, 3.5f, Hex(0xfff6c8) * (1.4f * tw * fade),
                 1.5f);
        }
    }
    pic.Unclip();
    pic.keyCut = 0.12f;
}

// Sparks (HAHEN2) and metal shards (HAHEN), 14 x 14 cells.
void PaintParticles(Picture& pic, int v) {
    const int cells = pic.w / 14;
    for (int f = 0; f < cells; ++f) {
        const V2 c{f * 14 + 7.0f, 7};
        pic.Clip(f * 14, 0, f * 14 + 14, 14);
        if (v == 1) {
            Glow(pic, c, 6.5f, Hex(0xffb040) * 1.2f, 1.6f);
            Glow(pic, c, 2.8f, Hex(0xffffe0) * 1.5f, 1.2f);
            const float a = f * 0.8f;
            Light(pic, f * 14, 0, f * 14 + 14, 14, 3, [&](V2 p) {
                const V2 q = Rot(p - c, -a);
                const float streak = std::exp(-q.y * q.y * 3) * std::exp(-std::fabs(q.x) * 0.45f);
                return Hex(0xfff0a0) * streak;
            });
        } else {
            Relief r(14, 14, 4);
            Rng rng(71 + f);
            std::array<V2, 5> shard;
            for (int k = 0; k < 5; ++k) {
                const float ang = k * 2 * kPi / 5 + rng.Range(-0.3f, 0.3f);
                shard[k] = V2{7, 7} + V2{std::cos(ang), std::sin(ang)} * rng.Range(2.5f, 5.5f);
            }
            r.Solid(
                r.All(), [&](V2 p) { return SdPolygon(p, shard); }, 0, 2, 2,
                Material{Hex(0x8a8278), 0.6f, 30, 0.4f});
            Render(r, pic, {}, f * 14, 0);
        }
    }
    pic.Unclip();
}

// A lump of rock, lit like the rest of the scenery.
void DrawRock(Relief& r, V2 c, float radius, uint32_t seed, const Material& m) {
    r.Edit(BoxAround(c, radius * 1.4f, radius * 1.4f), [&](V2 p, int k) {
        const V2 q = (p - c) * (1 / radius);
        const float n = Fbm(q.x * 1.3f, q.y * 1.3f, seed, 4);
        const float d = Len(q) - 0.85f - 0.25f * n;
        const float cov = Cover(d * radius, 1.0f / r.s);
        if (cov <= 0) {
            return;
        }
        const float depth = Clamp01(-d * 2.5f);
        const float craters = std::min(0.0f, Fbm(q.x * 4 + 3, q.y * 4, seed + 5, 2)) * 0.25f;
        const float hn = radius * 0.55f * std::sqrt(depth) +
                         radius * 0.12f * (Fbm(q.x * 5, q.y * 5, seed + 2, 3) + craters);
        r.height[k] = Mix(r.height[k], hn, r.cover[k] > 0 ? cov : 1.0f);
        r.cover[k] = std::max(r.cover[k], cov);
        Material mm = m;
        mm.albedo = m.albedo * (0.8f + 0.35f * Fbm(q.x * 6, q.y * 6, seed + 3, 2));
        r.SetMaterial(k, mm, cov);
    });
}

void PaintRock(Picture& pic, int) {
    Relief r(pic.w, pic.h, 2);
    DrawRock(r, {pic.w / 2.0f, pic.h / 2.0f}, pic.w * 0.42f, 1234, Material{Hex(0x7a6a5c), 0.15f, 12, 0.05f});
    // Glowing cracks: a rock thrown out of a burning hull.
    r.Edit(r.All(), [&](V2 p, int k) {
        const float n = std::fabs(Fbm(p.x * 0.09f, p.y * 0.09f, 777, 3));
        if (r.cover[k] > 0 && n < 0.05f) {
            r.emit[k] = Hex(0xff5a10) * (1.5f * (1 - n / 0.05f));
        }
    });
    Render(r, pic);
}

// Coins: an embossed star on a rimmed disc; gold (COIN1) or steel blue (COIN2).
void PaintCoin(Picture& pic, int v) {
    Relief r(pic.w, pic.h, 4);
    const V2 c{pic.w / 2.0f, pic.h / 2.0f};
    const float R = pic.w * 0.42f;
    const Material metal =
        v == 0 ? Material{Hex(0xffd850), 1.0f, 30, 0.45f} : Material{Hex(0xd0e0ff), 1.0f, 30, 0.45f};
    r.Solid(
        r.All(), [&](V2 p) { return SdCircle(p, c, R); }, 0, 3.5f, 2.2f, metal);
    r.Shift(
        r.All(), [&](V2 p) { return SdCircle(p, c, R - 3); }, -1.6f, 0.8f);
    std::array<V2, 10> star;
    for (int k = 0; k < 10; ++k) {
        const float ang = -kPi / 2 + k * kPi / 5;
        const float rad = (k % 2 ? 0.42f : 1.0f) * (R - 5);
        star[k] = c + V2{std::cos(ang), std::sin(ang)} * rad;
    }
    r.Shift(
        r.All(), [&](V2 p) { return SdPolygon(p, star); }, 1.8f, 1.2f);
    Lighting light;
    light.ambient = 1.8f;
    light.rim = 0.9f;
    Render(r, pic, light);
    Glow(pic, c + V2{-R * 0.4f, -R * 0.45f}, 4, RGB{1, 1, 0.9f} * 0.9f, 2);
}

// The power-up capsule: a cyan energy cell in an armoured frame with a "P".
void PaintPowerUp(Picture& pic, int) {
    const V2 c{30, 30};
    Glow(pic, c, 29, Hex(0x30a0ff) * 0.7f, 1.6f);
    Relief r(60, 60, 3);
    std::array<V2, 6> hex;
    for (int k = 0; k < 6; ++k) {
        hex[k] = c + V2{std::cos(k * kPi / 3 + kPi / 6), std::sin(k * kPi / 3 + kPi / 6)} * 22;
    }
    const Material frame{Hex(0xc8d0dc), 0.7f, 40, 0.5f};
    r.Solid(
        r.All(), [&](V2 p) { return SdPolygon(p, hex); }, 0, 4, 3, frame);
    const Material cell{Hex(0x0a3050), 1.0f, 60, 0.3f, Hex(0x1a8cff) * 1.1f};
    r.Dome(
        r.All(), [&](V2 p) { return SdCircle(p, c, 15); }, 2, 3, 6, cell);
    const TextShape letter("P", {c.x - 6.5f, c.y - 10}, TextStyle{3.3f});
    const Material glyph{Hex(0xffffff), 0.5f, 30, 0.2f, Hex(0xc8f0ff) * 1.2f};
    r.Shift(
        letter.Bounds(3), [&](V2 p) { return letter.Distance(p) - 1.7f; }, 1.5f, 0.6f, &glyph);
    Render(r, pic);
}

// The side missiles: five 16 x 16 glowing micro-missiles, white-cyan to violet.
void PaintSideMissiles(Picture& pic, int) {
    static const RGB kHues[] = {Hex(0xd8f8ff), Hex(0x70e0ff), Hex(0x40a0ff), Hex(0x7a70ff), Hex(0xc060ff)};
    for (int f = 0; f < 5; ++f) {
        pic.Clip(f * 16, 0, f * 16 + 16, 16);
        const V2 c{f * 16 + 8.0f, 8};
        Glow(pic, c, 7.5f, kHues[f] * 1.1f, 1.4f);
        Glow(pic, c, 3.2f, RGB{1, 1, 1} * 1.3f, 1.0f);
    }
    pic.Unclip();
    pic.keyCut = 0.15f;
}

// The bomb: a violet energy sphere in a cage of light.
void PaintBomb(Picture& pic, int) {
    const V2 c{pic.w / 2.0f, pic.h / 2.0f};
    Glow(pic, c, pic.w * 0.48f, Hex(0x8040ff), 1.5f);
    Light(pic, 3, [&](V2 p) {
        const V2 q = p - c;
        const float d = Len(q);
        const float a = std::atan2(q.y, q.x);
        const float cage = std::exp(-std::pow(d - pic.w * 0.3f, 2.0f) / 2) * (0.6f + 0.4f * std::cos(a * 6));
        return Hex(0xe0c0ff) * cage;
    });
    Glow(pic, c, pic.w * 0.2f, RGB{1, 1, 1} * 1.4f, 1.2f);
    pic.keyCut = 0.14f;
}

// A homing missile seen from above, nose up.
void PaintMissile(Picture& pic, int) {
    Relief r(pic.w, pic.h, 4);
    const float cx = pic.w / 2.0f;
    const Material body{Hex(0xd8dce4), 0.6f, 30, 0.4f};
    r.Dome(
        r.All(),
        [&](V2 p) {
            return SdBox(p, {cx, 14}, {3, 10}, 3);
        },
        0, 3, 3, body);
    std::array<V2, 3> fin{V2{cx - 2, 17}, V2{cx - 8, 25}, V2{cx - 2, 23}};
    r.Solid(
        r.All(), [&](V2 p) { return SdPolygon(Sym(p, cx), fin); }, 0, 1, 1,
        Material{Hex(0x3060c0), 0.6f, 30, 0.3f});
    r.Coat(
        r.All(), [&](V2 p) { return p.y - 8; }, Material{Hex(0xd03030), 0.6f, 30, 0.3f});
    Render(r, pic);
    Glow(pic, {cx, 26}, 5, Hex(0x60c0ff) * 1.4f, 1.4f);
}

} // namespace art
