// The angled-bullet movers: bullets that fly in a straight line along the angle their launcher gave
// them (aimed fans, aimed rings, the spirals of boss 1), retire over the screen's edges and end the
// ship's life on contact.
#include "bullets/pool_motion.h"
#include "bullets/pool_rows.h"

namespace {

constexpr ShipHitBox SmallBox{10, 30, 20, 30};
constexpr ShipHitBox WideBox{-10, 30, 0, 30};

// Every member's constants: the motion sign (-1 flies against the stored angle) and how far past
// the left and top edges a bullet may go; the wider margin always comes with the wider box.
struct AngledRow {
    PoolId pool;
    float sign;
    float margin;
    ShipHitBox box;
};

constexpr AngledRow Near(PoolId pool, float sign = 1) {
    return {pool, sign, 20, SmallBox};
}
constexpr AngledRow Wide(PoolId pool) {
    return {pool, 1, 40, WideBox};
}

using enum PoolId;
constexpr PoolRows Angled{std::array{
    Near(S1P09), Near(S1P14),     Wide(S1P15), Near(S1P16),     Near(S1P27),     Near(S1P28, -1),
    Near(S1P29), Near(S1P30, -1), Near(S1P31), Near(S1P32),     Near(S1P33, -1), Near(S1P34, -1),
    Near(S1P35), Near(S1P36, -1), Near(S1P37), Near(S1P38, -1), Near(S1P39),     Near(S2P22),
    Near(S2P23), Near(S2P47),     Wide(S2P57), Wide(S2P58),     Wide(S2P59),     Wide(S2P60),
    Wide(S2P61), Wide(S2P62),     Wide(S2P63), Wide(S3P01),     Wide(S3P02),     Wide(S3P03),
    Wide(S3P04), Wide(S3P05),     Wide(S3P06), Wide(S3P07),     Wide(S3P08),     Wide(S3P09),
    Wide(S3P10), Wide(S3P11),     Wide(S3P12), Wide(S3P13),     Wide(S3P14),     Wide(S3P15),
    Wide(S3P16), Wide(S3P17),     Wide(S3P18), Wide(S3P19),     Wide(S3P20),     Wide(S3P21),
    Near(S3P59), Near(S3P60),     Near(S3P61), Near(S3P62),
}};
static_assert(Angled.EachPoolOnce() &&
              Angled.Covers([](const BulletPool& p) { return p.mover == MoverFamily::MoveAngledBullets; }));

} // namespace

void MoveAngledBullets(const BulletPool& pool) {
    const AngledRow& m = *Angled.Find(pool.id);
    ForEachRecord(pool, [&](auto& r, int) {
        if constexpr (requires {
                          r.angle;
                          r.speed;
                      }) {
            if (r.active == 0)
                return;
            StepAlongAngle(r.x, r.y, r.angle, r.speed, m.sign);
            if (OutsideScreenBox(r.x, r.y, m.margin))
                ParkRecord(r);
            HitShip(r.x, r.y, m.box);
        }
    });
}
