// The drawing kit of the picture generator: colours, a premultiplied RGBA picture with supersampled
// painting, signed-distance shapes, seeded noise, blur, and the 24-bit BMP encoder.
// Everything is deterministic: no clock, no global random state.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace art {

inline constexpr float kPi = 3.14159265358979f;

// ---- vectors and colours --------------------------------------------------------------------

struct V2 {
    float x = 0, y = 0;
};
inline V2 operator+(V2 a, V2 b) {
    return {a.x + b.x, a.y + b.y};
}
inline V2 operator-(V2 a, V2 b) {
    return {a.x - b.x, a.y - b.y};
}
inline V2 operator*(V2 a, float s) {
    return {a.x * s, a.y * s};
}
inline float Dot(V2 a, V2 b) {
    return a.x * b.x + a.y * b.y;
}
inline float Len(V2 a) {
    return std::sqrt(a.x * a.x + a.y * a.y);
}
inline V2 Rot(V2 p, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    return {p.x * c - p.y * s, p.x * s + p.y * c};
}

struct RGB {
    float r = 0, g = 0, b = 0;
};
inline RGB operator+(RGB a, RGB b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b};
}
inline RGB operator-(RGB a, RGB b) {
    return {a.r - b.r, a.g - b.g, a.b - b.b};
}
inline RGB operator*(RGB a, float s) {
    return {a.r * s, a.g * s, a.b * s};
}
inline RGB operator*(RGB a, RGB b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b};
}
inline RGB& operator+=(RGB& a, RGB b) {
    return a = a + b;
}
// A colour from 0..255 components.
constexpr RGB Hex(int rgb) {
    return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f};
}
inline float MaxC(RGB c) {
    return std::max(c.r, std::max(c.g, c.b));
}
inline float Luma(RGB c) {
    return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

inline float Clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}
inline float Mix(float a, float b, float t) {
    return a + (b - a) * t;
}
inline RGB Mix(RGB a, RGB b, float t) {
    return a + (b - a) * t;
}
inline float Smooth(float e0, float e1, float x) {
    const float t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}
// Colour ramp through evenly spaced stops, t in 0..1.
RGB Ramp(std::span<const RGB> stops, float t);

// Axis-aligned box in picture pixels, for limiting work to where a shape lies.
struct Box {
    float x0, y0, x1, y1;
};
inline Box BoxAround(V2 c, float rx, float ry) {
    return {c.x - rx, c.y - ry, c.x + rx, c.y + ry};
}

// ---- signed distances (negative inside), in picture pixels -----------------------------------

inline float SdCircle(V2 p, V2 c, float r) {
    return Len(p - c) - r;
}
inline float SdBox(V2 p, V2 c, V2 half, float round = 0) {
    const float qx = std::fabs(p.x - c.x) - half.x + round;
    const float qy = std::fabs(p.y - c.y) - half.y + round;
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - round;
}
inline float SdSegment(V2 p, V2 a, V2 b) {
    const V2 pa = p - a, ba = b - a;
    const float d = Dot(ba, ba);
    const float h = d > 0 ? Clamp01(Dot(pa, ba) / d) : 0;
    return Len(pa - ba * h);
}
// Approximate ellipse distance (exact on the axes; good enough for shapes and shading).
inline float SdEllipse(V2 p, V2 c, V2 r) {
    const V2 q{(p.x - c.x) / r.x, (p.y - c.y) / r.y};
    const float k = Len(q);
    return (k - 1) * std::min(r.x, r.y);
}
// Exact distance to a closed polygon (any winding, may be concave).
float SdPolygon(V2 p, std::span<const V2> v);
// Mirror p onto the left half of a picture symmetric about x = cx.
inline V2 Sym(V2 p, float cx) {
    return {cx - std::fabs(p.x - cx), p.y};
}
// Coverage of a shape at distance d for a sample footprint of `pixel` picture pixels.
inline float Cover(float d, float pixel = 1) {
    return Clamp01(0.5f - d / pixel);
}
inline float SmoothMin(float a, float b, float k) {
    const float h = Clamp01(0.5f + 0.5f * (b - a) / k);
    return Mix(b, a, h) - k * h * (1 - h);
}

// ---- seeded randomness and noise -------------------------------------------------------------

uint32_t Hash(int x, int y, uint32_t seed);
inline float Hash01(int x, int y, uint32_t seed) {
    return (Hash(x, y, seed) >> 8) * (1.0f / 16777216.0f);
}
// Gradient noise in -1..1; with periods > 0 the lattice wraps (x in [0, periodX) repeats).
float Noise(float x, float y, uint32_t seed, int periodX = 0, int periodY = 0);
// Fractal sum of Noise, octave k at frequency 2^k; the periods double with the frequency, so a
// periodic base stays periodic. Result roughly -1..1.
float Fbm(float x, float y, uint32_t seed, int octaves, int periodX = 0, int periodY = 0, float gain = 0.5f);

// Small seeded generator (splitmix64).
struct Rng {
    uint64_t state;
    explicit Rng(uint64_t seed) : state(seed) {}
    uint32_t Next() {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
    }
    float Unit() { return (Next() >> 8) * (1.0f / 16777216.0f); }
    float Range(float a, float b) { return a + (b - a) * Unit(); }
    int Int(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }
};

// ---- pictures --------------------------------------------------------------------------------

struct Px {
    RGB c;   // colour, not premultiplied
    float a; // coverage 0..1
};

// A picture being drawn: premultiplied colour and coverage per pixel.
// On output a pixel shows when its coverage is at least 0.4, or, where nothing solid lies, when its
// light is brighter than `keyCut`; everything else becomes the transparent key, pure black.
struct Picture {
    int w = 0, h = 0;
    std::vector<RGB> c;
    std::vector<float> a;
    float keyCut = 0.1f;
    // Rectangles (x0, y0, x1, y1) whose enclosed key-coloured pockets stay see-through, such as
    // the counters of lettering; elsewhere small pockets are filled (see EncodeBmp).
    std::vector<std::array<int, 4>> openAreas;

    int clipX0 = 0, clipY0 = 0, clipX1 = 0, clipY1 = 0; // painting stays inside this rectangle

    Picture() = default;
    Picture(int width, int height)
        : w(width), h(height), c(width * height), a(width * height, 0.0f), clipX1(width), clipY1(height) {}
    void Clip(int x0, int y0, int x1, int y1) {
        clipX0 = std::max(x0, 0), clipY0 = std::max(y0, 0), clipX1 = std::min(x1, w),
        clipY1 = std::min(y1, h);
    }
    void Unclip() { Clip(0, 0, w, h); }
    bool In(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
    // Whether pixel i shows on output (see above) rather than becoming the transparent key.
    bool Shows(int i) const { return a[i] >= 0.4f || MaxC(c[i]) >= keyCut; }
    int I(int x, int y) const { return y * w + x; }
    // Composite a non-premultiplied colour with coverage over a pixel.
    void Over(int x, int y, RGB col, float cov) {
        if (!In(x, y) || cov <= 0) {
            return;
        }
        const int i = I(x, y);
        c[i] = col * cov + c[i] * (1 - cov);
        a[i] = cov + a[i] * (1 - cov);
    }
    void Add(int x, int y, RGB light) {
        if (In(x, y)) {
            c[y * w + x] += light;
        }
    }
};

// Paint the rectangle [x0, x1) x [y0, y1) (clipped to the picture) with f(point) -> Px, averaged
// over ss x ss samples per pixel and composited over what is there.
template <class F> void Paint(Picture& pic, int x0, int y0, int x1, int y1, int ss, F&& f) {
    x0 = std::max(x0, pic.clipX0), y0 = std::max(y0, pic.clipY0);
    x1 = std::min(x1, pic.clipX1), y1 = std::min(y1, pic.clipY1);
    const float inv = 1.0f / ss, w = 1.0f / (ss * ss);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            RGB sum;
            float cov = 0;
            for (int j = 0; j < ss; ++j) {
                for (int i = 0; i < ss; ++i) {
                    const Px s = f(V2{x + (i + 0.5f) * inv, y + (j + 0.5f) * inv});
                    sum += s.c * s.a;
                    cov += s.a;
                }
            }
            sum = sum * w, cov *= w;
            if (cov > 0) {
                const int k = pic.I(x, y);
                pic.c[k] = sum + pic.c[k] * (1 - cov);
                pic.a[k] = cov + pic.a[k] * (1 - cov);
            }
        }
    }
}
template <class F> void Paint(Picture& pic, int ss, F&& f) {
    Paint(pic, 0, 0, pic.w, pic.h, ss, f);
}
// Add light f(point) -> RGB over the rectangle, averaged over ss x ss samples.
template <class F> void Light(Picture& pic, int x0, int y0, int x1, int y1, int ss, F&& f) {
    x0 = std::max(x0, pic.clipX0), y0 = std::max(y0, pic.clipY0);
    x1 = std::min(x1, pic.clipX1), y1 = std::min(y1, pic.clipY1);
    const float inv = 1.0f / ss, w = 1.0f / (ss * ss);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            RGB sum;
            for (int j = 0; j < ss; ++j) {
                for (int i = 0; i < ss; ++i) {
                    sum += f(V2{x + (i + 0.5f) * inv, y + (j + 0.5f) * inv});
                }
            }
            pic.c[pic.I(x, y)] += sum * w;
        }
    }
}
template <class F> void Light(Picture& pic, int ss, F&& f) {
    Light(pic, 0, 0, pic.w, pic.h, ss, f);
}

// A soft round glow: light of `col` at the centre, falling off to nothing at `radius`.
void Glow(Picture& pic, V2 centre, float radius, RGB col, float sharpness = 2.0f);

// Rings the lettering inside the cell [x0, x1) x [y0, y1) with `dark` (which must be darker than
// `darkest`, and not black, the key): every pixel around one brighter than `darkest` that would be
// transparent becomes dark, and so does every transparent pocket the cell's border cannot reach
// (the counters of letters and digits). Light strokes then read over any ground.
void DarkEdge(Picture& pic, int x0, int y0, int x1, int y1, RGB dark, float darkest = 0.22f);

// Copy a picture into another at an offset (over), e.g. to assemble a sheet from cells.
void Blit(Picture& dst, const Picture& src, int dx, int dy);

// Box-blur a colour or float buffer three times (close to a Gaussian of the given radius). With
// wrapY the buffer is treated as vertically periodic (for tiles that stack). T is RGB or float.
template <class T> void Blur(std::vector<T>& buf, int w, int h, int radius, bool wrapY = false);

// Turn the picture into 24-bit pixels with the transparent key applied; returns the BMP file bytes
// (bottom-up rows, padded to four bytes).
std::vector<uint8_t> EncodeBmp(const Picture& pic);
bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);

// The picture as 0xAARRGGBB pixels with straight (not premultiplied) colour, top row first: for
// pictures that carry their own transparency, such as the program's icon.
std::vector<uint32_t> EncodeArgb(const Picture& pic);

} // namespace art
