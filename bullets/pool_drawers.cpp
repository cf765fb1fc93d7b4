// The four drawer families of the boss pools: one blit per drawn record, at the record's position
// truncated toward zero, clipped to the field by the engine.
#include "bullets/pools.h"
#include "engine/draw.h"

namespace {

// Blits cell k of the pool's run from the given picture. A cell beyond the run (an animation
// frame that starts past the end of a short strip) lies outside the picture and draws nothing.
void DrawCell(const PoolArt& art, const int* picture, int x, int y, int k) {
    if (k < 0 || k >= art.cells)
        return;
    const int dx = k * art.step;
    qeDraw::DrawObject(x, y, *picture, art.cell.left + dx, art.cell.top, art.cell.right + dx,
                       art.cell.bottom);
}

} // namespace

// Every record, one fixed cell, whether it flies or not.
void DrawStaticPool(const BulletPool& pool) {
    ForEachRecord(pool, [&](auto& r, int) { DrawCell(pool.art, pool.art.picture, int(r.x), int(r.y), 0); });
}

// Every record, the cell of its animation frame; the frame then steps on and wraps to 0 at the end
// of the strip, for parked records too.
void DrawAnimatedPool(const BulletPool& pool) {
    ForEachRecord(pool, [&](auto& r, int) {
        if constexpr (requires { r.frame; }) {
            DrawCell(pool.art, pool.art.picture, int(r.x), int(r.y), r.frame);
            r.frame = r.frame + 1 >= pool.art.cells ? 0 : r.frame + 1;
        }
    });
}

// Flying records only; record 6 of a curving fan from its own picture.
void DrawFlaggedPool(const BulletPool& pool) {
    ForEachRecord(pool, [&](auto& r, int i) {
        if (r.active == 0)
            return;
        const int* picture = i == 6 && pool.art.record6Picture ? pool.art.record6Picture : pool.art.picture;
        DrawCell(pool.art, picture, int(r.x), int(r.y), 0);
    });
}

// Every record, the cell of its place in its group: record i draws cell i mod n.
void DrawFanPool(const BulletPool& pool) {
    ForEachRecord(pool, [&](auto& r, int i) {
        DrawCell(pool.art, pool.art.picture, int(r.x), int(r.y), i % pool.art.cells);
    });
}
