/*
 * Shades a supersampled height field into a Picture and can turn it about a vertical axis. A
 * Relief holds per-sample height, coverage and material at s times the picture size in each
 * direction. Render derives normals, cast shadows and a cavity term from the heights, combines
 * diffuse, ambient, sky reflection, specular, rim and emitted light, and averages each s x s block
 * by coverage into a premultiplied picture. It then adds blurred emission as bloom and blits the
 * result into the target. Roll rebuilds a Relief with each row rotated and depth-sorted, and its
 * result renders like any other.
 */
#include "relief.h"

namespace art {

// Every per-sample buffer is sw x sh, and I(i, j) indexes them. Cover starts at zero, so nothing
// shows until a painter sets it.
Relief::Relief(int width, int height_, int supersample)
    : w(width), h(height_), s(supersample), sw(width * supersample), sh(height_ * supersample) {
    const size_t n = static_cast<size_t>(sw) * sh;
    height.assign(n, 0.0f);
    cover.assign(n, 0.0f);
    shine.assign(n, 0.3f);
    gloss.assign(n, 20.0f);
    metal.assign(n, 0.2f);
    albedo.assign(n, RGB{0.5f, 0.5f, 0.5f});
    emit.assign(n, RGB{});
}

namespace {

struct Vec3 {
    float x, y, z;
};
inline Vec3 Norm(Vec3 v) {
    const float l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return {v.x / l, v.y / l, v.z / l};
}
inline float Dot3(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

const Vec3 kLight = Norm({-0.55f, -0.7f, 0.75f});
const Vec3 kHalf = Norm({kLight.x, kLight.y, kLight.z + 1});

RGB Sky(Vec3 r) {
    const float t = Clamp01(0.5f - 0.6f * r.y - 0.25f * r.x);
    RGB c = Mix(Hex(0x14161f), Hex(0xc4d4ee), t * std::sqrt(t));
    const float band = std::exp(-(r.z - 0.3f) * (r.z - 0.3f) * 25) * 0.45f * Clamp01(0.3f - r.y);
    return c + RGB{band, band * 0.95f, band * 0.9f};
}

} // namespace

void Render(const Relief& r, Picture& out, const Lighting& light, int dx, int dy) {
    const int sw = r.sw, sh = r.sh, s = r.s;
    // Cavity term: the surface against its blurred self.
    std::vector<float> blurred = r.height;
    // A radius of 3 * s samples is three picture pixels at any supersampling.
    Blur(blurred, sw, sh, 3 * s, light.wrapY);

    const float lxy = std::sqrt(kLight.x * kLight.x + kLight.y * kLight.y);
    // The steps are normalised to unit horizontal length, and rise is the ray's climb per sample
    // travelled. Both stepX and stepY are negative, so rays move left and up, toward the light.
    const float stepX = kLight.x / lxy, stepY = kLight.y / lxy, rise = kLight.z / lxy;
    // Shadow rays: sample offsets along the light's direction, one per picture pixel.
    struct Step {
        int di, dj;
        float rise;
    };
    std::vector<Step> steps;
    // t counts samples along the ray, in strides of about two thirds of a picture pixel and at
    // least one sample. Example: s = 3 and shadowReach 8 give t = 2, 4, ..., 24, which is twelve
    // steps. rise * t / s is the climb after t / s picture pixels.
    for (int t = 2; t <= static_cast<int>(light.shadowReach * s); t += std::max(1, s * 2 / 3)) {
        steps.push_back({static_cast<int>(std::lround(stepX * t)), static_cast<int>(std::lround(stepY * t)),
                         rise * t / s});
    }

    // With wrapY a row index wraps both ways (j = -1 maps to sh - 1); otherwise it clamps to the
    // edge rows. hAt always clamps columns.
    auto wrapRow = [&](int j) { return light.wrapY ? (j % sh + sh) % sh : std::clamp(j, 0, sh - 1); };
    auto hAt = [&](int i, int j) {
        i = std::clamp(i, 0, sw - 1);
        return r.height[r.I(i, wrapRow(j))];
    };

    std::vector<RGB> col(static_cast<size_t>(sw) * sh);
    for (int j = 0; j < sh; ++j) {
        for (int i = 0; i < sw; ++i) {
            const int k = r.I(i, j);
            if (r.cover[k] <= 0) {
                continue;
            }
            const float hc = r.height[k];
            // A central difference across two samples, times s * 0.5, gives the slope per picture
            // pixel before heightScale is applied.
            const float gx = (hAt(i + 1, j) - hAt(i - 1, j)) * s * 0.5f * light.heightScale;
            const float gy = (hAt(i, j + 1) - hAt(i, j - 1)) * s * 0.5f * light.heightScale;
            const Vec3 n = Norm({-gx, -gy, 1});

            float occluded = 0;
            for (const Step& st : steps) {
                const int si = i + st.di, sj = j + st.dj;
                // Rays only move left and up, so only the left edge and, without wrapping, the top
                // edge can end them.
                if (si < 0 || (sj < 0 && !light.wrapY)) {
                    break;
                }
                // This keeps the largest amount by which any sampled height rises above the ray;
                // it stays 0 when the ray clears everything.
                occluded = std::max(occluded, r.height[r.I(si, wrapRow(sj))] - (hc + st.rise));
            }
            // The shadow saturates once a blocker is about 1.67 above the ray, and light.shadow
            // sets how dark full shadow is: 0.7 leaves 30% of the light.
            const float lit = 1 - light.shadow * Clamp01(occluded * 0.6f);
            // Example: a sample 5 below its blurred surroundings gives 0.4, which is clamped to
            // 0.5; one 3 above gives 1.36, which is clamped to 1.2.
            const float cav = std::clamp(1 + (hc - blurred[k]) * 0.12f, 0.5f, 1.2f);

            const float diff = std::max(0.0f, Dot3(n, kLight)) * lit;
            // Picture y grows downward, so faces tilted toward the top get more ambient light; the
            // factor ranges between 0.55 and 1.15.
            const float up = -n.y;
            const RGB amb = RGB{0.20f, 0.22f, 0.29f} * (light.ambient * (0.85f + 0.3f * up));
            const RGB keyCol{1.0f, 0.96f, 0.88f};
            const RGB alb = r.albedo[k];
            RGB c = alb * (amb + keyCol * diff) * cav * (1 - r.metal[k]);

            // This reflects the view direction (0, 0, 1) about n; metal takes its colour from this
            // sky lookup in place of the diffuse term, which (1 - metal) fades out.
            const Vec3 refl{2 * n.z * n.x, 2 * n.z * n.y, 2 * n.z * n.z - 1};
            c += alb * Sky(refl) * (r.metal[k] * cav * (0.6f + 0.4f * lit));

            // This is a Blinn-Phong highlight with kHalf between the light and the straight-on
            // view: gloss is the exponent and shine the strength.
            const float sp = std::pow(std::max(0.0f, Dot3(n, kHalf)), r.gloss[k]) * r.shine[k] * lit;
            c += RGB{sp, sp * 0.97f, sp * 0.92f};

            // Faces tilting toward the lower right, away from the light, pick up a blue rim.
            const float side = std::max(0.0f, n.x * 0.7f + n.y * 0.7f);
            const float rim = side * std::sqrt(side) * light.rim * (0.6f + 0.4f * cav);
            c += RGB{0.30f, 0.50f, 0.95f} * rim;

            c += r.emit[k];
            col[k] = c;
        }
    }

    // Down to picture pixels, with the emissive parts gathered for the bloom.
    Picture pic(r.w, r.h);
    std::vector<RGB> glow(static_cast<size_t>(r.w) * r.h);
    const float norm = 1.0f / (s * s);
    for (int y = 0; y < r.h; ++y) {
        for (int x = 0; x < r.w; ++x) {
            RGB c, e;
            float a = 0;
            for (int j = 0; j < s; ++j) {
                for (int i = 0; i < s; ++i) {
                    const int k = r.I(x * s + i, y * s + j);
                    // Colour and emission are weighted by coverage and divided by s², giving the
                    // premultiplied colour and the mean coverage that Picture expects.
                    c += col[k] * r.cover[k];
                    e += r.emit[k] * r.cover[k];
                    a += r.cover[k];
                }
            }
            pic.c[pic.I(x, y)] = c * norm;
            pic.a[pic.I(x, y)] = a * norm;
            glow[pic.I(x, y)] = e * norm;
        }
    }
    // Bloom adds blurred emission to colour only, so a glow adds light without adding coverage.
    if (light.bloom > 0) {
        Blur(glow, r.w, r.h, light.bloomRadius, light.wrapY);
        for (size_t k = 0; k < glow.size(); ++k) {
            pic.c[k] += glow[k] * light.bloom;
        }
    }
    Blit(out, pic, dx, dy);
}

// Each covered sample is rotated about the line x = cx, with its height as depth; the rotated
// depth becomes the new height.
Relief Roll(const Relief& src, float cx, float angle) {
    Relief dst(src.w, src.h, src.s);
    const float ca = std::cos(angle), sa = std::sin(angle);
    const float s = static_cast<float>(src.s);
    std::vector<float> depth(dst.sw);
    struct Sample {
        float x, z;
        int k;
    };
    std::vector<Sample> row;
    for (int j = 0; j < src.sh; ++j) {
        // Rows are independent, so the per-column depth buffer is reset for each one.
        std::fill(depth.begin(), depth.end(), -1e9f);
        row.clear();
        for (int i = 0; i < src.sw; ++i) {
            const int k = src.I(i, j);
            if (src.cover[k] <= 0) {
                // The placeholder k = -1 keeps row[i] aligned with source column i.
                row.push_back({0, 0, -1});
                continue;
            }
            const float x = (i + 0.5f) / s - cx, z = src.height[k];
            // At angle 0 this gives back column i: (cx + x) * s - 0.5 = i.
            row.push_back({(cx + x * ca + z * sa) * s - 0.5f, -x * sa + z * ca, k});
        }
        auto put = [&](int col, float z, int ka, int kb, float t) {
            // Where the turned surface overlaps itself, the larger z wins.
            if (col < 0 || col >= dst.sw || z <= depth[col]) {
                return;
            }
            depth[col] = z;
            const int d = dst.I(col, j);
            dst.height[d] = z;
            dst.cover[d] = Mix(src.cover[ka], src.cover[kb], t);
            dst.albedo[d] = Mix(src.albedo[ka], src.albedo[kb], t);
            dst.emit[d] = Mix(src.emit[ka], src.emit[kb], t);
            dst.shine[d] = Mix(src.shine[ka], src.shine[kb], t);
            dst.gloss[d] = Mix(src.gloss[ka], src.gloss[kb], t);
            dst.metal[d] = Mix(src.metal[ka], src.metal[kb], t);
        };
        for (int i = 0; i < src.sw; ++i) {
            const Sample a = row[i];
            if (a.k < 0) {
                continue;
            }
            put(static_cast<int>(std::lround(a.x)), a.z, a.k, a.k, 0);
            // Spans are filled only between two covered neighbours, so separate shapes in a row
            // are never bridged.
            if (i + 1 >= src.sw || row[i + 1].k < 0) {
                continue;
            }
            const Sample b = row[i + 1];
            const float lo = std::min(a.x, b.x), hi = std::max(a.x, b.x);
            // Every whole column between the two projected positions gets interpolated values,
            // closing the gaps a stretched side would leave, whichever way a and b are ordered.
            for (int c = static_cast<int>(std::ceil(lo)); c <= static_cast<int>(std::floor(hi)); ++c) {
                const float t = hi > lo ? (c - a.x) / (b.x - a.x) : 0;
                put(c, Mix(a.z, b.z, t), a.k, b.k, t);
            }
        }
    }
    // Columns that nothing landed on keep the constructor's defaults, including zero cover.
    return dst;
}

} // namespace art
