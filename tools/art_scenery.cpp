// Scenery: the background planes (440 x 480 tiles that stack seamlessly: every shape near an edge
// is drawn again one tile above or below, noise is periodic in y, and the lighting wraps), the home
// base the ship launches from, and the sheet of star streaks and status digits.
#include "art.h"
#include "sculpt.h"

namespace art {

namespace {

constexpr int kTileW = 440, kTileH = 480;

// Run a design three times, one tile up, in place and one tile down, so that shapes crossing the
// top or bottom edge continue on the other side. Designs seed their own randomness.
template <class F> void Tiled(Relief& r, F&& design) {
    for (float dy : {-static_cast<float>(kTileH), 0.0f, static_cast<float>(kTileH)}) {
        Sculpt s{r, {0, dy}, 1, kTileW / 2.0f};
        design(s);
    }
}

// Light that wraps: a glow drawn again above and below.
void TiledGlow(Picture& pic, V2 c, float radius, RGB col, float sharp = 2) {
    for (float dy : {-static_cast<float>(kTileH), 0.0f, static_cast<float>(kTileH)}) {
        if (c.y + dy + radius >= 0 && c.y + dy - radius < pic.h) {
            Glow(pic, c + V2{0, dy}, radius, col, sharp);
        }
    }
}

void RenderTile(Relief& r, Picture& pic, float ambient = 0.8f) {
    Lighting light;
    light.wrapY = true;
    light.ambient = ambient;
    light.shadowReach = 14;
    light.bloomRadius = 6;
    Render(r, pic, light);
}

// Scattered rocks over an area of the tile.
void RockField(Relief& r, uint32_t seed, int count, float rmin, float rmax, float x0, float x1,
               const Material& m) {
    Rng rng(seed);
    struct Rock {
        V2 c;
        float rad;
        uint32_t seed;
    };
    std::vector<Rock> rocks;
    for (int i = 0; i < count; ++i) {
        const float rad = rng.Range(rmin, rmax);
        rocks.push_back({{rng.Range(x0, x1), rng.Range(0, kTileH)}, rad, rng.Next()});
    }
    for (float dy : {-static_cast<float>(kTileH), 0.0f, static_cast<float>(kTileH)}) {
        for (const Rock& k : rocks) {
            if (k.c.y + dy + k.rad * 1.5f < 0 || k.c.y + dy - k.rad * 1.5f > kTileH) {
                continue;
            }
            DrawRock(r, k.c + V2{0, dy}, k.rad, k.seed, m);
        }
    }
}

// ---- the planes --------------------------------------------------------------------------------

// Plane 8, the deepest: nebula clouds and faint stars.
void Nebula(Picture& pic) {
    Light(pic, 1, [&](V2 p) {
        const float n1 = Fbm(p.x / 120, p.y / 120, 801, 5, 0, 4);
        const float n2 = Fbm(p.x / 60 + 7, p.y / 60, 802, 4, 0, 8);
        const float hue = Fbm(p.x / 240, p.y / 240, 803, 2, 0, 2) * 0.5f + 0.5f;
        const float dust = Smooth(0.1f, 0.6f, Fbm(p.x / 40, p.y / 40, 804, 3, 0, 12));
        const float dens = Smooth(0.0f, 0.9f, n1 * 0.9f + n2 * 0.35f + 0.15f) * (1 - 0.6f * dust);
        const RGB col =
            Mix(Hex(0x3a1860), Hex(0x0c3a58), Clamp01(hue)) + Hex(0x301030) * Smooth(0.5f, 1.0f, dens);
        return col * (dens * 0.95f);
    });
    Rng rng(805);
    for (int i = 0; i < 70; ++i) {
        const V2 c{rng.Range(0, kTileW), rng.Range(0, kTileH)};
        const float b = rng.Range(0.25f, 0.9f);
        const RGB tint = Mix(Hex(0xb8c8ff), Hex(0xffe8c8), rng.Unit());
        TiledGlow(pic, c, i % 10 == 0 ? 3.5f : 1.6f, tint * b * (i % 10 == 0 ? 1.4f : 1.0f), 1.5f);
    }
    pic.keyCut = 0.05f;
}

// Plane 4: far-off rocks and derelicts, hazy and dim.
void FarDebris(Picture& pic) {
    Relief r(kTileW, kTileH, 1);
    RockField(r, 401, 16, 3, 11, 10, 430, Material{Hex(0x4a4a58), 0.1f, 10, 0.05f});
    Tiled(r, [&](Sculpt& s) {
        const Material wreck{Hex(0x505868), 0.4f, 20, 0.3f};
        s.Plate({{300, 100}, {340, 92}, {346, 112}, {318, 124}}, 1, 1.5f, 1.5f, wreck, false);
        s.PaintDot({336, 100}, 1.3f, Lamp(Hex(0xff3020), 1.5f), false);
        s.Plate({{90, 330}, {118, 318}, {124, 340}, {96, 352}}, 1, 1.5f, 1.5f, wreck, false);
    });
    Picture lit(kTileW, kTileH);
    RenderTile(r, lit, 0.6f);
    // Distance haze: darker and bluer.
    for (size_t k = 0; k < lit.c.size(); ++k) {
        lit.c[k] = lit.c[k] * 0.7f + Hex(0x0a1020) * lit.a[k];
    }
    Blit(pic, lit, 0, 0);
    pic.keyCut = 0.06f;
}

// Plane 1: the walls of the home station's outer ring, in steel and blue, with a girder across.
void StationWalls(Picture& pic) {
    Relief r(kTileW, kTileH, 1);
    const Material steel{Hex(0x5c6474), 0.45f, 26, 0.35f};
    const Material steelDark{Hex(0x3a404c), 0.4f, 22, 0.3f};
    const Material blue{Hex(0x2a4c8c), 0.5f, 30, 0.3f};
    const Material hazard{Hex(0xc8a020), 0.4f, 20, 0.2f};
    const Material dark{Hex(0x16181c), 0.2f, 10, 0.1f};
    const Material window = Lamp(Hex(0x9adcff), 1.2f);
    const Material red = Lamp(Hex(0xff3020), 1.6f);
    Tiled(r, [&](Sculpt& s) {
        Rng rng(101);
        for (int side = 0; side < 2; ++side) {
            // Wall sections: each a block whose inner edge steps in and out. They run once round
            // the tile from an offset, so the section that crosses the tile's edge continues on
            // the other side and no joint lies on the seam.
            const float start = rng.Range(20, 60);
            float y = start;
            while (y < start + kTileH) {
                const float len = std::min(rng.Range(70, 130), start + kTileH - y);
                const float edge = rng.Range(80, 112);
                auto X = [&](float x) { return side == 0 ? x : kTileW - x; };
                const float a = X(0), b = X(edge);
                const float x0 = std::min(a, b), x1 = std::max(a, b);
                s.r.Solid(
                    s.B(x0, y, x1, y + len, false),
                    [&](V2 p) {
                        return SdBox(s.D(p), {(x0 + x1) / 2, y + len / 2}, {(x1 - x0) / 2, len / 2 + 0.5f},
                                     3);
                    },
                    2, 5, 5, rng.Unit() < 0.5f ? steel : steelDark);
                // Panel seams and a blue band.
                s.Groove({X(edge - 6), y + 3}, {X(edge - 6), y + len - 3}, 1.0f, 1.2f, false);
                s.PaintBox({X(edge - 14), y + len / 2}, {3, len / 2 - 6}, blue, false);
                // Windows in rows.
                const int rows = static_cast<int>(len / 14);
                for (int w = 1; w < rows; ++w) {
                    if (rng.Unit() < 0.35f) {
                        continue;
                    }
                    const float wx = X(edge - 30 - rng.Range(0, 20));
                    s.InsetBox({wx, y + w * 14.0f}, {5, 2}, -1, &dark, false);
                    s.PaintBox({wx, y + w * 14.0f}, {4, 1.2f}, window, false);
                }
                // Machinery on the plates: raised boxes, vents and a round hatch.
                for (int g = 0; g < 3; ++g) {
                    const V2 c{X(rng.Range(12, edge - 36)), y + rng.Range(12, len - 12)};
                    s.InsetBox(c, {rng.Range(3, 8), rng.Range(3, 9)}, rng.Unit() < 0.5f ? 1.5f : -1.2f,
                               nullptr, false);
                }
                if (rng.Unit() < 0.5f) {
                    const V2 c{X(rng.Range(16, edge - 40)), y + rng.Range(16, len - 16)};
                    s.Oval(c, {7, 7}, 7, 2, 3, steel, false);
                    s.Oval(c, {3, 3}, 9, 1, 1.5f, blue, false);
                }
                for (int v = 0; v < 3; ++v) {
                    s.InsetBox({X(edge - 20), y + 10 + v * 5.0f}, {5, 1.2f}, -1, &dark, false);
                }
                // Hazard strip at the section's end and a warning light.
                s.PaintBox({X(edge - 2), y + len - 4}, {2, 3}, hazard, false);
                if (rng.Unit() < 0.6f) {
                    s.PaintDot({X(edge - 4), y + 8}, 1.5f, red, false);
                }
                // A pipe bundle running along the wall.
                s.Tube({X(50), y - 2}, {X(50), y + len + 2}, 3.5f, 7, steelDark, false);
                s.Tube({X(58), y - 2}, {X(58), y + len + 2}, 2.5f, 7, steel, false);
                y += len;
            }
        }
        // A lattice girder across the gap.
        const float gy = 210;
        for (float o : {-6.0f, 6.0f}) {
            s.Tube({70, gy + o}, {370, gy + o}, 2.4f, 12, steel, false);
        }
        for (float x = 80; x < 360; x += 14) {
            s.Tube({x, gy - 6}, {x + 14, gy + 6}, 1.2f, 11, steelDark, false);
        }
        s.Block({90, gy}, {14, 12}, 3, 10, 4, 4, steel, false);
        s.Block({350, gy}, {14, 12}, 3, 10, 4, 4, steel, false);
        s.PaintDot({220, gy}, 2, red, false);
    });
    RenderTile(r, pic);
    pic.keyCut = 0.08f;
}

// Plane 5: a drift of rocks and wreckage across the whole field.
void RockDrift(Picture& pic) {
    Relief r(kTileW, kTileH, 1);
    RockField(r, 501, 22, 4, 15, 0, kTileW, Material{Hex(0x6a5a4c), 0.12f, 12, 0.05f});
    Picture lit(kTileW, kTileH);
    RenderTile(r, lit, 0.75f);
    for (size_t k = 0; k < lit.c.size(); ++k) {
        lit.c[k] = lit.c[k] * 0.85f;
    }
    Blit(pic, lit, 0, 0);
    pic.keyCut = 0.06f;
}

// Plane 2: the walls of an asteroid canyon, with glowing crystal seams and mining lights.
void CanyonWalls(Picture& pic) {
    Relief r(kTileW, kTileH, 1);
    const Material rock{Hex(0x6e5e50), 0.12f, 12, 0.05f};
    Rng rng(201);
    struct Boulder {
        V2 c;
        float rad;
        uint32_t seed;
    };
    std::vector<Boulder> boulders;
    for (int side = 0; side < 2; ++side) {
        for (float y = 0; y < kTileH; y += rng.Range(28, 44)) {
            const float rad = rng.Range(28, 52);
            const float x = rng.Range(10, 60);
            boulders.push_back({{side == 0 ? x : kTileW - x, y}, rad, rng.Next()});
        }
    }
    for (float dy : {-static_cast<float>(kTileH), 0.0f, static_cast<float>(kTileH)}) {
        for (const Boulder& b : boulders) {
            if (b.c.y + dy + b.rad * 1.5f >= 0 && b.c.y + dy - b.rad * 1.5f <= kTileH) {
                DrawRock(r, b.c + V2{0, dy}, b.rad, b.seed, rock);
            }
        }
    }
    // Crystal seams.
    r.Edit(r.All(), [&](V2 p, int k) {
        if (r.cover[k] <= 0) {
            return;
        }
        const float n = Fbm(p.x / 30, p.y / 30, 202, 3, 0, 16);
        if (n > 0.55f) {
            const float t = Smooth(0.55f, 0.8f, n);
            r.emit[k] = Mix(Hex(0x20ffc0), Hex(0xc040ff),
                            Clamp01(0.5f + 0.5f * Fbm(p.x / 80, p.y / 80, 203, 2, 0, 6))) *
                        (0.9f * t);
            r.height[k] += 2 * t;
        }
    });
    Picture lit(kTileW, kTileH);
    RenderTile(r, lit, 0.75f);
    Blit(pic, lit, 0, 0);
    Rng lights(204);
    for (int i = 0; i < 6; ++i) {
        const float y = lights.Range(0, kTileH);
        const float x = i % 2 ? lights.Range(70, 95) : kTileW - lights.Range(70, 95);
        TiledGlow(pic, {x, y}, 6, Hex(0xffc060) * 1.2f, 1.5f);
    }
    pic.keyCut = 0.07f;
}

// Plane 3: the Skarden fortress hull, black armour with gold trim, trenches and red lights.
void FortressHull(Picture& pic) {
    Relief r(kTileW, kTileH, 1);
    const Material black{Hex(0x2c2c34), 0.6f, 36, 0.4f};
    const Material blackLight{Hex(0x44444e), 0.55f, 32, 0.4f};
    const Material gold{Hex(0xb08830), 0.8f, 40, 0.6f};
    const Material dark{Hex(0x121214), 0.2f, 10, 0.1f};
    const Material red = Lamp(Hex(0xff2a30), 1.6f);
    Tiled(r, [&](Sculpt& s) {
        Rng rng(301);
        for (int side = 0; side < 2; ++side) {
            auto X = [&](float x) { return side == 0 ? x : kTileW - x; };
            const float start = rng.Range(30, 70);
            float y = start;
            while (y < start + kTileH) {
                const float len = std::min(rng.Range(90, 160), start + kTileH - y);
                const float edge = rng.Range(86, 118);
                // An armour bastion: a chamfered plate with a point towards the field.
                s.Plate({{X(0), y},
                         {X(edge - 18), y},
                         {X(edge), y + 18},
                         {X(edge), y + len - 18},
                         {X(edge - 18), y + len},
                         {X(0), y + len}},
                        2, 6, 7, rng.Unit() < 0.5f ? black : blackLight, false);
                s.Groove({X(edge - 10), y + 16}, {X(edge - 10), y + len - 16}, 1.4f, 1.5f, false);
                s.Tube({X(edge - 22), y + 12}, {X(edge - 22), y + len - 12}, 2.2f, 9, gold, false);
                // A trench with red lights.
                s.InsetBox({X(edge - 48), y + len / 2}, {7, len / 2 - 20}, -3, &dark, false);
                for (float ly = y + 26; ly < y + len - 24; ly += 16) {
                    s.PaintDot({X(edge - 48), ly}, 1.6f, red, false);
                }
                // A turret on some bastions.
                if (rng.Unit() < 0.5f) {
                    const V2 c{X(edge - 30), y + len * 0.3f};
                    s.Oval(c, {9, 9}, 9, 5, 6, blackLight, false);
                    s.Tube(c, c + V2{side == 0 ? 12.0f : -12.0f, 8}, 2, 13, gold, false);
                }
                y += len;
            }
        }
    });
    RenderTile(r, pic, 0.85f);
    pic.keyCut = 0.08f;
}

// Plane 6: thin high clouds.
void Clouds(Picture& pic) {
    Light(pic, 1, [&](V2 p) {
        const float n = Fbm(p.x / 90, p.y / 60, 601, 5, 0, 8);
        const float d = Smooth(0.2f, 0.8f, n);
        return Mix(Hex(0x28384c), Hex(0x8098b4), d) * (d * 0.8f);
    });
    pic.keyCut = 0.06f;
}

} // namespace

void PaintPlane(Picture& pic, int v) {
    switch (v) {
    case 1:
        StationWalls(pic);
        break;
    case 2:
        CanyonWalls(pic);
        break;
    case 3:
        FortressHull(pic);
        break;
    case 4:
        FarDebris(pic);
        break;
    case 5:
        RockDrift(pic);
        break;
    case 6:
        Clouds(pic);
        break;
    default:
        Nebula(pic);
        break;
    }
}

// The home base: the bow of the carrier the ship launches from, seen from above.
void PaintHomeBase(Picture& pic, int) {
    Relief r(360, 360, 2);
    Sculpt s{r, {0, 0}, 1, 180};
    const Material deck{Hex(0x586274), 0.4f, 24, 0.3f};
    const Material deckLight{Hex(0x7a8496), 0.45f, 26, 0.35f};
    const Material white{Hex(0xd0d6e0), 0.5f, 30, 0.35f};
    const Material blue{Hex(0x2a52a0), 0.5f, 30, 0.3f};
    const Material runway{Hex(0x2a2e36), 0.3f, 16, 0.2f};
    const Material yellow{Hex(0xd8b028), 0.4f, 20, 0.2f};
    const Material dark{Hex(0x141618), 0.2f, 10, 0.1f};
    const Material cyan = Lamp(Hex(0x70e0ff), 1.4f);
    const Material red = Lamp(Hex(0xff3020), 1.6f);
    const Material green = Lamp(Hex(0x40ff70), 1.5f);

    // Hull and deck.
    s.Plate({{180, 6}, {120, 16}, {50, 60}, {8, 130}, {0, 200}, {0, 362}, {180, 362}}, 2, 6, 8, deck);
    s.Plate({{180, 24}, {126, 34}, {66, 74}, {28, 136}, {22, 200}, {22, 362}, {180, 362}}, 8, 2, 3,
            deckLight);
    s.Groove({30, 200}, {180, 200}, 1.2f, 1.2f);
    s.Groove({26, 280}, {180, 280}, 1.2f, 1.2f);
    s.Groove({100, 60}, {100, 360}, 1.2f, 1.2f);
    // Runway with chevrons and lights.
    s.InsetBox({180, 196}, {34, 170}, -1, &runway, false);
    for (float y = 60; y < 350; y += 36) {
        s.PaintPoly({{180, y}, {160, y + 16}, {160, y + 22}, {180, y + 6}}, yellow);
    }
    for (float y = 40; y < 360; y += 18) {
        s.PaintDot({148, y}, 1.3f, cyan);
    }
    // Launch catapult slot.
    s.InsetBox({180, 250}, {3, 80}, -2, &dark, false);
    s.PaintBox({180, 250}, {1.2f, 76}, Lamp(Hex(0x40a0ff), 1.0f), false);
    // Hangar block (left) and command tower (right).
    s.Block({72, 250}, {38, 70}, 5, 10, 10, 8, white, false);
    s.InsetBox({72, 250}, {30, 60}, -1.5f, nullptr, false);
    for (float y = 200; y < 310; y += 12) {
        s.Groove({48, y}, {96, y}, 0.8f, 1.0f, false);
    }
    s.PaintBox({72, 176}, {34, 3}, blue, false);
    s.InsetBox({72, 328}, {26, 6}, -4, &dark, false);
    s.PaintBox({72, 328}, {24, 1}, Lamp(Hex(0xffd080), 1.2f), false);
    s.Block({294, 230}, {30, 54}, 8, 14, 14, 10, white, false);
    s.Block({294, 212}, {20, 20}, 6, 30, 6, 6, deckLight, false);
    for (float x = 280; x <= 308; x += 7) {
        s.PaintBox({x, 200}, {2.5f, 1.2f}, cyan, false);
    }
    s.Oval({300, 290}, {14, 14}, 20, 6, 8, white, false);
    s.Oval({300, 290}, {4, 4}, 28, 2, 3, deckLight, false);
    s.Tube({294, 170}, {294, 150}, 1.5f, 36, deckLight, false);
    s.PaintDot({294, 150}, 2, red, false);
    s.PaintBox({294, 268}, {28, 2.5f}, blue, false);
    // Deck edge lights: red to port, green to starboard.
    for (float y = 150; y < 360; y += 30) {
        s.PaintDot({12, y}, 1.6f, red, false);
        s.PaintDot({348, y}, 1.6f, green, false);
    }
    s.PaintDot({180, 14}, 2.2f, Lamp(Hex(0xffffff), 1.5f), false);
    Lighting light;
    light.shadowReach = 16;
    Render(r, pic, light);
}

// The status sheet: star streaks (x 139 + 3k, y 70, 3 x 10), small digits (x 7d + 8, y 70,
// 7 x 10), the lives label at (200, 70) and the power label at (170, 70), 24 x 10 each. The row
// above holds the ship's silhouette for status icons.
void PaintStatusSheet(Picture& pic, int) {
    static const RGB kStreaks[] = {Hex(0xffffff), Hex(0xb8d0ff), Hex(0xfff0c0), Hex(0x90f0ff),
                                   Hex(0x8890a0), Hex(0xffb070), Hex(0xffc0e0)};
    for (int k = 0; k < 7; ++k) {
        for (int y = 0; y < 10; ++y) {
            const float t = (y + 1) / 10.0f; // the head is at the bottom
            const RGB c = kStreaks[k] * (0.35f + 0.75f * t * t);
            pic.Add(139 + 3 * k + 1, 70 + y, c);
            pic.Add(139 + 3 * k, 70 + y, c * (0.45f * t * t));
            pic.Add(139 + 3 * k + 2, 70 + y, c * (0.45f * t * t));
        }
    }
    // Digits 0-9, 5 x 8 in cells 7 x 10, their counters left open so that they read at a glance.
    static const char* kDigits[10][8] = {
        {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."},
        {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."},
        {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#....", "#####"},
        {"####.", "....#", "....#", ".###.", "....#", "....#", "....#", "####."},
        {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#.", "...#."},
        {"#####", "#....", "#....", "####.", "....#", "....#", "#...#", ".###."},
        {".###.", "#....", "#....", "####.", "#...#", "#...#", "#...#", ".###."},
        {"#####", "....#", "...#.", "...#.", "..#..", "..#..", ".#...", ".#..."},
        {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", "#...#", ".###."},
        {".###.", "#...#", "#...#", "#...#", ".####", "....#", "....#", ".###."},
    };
    for (int d = 0; d < 10; ++d) {
        for (int y = 0; y < 8; ++y) {
            const RGB c = Mix(Hex(0xe8f8ff), Hex(0x58b8ff), y / 7.0f);
            for (int x = 0; x < 5; ++x) {
                if (kDigits[d][y][x] == '#') {
                    pic.Over(7 * d + 8 + 1 + x, 70 + 1 + y, c, 1);
                }
            }
        }
    }
    // The status line lies over whatever the field shows, explosions and bright hulls included: a
    // dark edge around every stroke, and dark counters, keep the light strokes readable there.
    for (int d = 0; d < 10; ++d) {
        DarkEdge(pic, 7 * d + 8, 70, 7 * d + 15, 80, kLetterEdge);
    }
    // The labels fill 24 x 10 cells; LIFE has its narrow I set tight, so that the edge fits around
    // it on both sides.
    const RGB labelTop = Hex(0xfff0b0), labelBottom = Hex(0xffa030);
    PixelText(pic, "PWR", 173, 71, labelTop, labelBottom);
    PixelText(pic, "L", 201, 71, labelTop, labelBottom);
    PixelText(pic, "I", 206, 71, labelTop, labelBottom);
    PixelText(pic, "FE", 211, 71, labelTop, labelBottom);
    DarkEdge(pic, 170, 70, 194, 80, kLetterEdge);
    DarkEdge(pic, 200, 70, 224, 80, kLetterEdge);
    // Status icons: the ship at a third of its size, level and banked.
    for (int i = 0; i < 3; ++i) {
        Relief r(20, 24, 6);
        DrawShip(r, {0.5f, 0.5f}, 1.0f / 3);
        Lighting light;
        light.bloom = 0.5f, light.bloomRadius = 2;
        if (i == 0) {
            Render(r, pic, light, 8 + 24 * i, 20);
        } else {
            Render(Roll(r, 10.5f, i == 1 ? 0.5f : -0.5f), pic, light, 8 + 24 * i, 20);
        }
    }
    pic.keyCut = 0.05f;
}

} // namespace art
