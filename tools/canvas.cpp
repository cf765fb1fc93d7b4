/*
 * Drawing helpers for generated art and the encoders that turn a Picture into files. Procedural
 * pieces (colour ramps, a polygon distance field, a coordinate hash, tileable gradient noise and
 * its fractal sum) are inputs for painting; Glow, Blit, Blur and DarkEdge work on a Picture's
 * colour and coverage arrays, where colour is kept premultiplied by coverage, as Blit's
 * compositing and EncodeArgb's division show. EncodeBmp writes uncovered pixels as pure black, the
 * key colour, and lifts any solid pixel that would come out pure black to 8,8,12, so only
 * uncovered pixels and stray pockets are key; EncodeArgb keeps real alpha instead.
 */
#include "canvas.h"

#include <cstdio>

namespace art {

// A single stop is returned as is. Otherwise t is spread over the n-1 segments, and i is capped at
// n-2 so t = 1 lands on the last segment at fraction 1. With three stops and t = 0.75, f = 1.5, i
// = 1, and stops 1 and 2 are mixed half and half.
RGB Ramp(std::span<const RGB> stops, float t) {
    if (stops.size() == 1) {
        return stops[0];
    }
    const float f = Clamp01(t) * (stops.size() - 1);
    const size_t i = std::min(static_cast<size_t>(f), stops.size() - 2);
    return Mix(stops[i], stops[i + 1], f - i);
}

// Distance is the smallest distance to any edge segment, found by projecting onto each edge with
// the projection clamped to its ends. The sign starts positive and flips for each edge that
// straddles p's row with p on one side of it, so it comes out negative inside. j trails i and
// starts at the last vertex, so the closing edge is included.
float SdPolygon(V2 p, std::span<const V2> v) {
    float d = Dot(p - v[0], p - v[0]);
    float s = 1;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const V2 e = v[j] - v[i], w = p - v[i];
        const V2 b = w - e * Clamp01(Dot(w, e) / Dot(e, e));
        d = std::min(d, Dot(b, b));
        const bool c0 = p.y >= v[i].y, c1 = p.y<v[j].y, c2 = e.x * w.y> e.y * w.x;
        if ((c0 && c1 && c2) || (!c0 && !c1 && !c2)) {
            s = -s;
        }
    }
    return s * std::sqrt(d);
}

// Seed and coordinates are mixed with odd multipliers, then xor-shifts and multiplies spread every
// input bit over the result. The same inputs always give the same value.
uint32_t Hash(int x, int y, uint32_t seed) {
    uint32_t h =
        seed * 0x9E3779B1u + static_cast<uint32_t>(x) * 0x85EBCA77u + static_cast<uint32_t>(y) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

namespace {

// A period of zero or less turns wrapping off. The correction is needed because % keeps the sign
// of v, so Wrap(-1, 4) gives -1 % 4 = -1, and then 3.
inline int Wrap(int v, int period) {
    if (period <= 0) {
        return v;
    }
    v %= period;
    return v < 0 ? v + period : v;
}

// 256 unit gradients evenly round the circle.
struct GradTable {
    // Built once at static initialisation. Grad indexes it with the hash's top eight bits, 0 to
    // 255.
    float x[256], y[256];
    GradTable() {
        for (int k = 0; k < 256; ++k) {
            x[k] = std::cos(k * (2 * kPi / 256)), y[k] = std::sin(k * (2 * kPi / 256));
        }
    }
};
const GradTable kGrad;

inline float Grad(int ix, int iy, uint32_t seed, float dx, float dy) {
    const uint32_t k = Hash(ix, iy, seed) >> 24;
    return kGrad.x[k] * dx + kGrad.y[k] * dy;
}

// 6t^5 - 15t^4 + 10t^3: it runs from 0 to 1 with flat first and second derivatives at both ends,
// so neighbouring cells join smoothly.
inline float Fade(float t) {
    return t * t * t * (t * (t * 6 - 15) + 10);
}

} // namespace

// Gradient noise. Each corner of the cell holding (x, y) gets a hashed unit gradient dotted with
// the offset to that corner, and the four results are blended with Fade. Corner indices are
// wrapped by the periods, so with positive periods the noise repeats every periodX by periodY
// lattice cells.
float Noise(float x, float y, uint32_t seed, int periodX, int periodY) {
    const float fx = std::floor(x), fy = std::floor(y);
    const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    const float dx = x - fx, dy = y - fy;
    const int ax = Wrap(x0, periodX), bx = Wrap(x0 + 1, periodX);
    const int ay = Wrap(y0, periodY), by = Wrap(y0 + 1, periodY);
    const float n00 = Grad(ax, ay, seed, dx, dy), n10 = Grad(bx, ay, seed, dx - 1, dy);
    const float n01 = Grad(ax, by, seed, dx, dy - 1), n11 = Grad(bx, by, seed, dx - 1, dy - 1);
    const float u = Fade(dx), v = Fade(dy);
    return 1.41f * Mix(Mix(n00, n10, u), Mix(n01, n11, u), v);
}

// Each octave doubles both frequency and period, so a tiling base stays tiling, and adds 101 to
// the seed so that octaves differ. Dividing by the summed amplitudes makes it a weighted average:
// with gain 0.5 and three octaves the weights are 1, 0.5 and 0.25, so norm is 1.75.
float Fbm(float x, float y, uint32_t seed, int octaves, int periodX, int periodY, float gain) {
    float sum = 0, amp = 1, norm = 0;
    for (int k = 0; k < octaves; ++k) {
        sum += amp * Noise(x, y, seed + 101u * k, periodX, periodY);
        norm += amp;
        amp *= gain;
        x *= 2, y *= 2;
        periodX *= 2, periodY *= 2;
    }
    return sum / norm * 1.4f;
}

void Glow(Picture& pic, V2 centre, float radius, RGB col, float sharpness) {
    const int x0 = static_cast<int>(std::floor(centre.x - radius)),
              x1 = static_cast<int>(std::ceil(centre.x + radius));
    const int y0 = static_cast<int>(std::floor(centre.y - radius)),
              y1 = static_cast<int>(std::ceil(centre.y + radius));
    // Brightness falls linearly from 1 at the centre to 0 at the radius, and is then raised to
    // sharpness, so larger values pull the light in tighter.
    Light(pic, x0, y0, x1 + 1, y1 + 1, 2, [&](V2 p) {
        const float t = Clamp01(1 - Len(p - centre) / radius);
        return col * std::pow(t, sharpness);
    });
}

// Source-over compositing on premultiplied colour. Destination pixels outside dst are skipped, and
// a source pixel with zero coverage leaves the destination unchanged.
void Blit(Picture& dst, const Picture& src, int dx, int dy) {
    for (int y = 0; y < src.h; ++y) {
        for (int x = 0; x < src.w; ++x) {
            if (!dst.In(x + dx, y + dy)) {
                continue;
            }
            const int s = src.I(x, y), d = dst.I(x + dx, y + dy);
            dst.c[d] = src.c[s] + dst.c[d] * (1 - src.a[s]);
            dst.a[d] = src.a[s] + dst.a[d] * (1 - src.a[s]);
        }
    }
}

namespace {

// A sliding-window box filter over each row or column. The line is copied out first so that writes
// cannot feed later reads. The sum starts over the window -r..r, and each step adds the sample
// entering at i+r+1 and drops the one leaving at i-r. Off the ends a sample is zero, or wraps
// round when wrap is set.
template <class T> void BoxPass(std::vector<T>& buf, int w, int h, int r, bool horizontal, bool wrap) {
    const int n = horizontal ? w : h, lines = horizontal ? h : w;
    std::vector<T> line(n), out(n);
    const float norm = 1.0f / (2 * r + 1);
    for (int l = 0; l < lines; ++l) {
        for (int i = 0; i < n; ++i) {
            line[i] = horizontal ? buf[l * w + i] : buf[i * w + l];
        }
        auto at = [&](int i) -> T {
            if (wrap) {
                return line[((i % n) + n) % n];
            }
            return (i < 0 || i >= n) ? T{} : line[i];
        };
        T sum{};
        for (int i = -r; i <= r; ++i) {
            sum = sum + at(i);
        }
        for (int i = 0; i < n; ++i) {
            out[i] = sum * norm;
            sum = sum + at(i + r + 1) - at(i - r);
        }
        for (int i = 0; i < n; ++i) {
            (horizontal ? buf[l * w + i] : buf[i * w + l]) = out[i];
        }
    }
}

} // namespace

// Three rounds of horizontal then vertical box passes approximate a Gaussian. Radius 5 gives r =
// 2, a 5-tap box; radius 1 still gives r = 1. Only the vertical pass can wrap.
template <class T> void Blur(std::vector<T>& buf, int w, int h, int radius, bool wrapY) {
    if (radius <= 0) {
        return;
    }
    const int r = std::max(1, radius / 2);
    for (int k = 0; k < 3; ++k) {
        BoxPass(buf, w, h, r, true, false);
        BoxPass(buf, w, h, r, false, wrapY);
    }
}

// The template is defined here, so only these two element types can be used from other files.
template void Blur(std::vector<RGB>& buf, int w, int h, int radius, bool wrapY);
template void Blur(std::vector<float>& buf, int w, int h, int radius, bool wrapY);

namespace {

// Overbright light turns towards white instead of clipping to a flat hue.
RGB ToneMap(RGB c) {
    // When the brightest channel m exceeds 1, the colour is scaled down to m = 1 and then moved
    // towards white by (m-1)/2. For m = 1.6 that is 30% towards white; from m = 3 up the result is
    // pure white.
    const float m = MaxC(c);
    if (m > 1) {
        const float spill = std::min(1.0f, (m - 1) * 0.5f);
        c = c * (1 / m);
        c = c + (RGB{1, 1, 1} - c) * spill;
    }
    return {Clamp01(c.r), Clamp01(c.g), Clamp01(c.b)};
}

inline uint8_t To8(float v) {
    return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f));
}

// Both helpers write little-endian, as BMP requires.
void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
    b[at] = v & 255, b[at + 1] = v >> 8;
}
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int k = 0; k < 4; ++k) {
        b[at + k] = (v >> (8 * k)) & 255;
    }
}

} // namespace

namespace {

// Key-coloured pockets of at most `most` pixels that the border cannot reach through key colour
// are slivers left between parts of a solid shape: they would let the scenery show through, so
// they take the mean colour of the pixels around them (never the key itself). Pockets wholly inside
// one of `open` are meant to be seen through and stay.
void FillPockets(std::vector<uint8_t>& px, int w, int h, int most,
                 const std::vector<std::array<int, 4>>& open) {
    // The key is the exact triple 0,0,0. Regions are found by 4-connected flood fill with an
    // explicit stack, and each gets a new label so no pixel is visited twice. Open rectangles are
    // x0, y0, x1, y1 with exclusive ends. The fill colour is the integer mean of non-key
    // neighbours, where a neighbour touching two pocket pixels counts twice. The floor of 8,8,12
    // keeps the result off the key even when count is zero.
    auto key = [&](int i) { return px[3 * i] == 0 && px[3 * i + 1] == 0 && px[3 * i + 2] == 0; };
    std::vector<int> label(static_cast<size_t>(w) * h, 0);
    std::vector<int> region, todo;
    int next = 1;
    for (int start = 0; start < w * h; ++start) {
        if (!key(start) || label[start]) {
            continue;
        }
        region.clear();
        todo.assign(1, start);
        label[start] = next;
        bool border = false;
        while (!todo.empty()) {
            const int i = todo.back();
            todo.pop_back();
            region.push_back(i);
            const int x = i % w, y = i / w;
            border = border || x == 0 || y == 0 || x == w - 1 || y == h - 1;
            const int nb[4] = {x > 0 ? i - 1 : -1, x < w - 1 ? i + 1 : -1, y > 0 ? i - w : -1,
                               y < h - 1 ? i + w : -1};
            for (int n : nb) {
                if (n >= 0 && key(n) && !label[n]) {
                    label[n] = next;
                    todo.push_back(n);
                }
            }
        }
        ++next;
        if (border || static_cast<int>(region.size()) > most) {
            continue;
        }
        const bool meant = std::any_of(open.begin(), open.end(), [&](const std::array<int, 4>& r) {
            return std::all_of(region.begin(), region.end(), [&](int i) {
                const int x = i % w, y = i / w;
                return x >= r[0] && y >= r[1] && x < r[2] && y < r[3];
            });
        });
        if (meant) {
            continue;
        }
        int sum[3] = {0, 0, 0}, count = 0;
        for (int i : region) {
            const int x = i % w, y = i / w;
            const int nb[4] = {x > 0 ? i - 1 : -1, x < w - 1 ? i + 1 : -1, y > 0 ? i - w : -1,
                               y < h - 1 ? i + w : -1};
            for (int n : nb) {
                if (n >= 0 && !key(n)) {
                    for (int c = 0; c < 3; ++c) {
                        sum[c] += px[3 * n + c];
                    }
                    ++count;
                }
            }
        }
        for (int i : region) {
            for (int c = 0; c < 3; ++c) {
                px[3 * i + c] = static_cast<uint8_t>(std::max(count ? sum[c] / count : 0, c == 2 ? 12 : 8));
            }
        }
    }
}

} // namespace

std::vector<uint8_t> EncodeBmp(const Picture& pic) {
    // Decide every pixel first (top row first, blue-green-red), then write the rows bottom-up.
    std::vector<uint8_t> px(static_cast<size_t>(pic.w) * pic.h * 3, 0);
    // Rows are padded to a multiple of 4 bytes: a width of 5 gives 15 bytes, so the stride is 16.
    const int stride = (pic.w * 3 + 3) & ~3;
    const uint32_t dataSize = static_cast<uint32_t>(stride * pic.h);
    // 54 bytes is the 14-byte file header plus the 40-byte info header. A positive height marks
    // rows stored bottom-up, and 2835 pixels per metre is about 72 dpi.
    std::vector<uint8_t> b(54 + dataSize, 0);
    b[0] = 'B', b[1] = 'M';
    Put32(b, 2, 54 + dataSize);
    Put32(b, 10, 54);
    Put32(b, 14, 40);
    Put32(b, 18, static_cast<uint32_t>(pic.w));
    Put32(b, 22, static_cast<uint32_t>(pic.h));
    Put16(b, 26, 1);
    Put16(b, 28, 24);
    Put32(b, 34, dataSize);
    Put32(b, 38, 2835);
    Put32(b, 42, 2835);
    for (int y = 0; y < pic.h; ++y) {
        uint8_t* row = &px[static_cast<size_t>(y) * pic.w * 3];
        for (int x = 0; x < pic.w; ++x) {
            const int i = pic.I(x, y);
            const float cov = pic.a[i];
            uint8_t r = 0, g = 0, bl = 0;
            if (pic.Shows(i)) {
                // A solid pixel's edge fades towards a near-black outline, never to the key.
                const RGB col = ToneMap(cov >= 0.4f ? pic.c[i] + Hex(0x08080c) * (1 - cov) : pic.c[i]);
                r = To8(col.r), g = To8(col.g), bl = To8(col.b);
                // A solid pixel that rounds to pure black would read as key, so it becomes 8,8,12.
                if (r == 0 && g == 0 && bl == 0) {
                    r = 8, g = 8, bl = 12;
                }
            }
            row[3 * x] = bl, row[3 * x + 1] = g, row[3 * x + 2] = r;
        }
    }
    // Pockets are filled only after every pixel is decided, since each fill reads its neighbours'
    // final colours.
    FillPockets(px, pic.w, pic.h, 24, pic.openAreas);
    for (int y = 0; y < pic.h; ++y) {
        std::copy_n(&px[static_cast<size_t>(y) * pic.w * 3], pic.w * 3,
                    &b[54 + static_cast<size_t>(pic.h - 1 - y) * stride]);
    }
    return b;
}

// Works inside the clipped box. Uncovered pixels 8-adjacent to a bright covered pixel become
// outline. Outline pixels block the flood from the box border, so an uncovered area reached only
// through an outline is treated as enclosed and filled with dark at full coverage, as the outline
// is.
void DarkEdge(Picture& pic, int x0, int y0, int x1, int y1, RGB dark, float darkest) {
    x0 = std::max(x0, 0), y0 = std::max(y0, 0), x1 = std::min(x1, pic.w), y1 = std::min(y1, pic.h);
    const int w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0) {
        return;
    }
    auto at = [&](int x, int y) { return pic.I(x0 + x, y0 + y); };
    auto bright = [&](int x, int y) { return pic.Shows(at(x, y)) && Luma(pic.c[at(x, y)]) > darkest; };
    std::vector<char> edge(static_cast<size_t>(w) * h, 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (!bright(x, y)) {
                continue;
            }
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx >= 0 && ny >= 0 && nx < w && ny < h && !pic.Shows(at(nx, ny))) {
                        edge[ny * w + nx] = 1;
                    }
                }
            }
        }
    }
    // The pockets: transparent pixels that the cell's border does not reach through transparent ones.
    std::vector<char> reached(static_cast<size_t>(w) * h, 0);
    std::vector<int> todo;
    auto reach = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= w || y >= h || reached[y * w + x] || edge[y * w + x] ||
            pic.Shows(at(x, y))) {
            return;
        }
        reached[y * w + x] = 1;
        todo.push_back(y * w + x);
    };
    for (int x = 0; x < w; ++x) {
        reach(x, 0), reach(x, h - 1);
    }
    for (int y = 0; y < h; ++y) {
        reach(0, y), reach(w - 1, y);
    }
    while (!todo.empty()) {
        const int k = todo.back();
        todo.pop_back();
        const int x = k % w, y = k / w;
        reach(x + 1, y), reach(x - 1, y), reach(x, y + 1), reach(x, y - 1);
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int i = at(x, y);
            if (edge[y * w + x] || (!reached[y * w + x] && !pic.Shows(i))) {
                pic.c[i] = dark, pic.a[i] = 1;
            }
        }
    }
}

// Zero-alpha pixels stay 0. Colour is divided by coverage to undo premultiplication before tone
// mapping, then packed with alpha in the top byte, then red, green and blue.
std::vector<uint32_t> EncodeArgb(const Picture& pic) {
    std::vector<uint32_t> out(static_cast<size_t>(pic.w) * pic.h, 0);
    for (int i = 0; i < pic.w * pic.h; ++i) {
        const float cov = Clamp01(pic.a[i]);
        const uint32_t alpha = To8(cov);
        if (alpha == 0) {
            continue;
        }
        const RGB col = ToneMap(pic.c[i] * (1 / cov));
        out[static_cast<size_t>(i)] =
            alpha << 24 | uint32_t{To8(col.r)} << 16 | uint32_t{To8(col.g)} << 8 | uint32_t{To8(col.b)};
    }
    return out;
}

// Fails if the file cannot be opened, the write is short, or closing fails. Once the file is
// opened, it is always closed.
bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        return false;
    }
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

} // namespace art
