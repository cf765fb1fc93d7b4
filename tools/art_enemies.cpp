// The small enemies: warm-metal craft of the Skarden fleet, nose down (they come from the top), their
// engines at the top where the flame pictures are drawn.
#include "art.h"
#include "sculpt.h"

namespace art {

namespace {

// The six materials every design draws with; MakePalette fills all of them from one colour set, so
// a design never picks its own colours.
struct Palette {
    Material hull, plate, trim, dark, glass, lamp;
};

// Builds a palette from one of five colour sets, so palette numbers 5 to 9 repeat sets 0 to 4. The
// dark material is the same for every set, and only glass and lamp borrow the set's lamp colour.
Palette MakePalette(int p) {
    struct Colours {
        int hull, plate, trim, lamp;
    };
    static const Colours kSets[] = {
        {0x8c2c22, 0x50535e, 0xc89a40, 0xff5a20}, // crimson and gunmetal
        {0x6a3a8a, 0x4a4e5a, 0xd0a050, 0xff40a0}, // purple
        {0x2f6a48, 0x4c5048, 0xc8b060, 0xa0ff40}, // olive
        {0x9a6a2a, 0x4e4a46, 0xe0d0a0, 0xffb020}, // bronze
        {0x3a4a6a, 0x5a5e66, 0xd06a40, 0xff4040}, // slate
    };
    // The index is p % 5: for example p = 7 gives index 2, the olive set.
    const Colours& c = kSets[p % 5];
    Palette pal;
    pal.hull = Material{Hex(c.hull), 0.5f, 28, 0.3f};
    pal.plate = Material{Hex(c.plate), 0.45f, 24, 0.35f};
    pal.trim = Material{Hex(c.trim), 0.8f, 40, 0.6f};
    pal.dark = Material{Hex(0x24242a), 0.3f, 16, 0.2f};
    // Glass alone takes a fifth value, the set's lamp colour at 35% of its strength, so each
    // palette's canopies are tinted by its own lamp colour.
    pal.glass = Material{Hex(0x301008), 1.3f, 70, 0.3f, Hex(c.lamp) * 0.35f};
    pal.lamp = Lamp(Hex(c.lamp), 1.6f);
    return pal;
}

// Interceptor, 70 x 80: one engine at the top centre (flame base near y 22).
void Interceptor(Sculpt& s, const Palette& p) {
    // Shapes are given in design units; PaintDesign has already set the offset and scale, so these
    // coordinates fit the 70 x 80 box named above.
    s.Plate({{31, 40}, {8, 60}, {6, 66}, {12, 67}, {31, 54}}, 1, 1.5f, 2, p.plate);
    // Paints hull colour over the part of the plate just laid, so this call must follow the Plate
    // call.
    s.PaintPoly({{31, 40}, {8, 60}, {7, 63}, {31, 45}}, p.hull);
    s.Plate({{31, 26}, {20, 16}, {18, 18}, {30, 34}}, 1.5f, 1, 1.5f, p.hull);
    s.Tube({9, 50}, {9, 64}, 1.6f, 2, p.trim);
    // The hull's points run from the nose tip at y 78 up to y 15, where the engine block sits.
    s.Hull({{35, 78}, {32, 66}, {29.5f, 44}, {30, 22}, {32, 16}, {35, 15}}, 3, 5.5f, 4.5f, p.hull);
    s.Block({35, 19}, {4.5f, 5}, 2, 4, 3, 2.5f, p.plate, false);
    s.Block({35, 15}, {3.2f, 2}, 1, 6, 0.5f, 1, p.dark, false);
    s.Oval({35, 60}, {3, 7}, 7, 2.2f, 2.2f, p.glass, false);
    s.PaintPoly({{35, 78}, {33.2f, 71}, {35, 71}}, p.trim);
    s.Groove({30.5f, 36}, {35, 36}, 0.5f, 0.8f);
    s.Groove({30.5f, 48}, {35, 48}, 0.5f, 0.8f);
    s.PaintDot({7, 66}, 1.2f, p.lamp);
}

// Heavy bomber, 80 x 80: engines at the top corners (flame bases near x 15 and 65, y 8).
void Bomber(Sculpt& s, const Palette& p) {
    s.Plate({{40, 76}, {28, 66}, {8, 38}, {6, 18}, {24, 14}, {40, 22}}, 1, 2, 3, p.hull);
    s.PaintPoly({{8, 38}, {6, 18}, {12, 17}, {16, 36}}, p.plate);
    // Inset is given the dark material to recess the panel with.
    s.Inset({{30, 56}, {18, 40}, {22, 38}, {33, 52}}, -1.0f, &p.dark);
    s.Tube({15, 9}, {15, 34}, 5, 2, p.plate);
    s.Block({15, 8}, {3.5f, 2}, 1, 6, 0.5f, 1, p.dark);
    s.PaintBox({15, 30}, {4.5f, 1.2f}, p.trim);
    s.Hull({{40, 74}, {34, 60}, {33, 30}, {36, 20}, {40, 19}}, 3, 6, 5, p.hull);
    s.Oval({40, 56}, {3.5f, 6}, 8, 2, 2, p.glass, false);
    s.Tube({30, 62}, {30, 74}, 1.4f, 3, p.trim);
    s.Groove({9, 26}, {33, 28}, 0.5f, 0.8f);
    s.PaintDot({7, 22}, 1.3f, p.lamp);
    // This is the one dot here that passes false as its last argument, as Bomber's canopy Oval
    // also does.
    s.PaintDot({40, 34}, 2.0f, p.lamp, false);
}

// Claw fighter, 80 x 80: engines at x 27 and 53 (flame bases near y 24), pincers reaching down.
void Claw(Sculpt& s, const Palette& p) {
    s.Hull({{22, 20}, {10, 34}, {8, 58}, {14, 76}, {17, 74}, {15, 56}, {20, 40}, {30, 34}}, 1.5f, 3.5f, 3,
           p.plate);
    s.PaintPoly({{14, 76}, {17, 74}, {16, 64}, {11, 64}}, p.trim);
    s.Tube({27, 18}, {27, 42}, 4.5f, 2, p.hull);
    s.Block({27, 22}, {3.2f, 2}, 1, 6, 0.5f, 1, p.dark);
    s.Hull({{40, 72}, {34, 60}, {33, 32}, {36, 24}, {40, 23}}, 3, 6, 5, p.hull);
    s.Oval({40, 54}, {3.2f, 6}, 8, 2, 2, p.glass, false);
    s.PaintBox({27, 38}, {4, 1.2f}, p.trim);
    s.Groove({20, 44}, {12, 50}, 0.5f, 0.8f);
    s.PaintDot({40, 68}, 1.6f, p.lamp, false);
    s.PaintDot({10, 46}, 1.2f, p.lamp);
}

// Arrowhead, 80 x 80: engines at x 22 and 58 (flame bases near y 20).
void Arrowhead(Sculpt& s, const Palette& p) {
    s.Plate({{40, 78}, {26, 56}, {6, 30}, {10, 22}, {40, 32}}, 1, 2, 3, p.hull);
    s.PaintPoly({{6, 30}, {10, 22}, {24, 27}, {20, 38}}, p.plate);
    s.Inset({{38, 70}, {28, 54}, {31, 52}, {38, 62}}, -0.8f, &p.dark);
    s.Tube({22, 14}, {22, 40}, 4.5f, 2, p.plate);
    s.Block({22, 18}, {3.2f, 2}, 1, 6, 0.5f, 1, p.dark);
    s.PaintBox({22, 36}, {4, 1.2f}, p.trim);
    s.Hull({{40, 70}, {35, 52}, {34, 30}, {40, 26}}, 3, 5.5f, 4.5f, p.hull);
    s.Oval({40, 48}, {3, 7}, 7.5f, 2, 2, p.glass, false);
    s.PaintDot({8, 27}, 1.3f, p.lamp);
    s.PaintDot({40, 74}, 1.4f, p.lamp, false);
}

// Saucer drone, designed in 60 x 60: a ring hull with four blades and a single red eye.
void Drone(Sculpt& s, const Palette& p) {
    // Four blades at 45, 135, 225 and 315 degrees, since a = pi/4 + q * pi/2.
    for (int q = 0; q < 4; ++q) {
        const float a = kPi / 4 + q * kPi / 2;
        // side is dir turned a quarter turn, so each blade spans 14 to 27 units out from the
        // centre. It is 5 and 6 units either side of the axis at the root and 2 and 3 at the tip.
        const V2 c{30, 30}, dir{std::cos(a), std::sin(a)}, side{-dir.y, dir.x};
        s.Plate({c + dir * 14 + side * 5, c + dir * 27 + side * 2, c + dir * 27 - side * 3,
                 c + dir * 14 - side * 6},
                1, 1.5f, 1.5f, p.plate, false);
        s.PaintDot(c + dir * 25, 1.2f, p.lamp, false);
    }
    s.Oval({30, 30}, {19, 19}, 1.5f, 5, 6, p.hull, false);
    s.r.Shift(
        s.B(12, 12, 48, 48, false),
        [&](V2 q) {
            // The field is negative only 12.4 to 13.6 units from the centre; at exactly 13 it is
            // -0.6. That keeps the shift to a thin ring inside the 19-unit hull oval.
            return (std::fabs(Len(s.D(q) - V2{30, 30}) - 13) - 0.6f) * s.k;
        },
        -1.0f * s.k, 0.4f * s.k);
    s.Oval({30, 30}, {8, 8}, 5, 2.5f, 3, p.trim, false);
    s.Oval({30, 30}, {4.5f, 4.5f}, 7, 1.5f, 2, Lamp(Hex(0xff3020), 1.8f), false);
}

// Gun pod, 80 x 80: an armoured octagon with four turrets and a reactor eye.
void GunPod(Sculpt& s, const Palette& p) {
    std::array<V2, 8> oct;
    for (int q = 0; q < 8; ++q) {
        // Vertices start at 22.5 degrees and step by 45, radius 30, so the octagon's flat edges
        // face up, down, left and right.
        oct[q] = V2{40, 40} + V2{std::cos(q * kPi / 4 + kPi / 8), std::sin(q * kPi / 4 + kPi / 8)} * 30;
    }
    s.r.Solid(
        s.B(8, 8, 72, 72, false), [&](V2 q) { return SdPolygon(s.D(q), oct) * s.k; }, 0.5f * s.k, 3 * s.k,
        4 * s.k, p.hull);
    for (int q = 0; q < 4; ++q) {
        // Turrets sit on the diagonals, 21 units out, at about (40 +/- 14.8, 40 +/- 14.8).
        const V2 c = V2{40, 40} + V2{std::cos(q * kPi / 2 + kPi / 4), std::sin(q * kPi / 2 + kPi / 4)} * 21;
        s.Oval(c, {6, 6}, 3, 2.5f, 3, p.plate, false);
        // Each barrel runs 8 units towards +y, the direction the craft's noses point.
        const V2 muzzle = c + V2{0, 8};
        s.Tube(c, muzzle, 1.6f, 4, p.trim, false);
    }
    s.Groove({12, 40}, {68, 40}, 0.6f, 1.0f, false);
    s.Groove({40, 12}, {40, 68}, 0.6f, 1.0f, false);
    s.Oval({40, 40}, {10, 10}, 3.5f, 3, 4, p.plate, false);
    s.Oval({40, 40}, {5.5f, 5.5f}, 6, 2, 3, p.lamp, false);
}

using Design = void (*)(Sculpt&, const Palette&);

void PaintDesign(Picture& pic, Design design, float designW, float designH, int palette) {
    Relief r(pic.w, pic.h, 3);
    // A uniform fit into the picture. For example, a 60 x 60 drone in a 100 x 80 picture gets k =
    // min(1.67, 1.33) = 1.33, and the offset below centres it at (10, 0).
    const float k = std::min(pic.w / designW, pic.h / designH);
    // The offset splits the unused width or height evenly between the two sides.
    Sculpt s{r, {(pic.w - designW * k) / 2, (pic.h - designH * k) / 2}, k, designW / 2};
    design(s, MakePalette(palette));
    Lighting light;
    light.bloomRadius = 4;
    Render(r, pic, light);
}

} // namespace

// Variant = design * 10 + palette. Designs: 0 drone (60 x 60), 1 interceptor (70 x 80), 2 bomber,
// 3 claw, 4 arrowhead, 5 gun pod (80 x 80).
void PaintSmallEnemy(Picture& pic, int v) {
    // v % 10 picks the palette and v / 10 picks the design. For example, v = 23 gives the bomber
    // with palette 3 (bronze), and v = 58 gives the gun pod with palette 8, which is set 3 again.
    const int palette = v % 10;
    switch (v / 10) {
    case 0:
        PaintDesign(pic, Drone, 60, 60, palette);
        break;
    case 1:
        PaintDesign(pic, Interceptor, 70, 80, palette);
        break;
    case 2:
        PaintDesign(pic, Bomber, 80, 80, palette);
        break;
    case 3:
        PaintDesign(pic, Claw, 80, 80, palette);
        break;
    case 4:
        PaintDesign(pic, Arrowhead, 80, 80, palette);
        break;
    // Design 5 and any higher design number fall through to the gun pod.
    default:
        PaintDesign(pic, GunPod, 80, 80, palette);
        break;
    }
}

} // namespace art
