// Shorthand for building relief out of parts given in design coordinates: a part is placed at
// origin + point * scale, heights scale with it, and symmetric parts are given for the left half
// only (mirrored about the design's centre line).
#pragma once

#include "relief.h"

#include <initializer_list>

namespace art {

struct Sculpt {
    Relief& r;
    V2 origin{0, 0};
    float k = 1;
    float cx = 0; // design centre line for mirrored parts

    V2 D(V2 p) const { return {(p.x - origin.x) / k, (p.y - origin.y) / k}; }
    V2 Dm(V2 p, bool sym) const {
        const V2 d = D(p);
        return sym ? Sym(d, cx) : d;
    }
    Box B(float x0, float y0, float x1, float y1, bool sym, float pad = 2) const {
        if (sym) {
            const float m0 = 2 * cx - x1, m1 = 2 * cx - x0;
            x0 = std::min(x0, m0), x1 = std::max(x1, m1);
        }
        return {origin.x + (x0 - pad) * k, origin.y + (y0 - pad) * k, origin.x + (x1 + pad) * k,
                origin.y + (y1 + pad) * k};
    }
    Box B(std::span<const V2> pts, bool sym, float pad = 2) const {
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (V2 p : pts) {
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
        return B(x0, y0, x1, y1, sym, pad);
    }

    // A flat-topped plate with chamfered edges.
    void Plate(std::initializer_list<V2> pts, float base, float bevel, float bevelW, const Material& m,
               bool sym = true) {
        const std::span<const V2> v(pts.begin(), pts.size());
        r.Solid(
            B(v, sym), [&](V2 p) { return SdPolygon(Dm(p, sym), v) * k; }, base * k, bevel * k, bevelW * k,
            m);
    }
    // A rounded hull over a polygon.
    void Hull(std::initializer_list<V2> pts, float base, float dome, float rim, const Material& m,
              bool sym = true) {
        const std::span<const V2> v(pts.begin(), pts.size());
        r.Dome(
            B(v, sym), [&](V2 p) { return SdPolygon(Dm(p, sym), v) * k; }, base * k, dome * k, rim * k, m);
    }
    void Oval(V2 c, V2 rad, float base, float dome, float rim, const Material& m, bool sym = true) {
        r.Dome(
            B(c.x - rad.x, c.y - rad.y, c.x + rad.x, c.y + rad.y, sym),
            [&](V2 p) { return SdEllipse(Dm(p, sym), c, rad) * k; }, base * k, dome * k, rim * k, m);
    }
    void Block(V2 c, V2 half, float round, float base, float dome, float rim, const Material& m,
               bool sym = true) {
        r.Dome(
            B(c.x - half.x, c.y - half.y, c.x + half.x, c.y + half.y, sym),
            [&](V2 p) { return SdBox(Dm(p, sym), c, half, round) * k; }, base * k, dome * k, rim * k, m);
    }
    void Tube(V2 a, V2 b, float radius, float base, const Material& m, bool sym = true) {
        r.Dome(
            B(std::min(a.x, b.x) - radius, std::min(a.y, b.y) - radius, std::max(a.x, b.x) + radius,
              std::max(a.y, b.y) + radius, sym),
            [&](V2 p) { return (SdSegment(Dm(p, sym), a, b) - radius) * k; }, base * k, radius * k,
            radius * k, m);
    }
    // Sink a groove (panel line) along a segment.
    void Groove(V2 a, V2 b, float width, float depth, bool sym = true) {
        r.Shift(
            B(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y), sym),
            [&](V2 p) { return (SdSegment(Dm(p, sym), a, b) - width * 0.5f) * k; }, -depth * k,
            width * 0.5f * k);
    }
    // Raise or sink a polygon's area by `amount` (inset panels, vents), optionally recoloured.
    void Inset(std::initializer_list<V2> pts, float amount, const Material* m = nullptr, bool sym = true) {
        const std::span<const V2> v(pts.begin(), pts.size());
        r.Shift(
            B(v, sym), [&](V2 p) { return SdPolygon(Dm(p, sym), v) * k; }, amount * k, 0.6f * k, m);
    }
    void InsetBox(V2 c, V2 half, float amount, const Material* m = nullptr, bool sym = true) {
        r.Shift(
            B(c.x - half.x, c.y - half.y, c.x + half.x, c.y + half.y, sym),
            [&](V2 p) { return SdBox(Dm(p, sym), c, half, 0.5f) * k; }, amount * k, 0.6f * k, m);
    }
    void PaintPoly(std::initializer_list<V2> pts, const Material& m, bool sym = true, float strength = 1) {
        const std::span<const V2> v(pts.begin(), pts.size());
        r.Coat(
            B(v, sym), [&](V2 p) { return SdPolygon(Dm(p, sym), v) * k; }, m, strength);
    }
    void PaintDot(V2 c, float radius, const Material& m, bool sym = true) {
        r.Coat(
            B(c.x - radius, c.y - radius, c.x + radius, c.y + radius, sym),
            [&](V2 p) { return SdCircle(Dm(p, sym), c, radius) * k; }, m);
    }
    void PaintBox(V2 c, V2 half, const Material& m, bool sym = true) {
        r.Coat(
            B(c.x - half.x, c.y - half.y, c.x + half.x, c.y + half.y, sym),
            [&](V2 p) { return SdBox(Dm(p, sym), c, half) * k; }, m);
    }
};

// A glowing material of a colour, for lights, windows and cores.
inline Material Lamp(RGB c, float power = 1.4f) {
    return Material{c * 0.3f, 0.6f, 40, 0.1f, c * power};
}

} // namespace art
