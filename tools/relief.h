// Hard-surface objects drawn as relief: shapes raise, cut and paint a supersampled height field with
// materials, which is then lit (key light from the upper left, cool rim light from the lower right,
// shiny highlights, a sky reflection for metal, cavity darkening, cast shadows, glowing parts).
// Ships, enemies, bosses, the home base, scenery structures and the logo letters all pass through
// here, which keeps the set in one style.
#pragma once

#include "canvas.h"

namespace art {

struct Material {
    RGB albedo{0.5f, 0.5f, 0.5f};
    float shine = 0.35f; // highlight strength
    float gloss = 24;    // highlight sharpness
    float metal = 0.25f; // share of sky reflection
    RGB emit{};          // self light (windows, engines, cores); blooms on output
};

struct Relief {
    int w = 0, h = 0, s = 1; // picture size and samples per pixel along each axis
    int sw = 0, sh = 0;      // sample grid size
    std::vector<float> height, cover, shine, gloss, metal;
    std::vector<RGB> albedo, emit;

    Relief(int width, int height, int supersample);
    int I(int i, int j) const { return j * sw + i; }
    V2 P(int i, int j) const { return {(i + 0.5f) / s, (j + 0.5f) / s}; }

    // Visit every sample inside a box: f(V2 point, int index).
    template <class F> void Each(Box b, F&& f) {
        const int i0 = std::max(0, static_cast<int>(std::floor(b.x0 * s)) - 1);
        const int j0 = std::max(0, static_cast<int>(std::floor(b.y0 * s)) - 1);
        const int i1 = std::min(sw, static_cast<int>(std::ceil(b.x1 * s)) + 1);
        const int j1 = std::min(sh, static_cast<int>(std::ceil(b.y1 * s)) + 1);
        for (int j = j0; j < j1; ++j) {
            for (int i = i0; i < i1; ++i) {
                f(P(i, j), I(i, j));
            }
        }
    }

    void SetMaterial(int k, const Material& m, float t) {
        albedo[k] = Mix(albedo[k], m.albedo, t);
        emit[k] = Mix(emit[k], m.emit, t);
        shine[k] = Mix(shine[k], m.shine, t);
        gloss[k] = Mix(gloss[k], m.gloss, t);
        metal[k] = Mix(metal[k], m.metal, t);
    }

    // A solid part: inside the shape the surface stands at `base`, rising by `bevel` over the
    // first `bevelWidth` pixels from the edge (a chamfer). The part lies on top of what is there.
    template <class F>
    void Solid(Box b, F&& sdf, float base, float bevel, float bevelWidth, const Material& m) {
        Each(b, [&](V2 p, int k) {
            const float d = sdf(p);
            const float cov = Cover(d, 1.0f / s);
            if (cov <= 0) {
                return;
            }
            const float t = Clamp01(-d / bevelWidth);
            const float hn = base + bevel * t;
            height[k] = Mix(height[k], hn, cover[k] > 0 ? cov : 1.0f);
            cover[k] = std::max(cover[k], cov);
            SetMaterial(k, m, cov);
        });
    }
    // A rounded part: a dome of height `dome` over a rim of `radius` pixels, standing on `base`.
    template <class F> void Dome(Box b, F&& sdf, float base, float dome, float radius, const Material& m) {
        Each(b, [&](V2 p, int k) {
            const float d = sdf(p);
            const float cov = Cover(d, 1.0f / s);
            if (cov <= 0) {
                return;
            }
            const float t = Clamp01(-d / radius);
            const float hn = base + dome * std::sqrt(1 - (1 - t) * (1 - t));
            height[k] = Mix(height[k], hn, cover[k] > 0 ? cov : 1.0f);
            cover[k] = std::max(cover[k], cov);
            SetMaterial(k, m, cov);
        });
    }
    // Raise (positive) or sink (negative) the surface inside the shape by `amount`, with a soft
    // edge of `edge` pixels; the material stays unless one is given.
    template <class F> void Shift(Box b, F&& sdf, float amount, float edge, const Material* m = nullptr) {
        Each(b, [&](V2 p, int k) {
            const float d = sdf(p);
            if (d > 0.5f / s) {
                return;
            }
            const float cov = Cover(d, 1.0f / s);
            const float t = Clamp01(-d / edge);
            height[k] += amount * t * (cov > 0 ? 1 : 0);
            if (m) {
                SetMaterial(k, *m, cov);
            }
        });
    }
    // Paint a material on the surface inside the shape (coverage-weighted, no height change).
    template <class F> void Coat(Box b, F&& sdf, const Material& m, float strength = 1) {
        Each(b, [&](V2 p, int k) {
            const float cov = Cover(sdf(p), 1.0f / s) * strength;
            if (cov > 0 && cover[k] > 0) {
                SetMaterial(k, m, cov);
            }
        });
    }
    // Free-form edit of samples: f(V2 point, int index).
    template <class F> void Edit(Box b, F&& f) { Each(b, f); }
    Box All() const { return {0, 0, static_cast<float>(w), static_cast<float>(h)}; }
};

struct Lighting {
    float shadow = 0.55f;   // darkness of cast shadows
    float shadowReach = 10; // how far, in pixels, shadows are searched
    float bloom = 1.0f;     // strength of the glow around emissive parts
    int bloomRadius = 6;
    float rim = 0.55f; // cool rim light from the lower right
    float ambient = 1.0f;
    float heightScale = 1.0f; // steepness of the surface normals
    bool wrapY = false;       // the picture is a tile that repeats vertically: light it seamlessly
};

// Light the relief and paint it over the picture at (dx, dy).
void Render(const Relief& r, Picture& out, const Lighting& light = {}, int dx = 0, int dy = 0);

// The same relief rolled about the vertical axis through x = cx by `angle` radians (positive rolls
// the right side away from the viewer): each row is re-projected with depth, so raised parts slide
// sideways and walls come into view.
Relief Roll(const Relief& src, float cx, float angle);

} // namespace art
