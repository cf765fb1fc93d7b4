// The three bosses of the Skarden fleet (nose down, facing the player) and their damage states:
// 1 the crimson dreadnought, 2 the violet manta carrier, 3 the golden citadel. Also the warning
// picture that rises before a boss, and two smaller escorts.
#include "art.h"
#include "sculpt.h"

namespace art {

namespace {

// Raised or sunken boxes scattered over a region of the left half (mirrored), for machine detail.
void Greebles(Sculpt& s, Rng& rng, Box area, int count, float size, float depth, const Material* m = nullptr,
              bool sym = true) {
    // Every box makes five or six draws from the caller's rng in a fixed order. The dreadnought
    // shares one rng between both of its Greebles calls, so changing the number of draws here
    // moves every later box as well.
    for (int i = 0; i < count; ++i) {
        const V2 c{rng.Range(area.x0, area.x1), rng.Range(area.y0, area.y1)};
        const V2 half{rng.Range(0.4f, 1.0f) * size, rng.Range(0.3f, 1.0f) * size};
        // A Unit draw below 0.5 sinks the box by 0.5 to 1.0 times depth. Otherwise the box is
        // raised by 0.5 to 1.2 times depth, so raised boxes can stand a little higher than sunk
        // ones go deep.
        const float amount =
            rng.Unit() < 0.5f ? -depth * rng.Range(0.5f, 1.0f) : depth * rng.Range(0.5f, 1.2f);
        // The material m is passed only when a further Unit draw is below 0.3. Every other box
        // gets nullptr.
        s.InsetBox(c, half, amount, rng.Unit() < 0.3f ? m : nullptr, sym);
    }
}

// A row of glowing slots.
void Vents(Sculpt& s, V2 first, V2 step, int count, V2 half, const Material& lamp, bool sym = true) {
    // Near-black material for the recess that frames each lit slot.
    const Material dark{Hex(0x18181c), 0.2f, 10, 0.1f};
    for (int i = 0; i < count; ++i) {
        // Slot centres step evenly from first. The dreadnought's Vents({70, 236}, {14, 4}, 5, ...)
        // gives centres (70, 236), (84, 240) and so on up to (126, 252).
        const V2 c = first + step * static_cast<float>(i);
        // The recess is 0.8 wider on every side than the lamp and sunk by 1.2. It is cut before
        // the lamp is painted, so a dark rim is left around each glowing face.
        s.InsetBox(c, {half.x + 0.8f, half.y + 0.8f}, -1.2f, &dark, sym);
        s.PaintBox(c, half, lamp, sym);
    }
}

// A dome turret with twin barrels pointing along `angle` (pi/2 = down).
void Turret(Sculpt& s, V2 c, float r, float angle, float base, const Material& body, const Material& barrel,
            bool sym = true) {
    // dir is the unit vector of angle and side is dir turned a quarter turn. For angle pi/2, dir
    // is (0, 1) and side is (-1, 0).
    const V2 dir{std::cos(angle), std::sin(angle)}, side{-dir.y, dir.x};
    // Two barrels sit 0.35r either side of the axis, each 1.9r long and 0.2r thick, based 0.25r
    // above base. With r = 13 they sit 4.55 off the axis and are 24.7 long.
    for (float o : {-0.35f, 0.35f}) {
        s.Tube(c + side * (o * r), c + side * (o * r) + dir * (r * 1.9f), r * 0.2f, base + r * 0.25f, barrel,
               sym);
    }
    // The dome is sculpted after the barrels.
    s.Oval(c, {r, r}, base, r * 0.55f, r * 0.8f, body, sym);
    // The small cap is pulled 0.15r back against dir and lifted 0.5r above base.
    s.Oval(c - dir * (r * 0.15f), {r * 0.35f, r * 0.35f}, base + r * 0.5f, r * 0.2f, r * 0.3f, barrel, sym);
}

// A round engine nozzle with a glowing throat.
void Nozzle(Sculpt& s, V2 c, float r, float base, const Material& rim, RGB glow, bool sym = true) {
    // Rim of the nozzle, a full r in radius.
    s.Oval(c, {r, r}, base, r * 0.35f, r * 0.45f, rim, sym);
    // The throat is a circle of 0.68r passed to Shift with -0.5r and 0.25r, all scaled by s.k.
    // This happens before the glow dots are painted into it.
    s.r.Shift(
        s.B(c.x - r, c.y - r, c.x + r, c.y + r, sym),
        [&](V2 p) { return SdCircle(s.Dm(p, sym), c, r * 0.68f) * s.k; }, -r * 0.5f * s.k, r * 0.25f * s.k);
    // Two lamp dots: an outer one of 0.55r in the glow colour, and an inner one of 0.25r mixed 60%
    // toward white at a higher strength, giving a hotter centre.
    s.PaintDot(c, r * 0.55f, Lamp(glow, 1.5f), sym);
    s.PaintDot(c, r * 0.25f, Lamp(Mix(glow, RGB{1, 1, 1}, 0.6f), 1.6f), sym);
}

// A crater's centre and radius in design units. Damage collects these so Burn can place fire and
// smoke over them after lighting.
struct Scar {
    V2 at;
    float radius;
};

// Battle damage in `level` steps (0 none .. 3 wrecked): craters with burning cores, scorch marks,
// glowing cracks; at the last step pieces are torn off the edges. Returns the craters (for the
// fires and smoke drawn over the lit picture).
std::vector<Scar> Damage(Relief& r, int level, uint32_t seed) {
    // Only craters are recorded here; the chunks torn out at step 3 are not.
    std::vector<Scar> scars;
    // Each step seeds its own rng from seed and step only. Damage 2 therefore repeats damage 1's
    // craters exactly and adds more, and level 0 changes nothing and returns an empty list.
    for (int step = 1; step <= level; ++step) {
        Rng rng(seed * 131u + step * 977u);
        // Step 1 adds 8 craters, step 2 adds 11 and step 3 adds 14, so level 3 has 33 in all.
        const int craters = 5 + 3 * step;
        for (int i = 0; i < craters; ++i) {
            V2 c;
            int tries = 0;
            // Redraws the centre until its pixel has cover of at least 1, up to 50 tries. After
            // the 50th try the last point is kept even if it lies off the hull.
            do {
                c = {rng.Range(0.08f, 0.92f) * r.w, rng.Range(0.08f, 0.92f) * r.h};
            } while (r.cover[r.I(static_cast<int>(c.x * r.s), static_cast<int>(c.y * r.s))] < 1 &&
                     ++tries < 50);
            // The radius is 7 to 11 plus up to 5·step of extra, so later steps make larger
            // craters.
            const float rad = rng.Range(7, 11) + 5 * step * rng.Unit();
            scars.push_back({c, rad});
            // One noise seed per crater keeps each rim's wobble and soot distinct.
            const uint32_t ns = rng.Next();
            // Pixels with no cover are left alone, so scorch and glow never spill onto the empty
            // background.
            r.Edit(BoxAround(c, rad * 2.6f, rad * 2.6f), [&](V2 p, int k) {
                if (r.cover[k] <= 0) {
                    return;
                }
                const V2 q = p - c;
                // Scales the radius by 1 + 0.35·noise per direction, so the rim is ragged rather
                // than round.
                const float wob = 1 + 0.35f * Noise(q.x * 0.15f, q.y * 0.15f, ns);
                // d is the distance in crater radii, 1 on the wobbled rim.
                const float d = Len(q) / (rad * wob);
                // Scorch spreads well beyond the hole.
                const float soot = Noise(p.x * 0.18f, p.y * 0.18f, ns + 1);
                // Without soot, scorch stays at 1 out to d = 1.25 and falls to 0 at d = 2.5. The
                // soot term pushes that boundary in and out.
                const float scorch = Clamp01(2.0f - d * 0.8f + 0.6f * soot);
                // Darkens up to 85% toward near-black and removes up to 60% of the shine.
                r.albedo[k] = Mix(r.albedo[k], Hex(0x141210), 0.85f * scorch);
                r.shine[k] *= 1 - 0.6f * scorch;
                // Height changes only within 1.25 radii.
                if (d < 1.25f) {
                    // Crater bowl with a lifted lip.
                    const float bowl = d < 1 ? -(1 - d * d) * rad * 0.5f : (1.25f - d) * 4 * rad * 0.06f;
                    r.height[k] += bowl;
                }
                if (d < 0.7f) {
                    // heat is 1 at the centre and 0 at d = 0.7. The added light runs from dark red
                    // to orange and is weighted by 1.6·heat, so the core adds 1.6 of orange.
                    const float heat = std::pow(1 - d / 0.7f, 1.5f);
                    r.emit[k] = r.emit[k] + Mix(Hex(0xa01804), Hex(0xffb040), heat) * (heat * 1.6f);
                }
            });
            // Glowing cracks leading away from the crater.
            const int cracks = i % 2 + step / 2;
            for (int j = 0; j < cracks; ++j) {
                V2 p = c;
                float ang = rng.Range(0, 2 * kPi);
                // Each crack is len segments of 2 units, growing by 2 segments per step.
                const int len = 5 + rng.Int(6) + 2 * step;
                for (int t = 0; t < len; ++t) {
                    const V2 q = p + V2{std::cos(ang), std::sin(ang)} * 2.0f;
                    // The glow falls linearly from 1 on the first segment toward 1/len on the
                    // last.
                    const float glow = 1 - static_cast<float>(t) / len;
                    // The edit box bounds the segment with a margin of 2, enough for the 1.2
                    // width.
                    r.Edit(Box{std::min(p.x, q.x) - 2, std::min(p.y, q.y) - 2, std::max(p.x, q.x) + 2,
                               std::max(p.y, q.y) + 2},
                           [&](V2 x, int k) {
                               const float d = SdSegment(x, p, q);
                               // Only covered pixels within 1.2 of the segment are carved 0.5
                               // deep, darkened to a quarter and lit brightest on the segment's
                               // line.
                               if (d < 1.2f && r.cover[k] > 0) {
                                   r.height[k] -= 0.5f;
                                   r.albedo[k] = r.albedo[k] * 0.25f;
                                   r.emit[k] = r.emit[k] + Hex(0xff5a10) * (glow * (1 - d / 1.2f));
                               }
                           });
                    // Segments chain end to end, and the heading drifts up to 0.45 rad per
                    // segment, so cracks meander.
                    p = q;
                    ang += rng.Range(-0.45f, 0.45f);
                }
            }
        }
        // Only the third step tears pieces off, so only level 3 changes the outline.
        if (step == 3) {
            // Chunks torn out of the outline.
            for (int i = 0; i < 7; ++i) {
                V2 c;
                int tries = 0;
                // Looks for a mostly covered pixel whose two neighbours 8·r.s columns away,
                // clamped to the image, sum below 1.5, meaning at least one side is largely empty.
                // After 200 tries the last point is kept.
                do {
                    c = {rng.Range(0.02f, 0.98f) * r.w, rng.Range(0.02f, 0.98f) * r.h};
                    const int ix = static_cast<int>(c.x * r.s), iy = static_cast<int>(c.y * r.s);
                    const float here = r.cover[r.I(ix, iy)];
                    const float out = r.cover[r.I(std::min(ix + 8 * r.s, r.sw - 1), iy)] +
                                      r.cover[r.I(std::max(ix - 8 * r.s, 0), iy)];
                    if (here > 0.5f && out < 1.5f) {
                        break;
                    }
                } while (++tries < 200);
                // Inside d < 1 the cover is set to 0, cutting a hole in the outline. The band out
                // to 1.35 is darkened to 35% and glows up to 1.05 at the cut edge.
                const float rad = rng.Range(8, 16);
                const uint32_t ns = rng.Next();
                r.Edit(BoxAround(c, rad * 1.6f, rad * 1.6f), [&](V2 p, int k) {
                    const V2 q = p - c;
                    const float d = Len(q) / (rad * (1 + 0.4f * Noise(q.x * 0.2f, q.y * 0.2f, ns)));
                    if (d < 1) {
                        r.cover[k] = 0;
                    } else if (d < 1.35f && r.cover[k] > 0) {
                        r.albedo[k] = r.albedo[k] * 0.35f;
                        r.emit[k] = r.emit[k] + Hex(0xff5010) * ((1.35f - d) * 3.0f);
                    }
                });
            }
        }
    }
    // The scars are returned in step order, with step 1's craters first.
    return scars;
}

// Fire and smoke over the lit picture at the worst craters.
void Burn(Picture& pic, const std::vector<Scar>& scars, int level, uint32_t seed) {
    // Burn uses its own rng, so its draws leave Damage's crater layout untouched.
    Rng rng(seed + 5);
    // Every crater gets an orange glow of 2.2 times its radius.
    for (size_t i = 0; i < scars.size(); ++i) {
        const Scar& sc = scars[i];
        Glow(pic, sc.at, sc.radius * 2.2f, Hex(0xff6a18) * 0.6f, 1.6f);
        // From level 2, two of every three craters (indices not ending at 2 mod 3) also get a
        // plume and a second glow. Level 1 has none.
        if (level >= 2 && i % 3 != 2) {
            // A smoke plume trailing upwards (the boss flies down the screen).
            const float len = sc.radius * rng.Range(2.5f, 4.0f);
            const uint32_t ns = rng.Next();
            // The paint box reaches 1.6·len above the crater and only 4 below it, because the
            // plume rises toward smaller y.
            Paint(pic, static_cast<int>(sc.at.x - len), static_cast<int>(sc.at.y - len * 1.6f),
                  static_cast<int>(sc.at.x + len), static_cast<int>(sc.at.y + 4), 1, [&](V2 p) {
                      const V2 q = p - sc.at;
                      // t runs from 0 at the crater to 1 at 1.5·len above it.
                      const float t = Clamp01(-q.y / (len * 1.5f));
                      // The plume widens from 0.6 to 1.8 crater radii as it rises.
                      const float width = sc.radius * (0.6f + 1.2f * t);
                      const float n = Fbm(p.x * 0.08f, p.y * 0.08f, ns, 3);
                      // Density falls off sideways from a centre line bent by the noise, fades
                      // with height through 1 - t, and is cut at the crater's row by the Smooth
                      // term over q.y, whose edges are given as 2 then -2.
                      const float dens =
                          Clamp01(1 - std::fabs(q.x - n * 6) / width) * (1 - t) * Smooth(2, -2, q.y);
                      const float a = Smooth(0.05f, 0.4f, dens + 0.3f * n) * 0.9f;
                      // Mixes toward the lighter grey on the left of the plume (q.x = -width gives
                      // 1) and toward the darker grey on the right.
                      return Px{Mix(Hex(0x2a2624), Hex(0x5a5450), Clamp01(0.5f - q.x / width * 0.5f)), a};
                  });
            // A smaller, yellower glow after the smoke so the fire still shows through it.
            Glow(pic, sc.at, sc.radius * 1.2f, Hex(0xffc060) * 0.9f, 1.4f);
        }
    }
}

// ---- boss 1: the crimson dreadnought, 440 x 360 ----------------------------------------------

void Dreadnought(Sculpt& s) {
    // Materials and the fixed seed 1001 make the dreadnought the same on every build.
    const Material crimson{Hex(0x9a2a22), 0.5f, 28, 0.3f};
    const Material crimsonDark{Hex(0x5a1a18), 0.45f, 24, 0.3f};
    const Material steel{Hex(0x5a5e6a), 0.5f, 30, 0.4f};
    const Material steelLight{Hex(0x8a8e98), 0.55f, 32, 0.45f};
    const Material gold{Hex(0xd0a040), 0.9f, 44, 0.65f};
    const Material dark{Hex(0x202024), 0.3f, 16, 0.2f};
    const Material lamp = Lamp(Hex(0xff6020), 1.6f);
    Rng rng(1001);

    // Outer wings with their gun pods.
    s.Plate({{150, 66}, {60, 96}, {14, 150}, {8, 206}, {30, 246}, {80, 262}, {156, 240}}, 2, 4, 5, steel);
    s.Plate({{150, 84}, {70, 110}, {34, 156}, {32, 200}, {62, 226}, {150, 214}}, 6, 2.5f, 3, crimsonDark);
    s.Inset({{140, 100}, {80, 120}, {50, 160}, {50, 196}, {70, 212}, {140, 204}}, -1.2f);
    // Armour panels on the wing, with seams between them.
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const V2 c{66.0f + col * 26, 128.0f + row * 26};
            s.InsetBox(c, {10.5f, 10.5f}, (row + col) % 2 ? 1.2f : -0.8f,
                       (row * 3 + col) % 4 == 1 ? &steelLight : nullptr);
        }
    }
    // Uses the shared rng before the hull Greebles below, so reordering these calls changes both.
    Greebles(s, rng, Box{62, 116, 136, 196}, 8, 4, 1.2f, &steelLight);
    Vents(s, {70, 236}, {14, 4}, 5, {4, 1.4f}, lamp);
    // The gun pod body, then a darker barrel continuing down to y = 292.
    s.Tube({28, 130}, {28, 250}, 15, 4, steelLight);
    s.Tube({28, 246}, {28, 292}, 4, 10, dark);
    s.Block({28, 126}, {10, 6}, 3, 18, 2, 3, gold);
    s.PaintBox({28, 200}, {14, 2}, gold);
    // Both turrets face down; the second is turned 0.2 rad toward the centre line.
    Turret(s, {100, 150}, 13, kPi / 2, 10, crimson, steelLight);
    Turret(s, {120, 196}, 11, kPi / 2 - 0.2f, 10, crimson, steelLight);

    // Engine block at the top.
    s.Plate({{220, 4}, {150, 8}, {140, 62}, {220, 70}}, 6, 4, 4, steel);
    // Two nozzles of different size at the engine block, each with the same orange throat.
    Nozzle(s, {172, 26}, 16, 10, steelLight, Hex(0xff7a20));
    Nozzle(s, {203, 30}, 13, 10, steelLight, Hex(0xff7a20));
    s.Groove({145, 52}, {220, 56}, 1.2f, 1.5f);

    // Central hull.
    s.Hull({{220, 50}, {164, 70}, {146, 120}, {140, 200}, {156, 280}, {186, 330}, {220, 350}}, 8, 18, 40,
           crimson);
    // A darker inner hull laid over the crimson one.
    s.Hull({{220, 120}, {188, 132}, {178, 170}, {184, 250}, {204, 300}, {220, 306}}, 22, 6, 10, crimsonDark);
    s.Groove({150, 110}, {220, 118}, 1.4f, 1.8f);
    s.Groove({146, 240}, {220, 256}, 1.4f, 1.8f);
    // Armour seams and rivets down the hull.
    s.Groove({156, 70}, {146, 120}, 1.0f, 1.2f);
    s.Groove({146, 120}, {142, 200}, 1.0f, 1.2f);
    s.Groove({142, 200}, {158, 276}, 1.0f, 1.2f);
    s.Groove({164, 150}, {176, 186}, 1.0f, 1.4f);
    s.Groove({176, 214}, {164, 232}, 1.0f, 1.4f);
    // Rivets every 18 down from y = 130. Their x steps 157, 155.5, 154, then 152.5, 153, 153.5,
    // 154, following the seam that bends inward and back.
    for (int i = 0; i < 7; ++i) {
        s.Oval({157.0f - (i < 3 ? i * 1.5f : 4.5f - (i - 3) * 0.5f), 130.0f + i * 18}, {1.6f, 1.6f}, 24, 1.2f,
               1.2f, steelLight);
    }
    // Gold chevrons on the centre line near the nose.
    s.PaintPoly({{220, 290}, {200, 296}, {206, 306}, {220, 300}}, gold);
    s.PaintPoly({{220, 312}, {206, 318}, {210, 326}, {220, 322}}, gold);
    Greebles(s, rng, Box{160, 80, 215, 115}, 14, 5, 1.5f, &steel);
    Vents(s, {168, 262}, {0, 9}, 4, {8, 1.6f}, lamp);
    // Mandibles reaching down.
    s.Plate({{176, 270}, {150, 300}, {160, 352}, {172, 356}, {186, 318}, {196, 296}}, 10, 4, 4, steel);
    s.Tube({166, 318}, {166, 356}, 3, 16, gold);

    // Reactor eye.
    s.Oval({220, 200}, {40, 40}, 26, 6, 8, gold, false);
    // A dark recess of radius 30 is cut inside the gold ring of radius 40, before the lamps.
    s.r.Shift(
        s.B(180, 160, 260, 240, false),
        [&](V2 p) {
            return SdCircle(s.D(p), {220, 200}, 30) * s.k;
        },
        -6 * s.k, 3 * s.k, &dark);
    // A glowing iris of 22, then dots of 12 and 5 for a bright core.
    s.Oval({220, 200}, {22, 22}, 24, 8, 14, Lamp(Hex(0xe03010), 1.0f), false);
    s.PaintDot({220, 200}, 12, Lamp(Hex(0xff7a30), 1.0f), false);
    s.PaintDot({220, 200}, 5, Lamp(Hex(0xffe0a0), 1.2f), false);
    // Six dark spokes, 20 long and about 1.8 wide, at 30, 90, 150 and so on degrees across the
    // iris.
    for (int i = 0; i < 6; ++i) {
        const float a = i * kPi / 3 + kPi / 6;
        s.r.Coat(
            s.B(196, 176, 244, 224, false),
            [&](V2 p) {
                return (SdSegment(s.D(p), {220, 200}, V2{220, 200} + V2{std::cos(a), std::sin(a)} * 20.0f) -
                        0.9f) *
                       s.k;
            },
            Material{Hex(0x301008), 0.4f, 20, 0.2f}, 0.8f);
    }
    // Eight studs every 45 degrees at radius 35, between the recess and the ring.
    for (int i = 0; i < 8; ++i) {
        const float a = i * kPi / 4;
        const V2 c = V2{220, 200} + V2{std::cos(a), std::sin(a)} * 35;
        s.Oval(c, {3, 3}, 32, 1.5f, 2, steelLight, false);
    }
    // Bridge tower behind the eye.
    s.Block({220, 110}, {16, 22}, 6, 26, 8, 8, steelLight, false);
    s.PaintBox({220, 102}, {10, 2}, Lamp(Hex(0xffc060), 1.4f), false);
    s.PaintBox({220, 110}, {10, 2}, Lamp(Hex(0xffc060), 1.4f), false);
}

// ---- boss 2: the violet manta carrier, 500 x 400 ---------------------------------------------

void Manta(Sculpt& s) {
    // Fixed seed 2002 makes the manta the same on every build.
    const Material violet{Hex(0x5a2a7a), 0.5f, 30, 0.35f};
    const Material violetDark{Hex(0x341a4a), 0.45f, 26, 0.3f};
    const Material bone{Hex(0xd8cfbc), 0.5f, 30, 0.3f};
    const Material steel{Hex(0x4e5260), 0.5f, 30, 0.4f};
    const Material dark{Hex(0x18161c), 0.3f, 16, 0.2f};
    const Material green = Lamp(Hex(0x40ffb0), 1.5f);
    const Material magenta = Lamp(Hex(0xff30c0), 1.6f);
    Rng rng(2002);

    // Great wings: a scalloped trailing edge at the top, the leading edge arching down.
    s.Hull({{250, 70},
            {180, 40},
            {110, 14},
            {40, 10},
            {6, 40},
            {12, 120},
            {40, 200},
            {90, 250},
            {160, 270},
            {250, 262}},
           2, 8, 30, violetDark);
    // Cuts four circles of radius 20 centred at x = 40, 85, 130 and 175 on y = 4 out of the wing,
    // leaving a scalloped edge. The edit box reaches 24 to contain each circle.
    for (int i = 0; i < 4; ++i) {
        const float x = 40 + i * 45;
        s.r.Edit(s.B(x - 24, 0, x + 24, 40, true), [&](V2 p, int k) {
            if (SdCircle(s.Dm(p, true), {x, 4}, 20) < 0) {
                s.r.cover[k] = 0;
            }
        });
    }
    // Armoured leading edge.
    s.Plate({{12, 120},
             {40, 200},
             {90, 250},
             {160, 270},
             {250, 262},
             {250, 244},
             {160, 250},
             {96, 232},
             {50, 186},
             {24, 120}},
            8, 4, 4, violet);
    // Greebles on the armoured leading edge.
    Greebles(s, rng, Box{40, 200, 160, 250}, 10, 7, 1.5f, &steel);
    // Tapered bone ribs fanning out from the body, with glowing veins between them.
    static const V2 kRoots[] = {{206, 112}, {202, 134}, {200, 156}, {200, 178}, {202, 200}};
    // Roots and tips are paired by index, giving five ribs.
    static const V2 kTips[] = {{56, 16}, {20, 52}, {14, 108}, {30, 168}, {70, 222}};
    // Mottles the whole wing by 0.85 + 0.3·Fbm before the ribs and veins go on.
    s.r.Edit(s.B(0, 0, 250, 270, true), [&](V2 p, int k) {
        const V2 d = s.Dm(p, true);
        s.r.albedo[k] = s.r.albedo[k] * (0.85f + 0.3f * Fbm(d.x * 0.03f, d.y * 0.03f, 77, 3));
    });
    // Four veins lie between the five ribs, so only i < 4 draws one.
    for (int i = 0; i < 5; ++i) {
        if (i < 4) {
            // The vein runs from the midpoint of two roots, moved 20 left, to the midpoint of
            // their tips pulled 12% toward root i. For i = 0 that is (184, 123) to about (56,
            // 45.5).
            const V2 mid = (kTips[i] + kTips[i + 1]) * 0.5f + (kRoots[i] - kTips[i]) * 0.12f;
            const V2 from = (kRoots[i] + kRoots[i + 1]) * 0.5f + V2{-20, 0};
            s.r.Coat(
                s.B(std::min(mid.x, from.x), std::min(mid.y, from.y), std::max(mid.x, from.x),
                    std::max(mid.y, from.y), true),
                [&](V2 p) { return (SdSegment(s.Dm(p, true), from, mid) - 1.3f) * s.k; }, green);
        }
        // Each rib is six tubes whose radius is taken at the segment's far end, 6.5 - 4·t1. It
        // tapers from about 5.83 to 2.5 at the tip.
        for (int j = 0; j < 6; ++j) {
            const float t0 = j / 6.0f, t1 = (j + 1) / 6.0f;
            s.Tube(kRoots[i] + (kTips[i] - kRoots[i]) * t0, kRoots[i] + (kTips[i] - kRoots[i]) * t1,
                   6.5f - 4.0f * t1, 12, bone);
        }
    }
    // Wing engines at the trailing edge.
    Nozzle(s, {150, 40}, 12, 10, steel, Hex(0x40ffb0));
    Nozzle(s, {96, 30}, 9, 10, steel, Hex(0x40ffb0));

    // Arms reaching down, ending in claws.
    s.Tube({170, 230}, {150, 330}, 14, 8, violetDark);
    s.Tube({150, 330}, {160, 380}, 9, 10, bone);
    s.Plate({{140, 370}, {128, 396}, {146, 390}, {160, 378}}, 14, 3, 3, bone);
    s.Plate({{168, 372}, {178, 398}, {184, 380}, {172, 366}}, 14, 3, 3, bone);
    s.PaintDot({152, 300}, 5, magenta);

    // Head and carrier bay.
    s.Hull({{250, 90}, {214, 100}, {196, 150}, {198, 250}, {216, 330}, {250, 360}}, 10, 20, 30, violet);
    s.Hull({{250, 130}, {226, 140}, {220, 200}, {228, 280}, {250, 300}}, 28, 6, 10, bone);
    s.Groove({222, 180}, {250, 180}, 1.4f, 1.5f);
    s.Groove({222, 230}, {250, 230}, 1.4f, 1.5f);
    // A carrier bay 28 wide and 44 tall sunk by 5 on the centre line, with three green vents
    // placed inside it.
    s.InsetBox({250, 262}, {14, 22}, -5, &dark, false);
    Vents(s, {250, 250}, {0, 9}, 3, {9, 1.5f}, green, false);
    // The eye cluster.
    s.Oval({250, 320}, {24, 18}, 26, 5, 8, steel, false);
    s.Oval({250, 322}, {9, 9}, 30, 4, 6, magenta, false);
    // This small side eye keeps sym true, so it appears on both sides of the central one.
    s.Oval({234, 312}, {5, 5}, 30, 3, 4, magenta);
    s.PaintDot({250, 322}, 3.5f, Lamp(Hex(0xffe0ff), 1.8f), false);
    // Spine fins.
    s.Plate({{250, 96}, {242, 100}, {244, 150}, {250, 152}}, 34, 3, 2, bone);
    Turret(s, {200, 120}, 12, kPi / 2, 12, violetDark, bone);
}

// ---- boss 3: the golden citadel, 440 x 380 ----------------------------------------------------

void Citadel(Sculpt& s) {
    // Fixed seed 3003 and the core point place everything around the citadel's centre.
    const Material gold{Hex(0xc89a38), 0.85f, 44, 0.6f};
    const Material goldDark{Hex(0x7a5a20), 0.7f, 36, 0.55f};
    const Material ivory{Hex(0xe6e0d2), 0.6f, 36, 0.4f};
    const Material black{Hex(0x222228), 0.7f, 40, 0.4f};
    const Material dark{Hex(0x141418), 0.3f, 16, 0.2f};
    const Material red = Lamp(Hex(0xff2a50), 1.6f);
    const Material magenta = Lamp(Hex(0xff40d0), 1.6f);
    Rng rng(3003);
    const V2 core{220, 170};

    // Four arms to the corners.
    s.Plate({{180, 120}, {70, 20}, {34, 30}, {24, 64}, {150, 170}}, 4, 4, 4, black);
    s.Plate({{160, 210}, {50, 300}, {60, 344}, {96, 350}, {190, 240}}, 4, 4, 4, black);
    s.Tube({60, 40}, {150, 130}, 7, 9, gold);
    s.Tube({74, 330}, {170, 236}, 7, 9, gold);
    Turret(s, {46, 50}, 16, kPi / 2 + 0.4f, 10, goldDark, ivory);
    Turret(s, {72, 322}, 16, kPi / 2 + 0.2f, 10, goldDark, ivory);
    // The steps (12, 12) and (12, -12) run the vents diagonally along the two arms.
    Vents(s, {92, 80}, {12, 12}, 5, {1.4f, 4}, red);
    Vents(s, {104, 290}, {12, -12}, 5, {1.4f, 4}, red);

    // The great ring with its segments.
    s.r.Solid(
        s.B(60, 10, 380, 330, false), [&](V2 p) { return (std::fabs(Len(s.D(p) - core) - 140) - 14) * s.k; },
        8 * s.k, 6 * s.k, 6 * s.k, ivory);
    // Sixteen segment slots 22.5 degrees apart, offset by half a step. Each slot is a 32 by 4 box
    // turned so its length lies radially across the ring.
    for (int i = 0; i < 16; ++i) {
        const float a = i * kPi / 8 + kPi / 16;
        const V2 dir{std::cos(a), std::sin(a)};
        const V2 c = core + dir * 140.0f;
        s.r.Shift(
            s.B(c.x - 10, c.y - 10, c.x + 10, c.y + 10, false),
            [&](V2 p) {
                return SdBox(Rot(s.D(p) - c, -a), {0, 0}, {16, 2}) * s.k;
            },
            -3 * s.k, 1 * s.k, &dark);
        // Every other slot gets a lamp 0.19 rad further round, magenta when i is a multiple of 4
        // and red otherwise.
        if (i % 2 == 0) {
            s.PaintDot(core + Rot(dir, 0.19f) * 140.0f, 3, i % 4 ? red : magenta, false);
        }
    }
    // The keep: a stepped disc.
    s.r.Dome(
        s.B(110, 60, 330, 280, false), [&](V2 p) { return SdCircle(s.D(p), core, 108) * s.k; }, 10 * s.k,
        10 * s.k, 20 * s.k, gold);
    s.r.Solid(
        s.B(130, 80, 310, 260, false), [&](V2 p) { return SdCircle(s.D(p), core, 84) * s.k; }, 20 * s.k,
        4 * s.k, 4 * s.k, goldDark);
    // Twelve studs at radius 96, on the step between the two discs.
    for (int i = 0; i < 12; ++i) {
        const float a = i * kPi / 6;
        const V2 c = core + V2{std::cos(a), std::sin(a)} * 96.0f;
        s.Oval(c, {6, 6}, 20, 3, 4, ivory, false);
        s.PaintDot(c, 2.2f, red, false);
    }
    // Thirty greebles on the left of the keep, mirrored to the right.
    Greebles(s, rng, Box{150, 100, 215, 240}, 30, 6, 1.6f, &black);
    // Cannon down the front.
    s.Plate({{220, 240}, {196, 250}, {192, 330}, {206, 372}, {220, 376}}, 22, 4, 4, black);
    s.Tube({208, 300}, {208, 374}, 5, 26, gold);
    s.PaintDot({208, 372}, 3, red);
    // The eye.
    s.Oval(core, {44, 44}, 26, 8, 10, ivory, false);
    s.r.Shift(
        s.B(180, 130, 260, 210, false), [&](V2 p) { return SdCircle(s.D(p), core, 34) * s.k; }, -7 * s.k,
        3 * s.k, &dark);
    s.Oval(core, {24, 24}, 24, 10, 16, magenta, false);
    s.Oval(core, {9, 16}, 32, 2, 4, Lamp(Hex(0x300018), 0.5f), false);
    s.PaintDot(core + V2{-8, -9}, 3, Lamp(Hex(0xffffff), 1.5f), false);
}

using BossDesign = void (*)(Sculpt&);

// Fits the design into w x h at the largest scale that keeps its shape, centred. An escort of 110
// x 90 from the 440 x 360 dreadnought gets k = 0.25 and no offset.
Relief BuildBoss(int w, int h, BossDesign design, float designW, float designH) {
    Relief r(w, h, 2);
    const float k = std::min(w / designW, h / designH);
    Sculpt s{r, {(w - designW * k) / 2, (h - designH * k) / 2}, k, designW / 2};
    design(s);
    return r;
}

// Each boss is built once and shared by its damage states (drawn by several workers at once).
const Relief& BossBase(int boss) {
    // Local statics are built on first use, and the language makes that first build happen once
    // even with concurrent callers. Any boss other than 1 or 2 gets the citadel.
    static const Relief one = BuildBoss(440, 360, Dreadnought, 440, 360);
    static const Relief two = BuildBoss(500, 400, Manta, 500, 400);
    static const Relief three = BuildBoss(440, 380, Citadel, 440, 380);
    return boss == 1 ? one : boss == 2 ? two : three;
}

// k: the boss's scale (1 for the bosses, smaller for the escorts).
void PaintBoss(Picture& pic, Relief r, float k, int damage, uint32_t seed) {
    // Damage comes before Render so craters are lit with the hull. Burn comes after, drawing over
    // the lit picture.
    const std::vector<Scar> scars = Damage(r, damage, seed);
    Lighting light;
    // Shadow reach and bloom shrink with k. At k = 0.25 the reach is 4 and the bloom radius
    // truncates from 2.5 to 2.
    light.shadowReach = 16 * k;
    light.bloomRadius = static_cast<int>(10 * k);
    Render(r, pic, light);
    Burn(pic, scars, damage, seed);
}

} // namespace

void PaintBossOne(Picture& pic, int damage) {
    // A fixed seed per boss makes its damage pattern the same on every run.
    PaintBoss(pic, BossBase(1), 1, damage, 11);
}
void PaintBossTwo(Picture& pic, int damage) {
    PaintBoss(pic, BossBase(2), 1, damage, 71);
}
void PaintBossThree(Picture& pic, int damage) {
    PaintBoss(pic, BossBase(3), 1, damage, 41);
}
// Smaller escorts of the fleet in the dreadnought's and the citadel's lines.
void PaintEscort(Picture& pic, int v) {
    // Escorts are built at the picture's size on every call and drawn undamaged. v = 0 gives the
    // dreadnought; any other value gives the citadel.
    if (v == 0) {
        PaintBoss(pic, BuildBoss(pic.w, pic.h, Dreadnought, 440, 360), pic.w / 440.0f, 0, 31);
    } else {
        PaintBoss(pic, BuildBoss(pic.w, pic.h, Citadel, 440, 380), pic.w / 440.0f, 0, 51);
    }
}

// The warning that rises before a boss: a red banner with hazard stripes inside a targeting ring.
void PaintWarning(Picture& pic, int) {
    // All lengths are in a 480-wide layout scaled by u. A 960-wide picture gets u = 2, doubling
    // every radius and band.
    const float W = static_cast<float>(pic.w), H = static_cast<float>(pic.h), u = W / 480;
    const V2 c{W / 2, H / 2};
    // Targeting rings and ticks.
    Light(pic, 2, [&](V2 p) {
        const V2 q = p - c;
        const float d = Len(q);
        const float a = std::atan2(q.y, q.x);
        float v = 0;
        v += std::exp(-std::pow((d - 200 * u) / (1.4f * u), 2.0f)) *
             (std::fmod(a + 2 * kPi, kPi / 8) < kPi / 10 ? 1.0f : 0.2f);
        v += std::exp(-std::pow((d - 170 * u) / (0.9f * u), 2.0f)) * 0.6f;
        const float tick = std::fmod(a + 2 * kPi, kPi / 18);
        v += (d > 206 * u && d < 222 * u && tick < 0.03f) ? 0.8f : 0;
        return Hex(0xff3020) * (v * 0.9f);
    });
    // The banner.
    const float bh = 64 * u;
    // The banner spans ±64u. The last row at each edge is transparent, and the outer 16u of each
    // side carries the hazard stripes.
    Paint(pic, 0, static_cast<int>(c.y - bh), pic.w, static_cast<int>(c.y + bh), 2, [&](V2 p) {
        const float y = p.y - c.y;
        const float edge = std::fabs(y);
        if (edge > bh - 1) {
            return Px{{}, 0};
        }
        const bool stripeBand = edge > bh - 16 * u;
        const float x = p.x;
        if (stripeBand) {
            // Adding |y| to x slants the stripes. Using |y| mirrors them above and below the
            // middle, alternating yellow and near-black every 14u.
            const bool yellow = std::fmod(x + (y > 0 ? y : -y) + 1000, 28 * u) < 14 * u;
            return Px{yellow ? Hex(0xf0c020) : Hex(0x18140c), 1};
        }
        // The fill is brightest red at the centre and darkest at 0.55 W from it, at 0.92 opacity.
        const float fade = 1 - std::fabs(x - c.x) / (W * 0.55f);
        return Px{Mix(Hex(0x200404), Hex(0x601008), Clamp01(fade)), 0.92f};
    });
    TextStyle st;
    // The text is centred by its measured width, then moved a further 3·unit·slant left to offset
    // the slant.
    st.unit = 8.5f * u, st.spacing = 1.4f, st.slant = 0.15f;
    const float tw = TextWidth("WARNING", st);
    const TextShape text("WARNING", {c.x - tw / 2 - 3 * st.unit * st.slant, c.y - 38 * u}, st);
    // Subtracting 3.4u from the distance thickens the strokes. The colour runs from pale at the
    // text's top to red 51u lower.
    Paint(pic, 0, static_cast<int>(c.y - 48 * u), pic.w, static_cast<int>(c.y + 22 * u), 3, [&](V2 p) {
        const float d = text.Distance(p) - 3.4f * u;
        const float cov = Cover(d, 1.0f);
        const float t = Clamp01((p.y - (c.y - 38 * u)) / (51 * u));
        return Px{Mix(Hex(0xffe0c0), Hex(0xff3018), t), cov};
    });
    // A red halo falling off as exp(-d/5u), over a band 10u taller than the letters on each side.
    Light(pic, 0, static_cast<int>(c.y - 58 * u), pic.w, static_cast<int>(c.y + 32 * u), 1, [&](V2 p) {
        const float d = text.Distance(p);
        return Hex(0xff2010) * (std::exp(-d / (5 * u)) * 0.8f);
    });
    TextStyle small;
    small.unit = 2.2f * u, small.spacing = 2.0f;
    const char* line = "HUGE BATTLESHIP APPROACHING";
    const float sw = TextWidth(line, small);
    // The subtitle is centred 22u below the middle and thickened by 0.9u.
    const TextShape sub(line, {c.x - sw / 2, c.y + 22 * u}, small);
    Paint(pic, 0, static_cast<int>(c.y + 18 * u), pic.w, static_cast<int>(c.y + 40 * u), 3, [&](V2 p) {
        return Px{Hex(0xffd0a0), Cover(sub.Distance(p) - 0.9f * u, 1.0f)};
    });
    pic.keyCut = 0.12f;
}

} // namespace art
