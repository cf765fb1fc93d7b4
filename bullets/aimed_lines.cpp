// The bosses' aimed lines: one member table of gun ports, aim offsets, turns and speed sets, walked
// by the launcher family LaunchAimedLine and the mover family MoveStreamBullets.
#include "bullets/aimed_lines.h"
#include "bullets/pool_rows.h"
#include "bullets/pools.h"
#include <numbers>

namespace {

// The speed of record k of a line, px/s.
constexpr float SpeedsA[] = {260, 280, 300, 320, 340};
constexpr float SpeedsB[] = {170, 200, 230, 250, 270};
constexpr float SpeedsC[] = {260, 280, 300, 320, 340, 360, 380, 400};

constexpr float Turn(double piFraction) {
    return float(piFraction * std::numbers::pi);
}

struct AimedLineMember {
    PoolId pool;
    BossState* boss;
    float portX, portY; // the gun port relative to the boss
    float aimOffset;
    float turn;
    std::span<const float> speeds; // one per record
    float slide;                   // -1 left, +1 right, 0 none
};

// clang-format off
constexpr PoolRows AimedLineMembers{std::array<AimedLineMember, 40>{{
    {PoolId::S1P03, &bossOne,   85, 100, 15, Turn(+0.1),     SpeedsA, 0},
    {PoolId::S1P04, &bossOne,   85, 100,  9, 0,              SpeedsA, 0},
    {PoolId::S1P05, &bossOne,   85, 100,  9, Turn(-0.1),     SpeedsA, 0},
    {PoolId::S1P06, &bossOne,  325, 100, 15, Turn(+0.1),     SpeedsA, 0},
    {PoolId::S1P07, &bossOne,  325, 100, 15, 0,              SpeedsA, 0},
    {PoolId::S1P08, &bossOne,  325, 100, 15, Turn(-0.1),     SpeedsA, 0},
    {PoolId::S1P10, &bossOne,  105, 100, 15, 0,              SpeedsA, 0},
    {PoolId::S1P11, &bossOne,  305, 100, 15, 0,              SpeedsA, 0},
    {PoolId::S2P10, &bossTwo,  115, 100, 15, Turn(+0.3),     SpeedsB, 0},
    {PoolId::S2P11, &bossTwo,  115, 100, 15, Turn(+0.2),     SpeedsB, 0},
    {PoolId::S2P12, &bossTwo,  115, 100, 15, Turn(+0.1),     SpeedsB, 0},
    {PoolId::S2P13, &bossTwo,  115, 100, 15, 0,              SpeedsB, 0},
    {PoolId::S2P14, &bossTwo,  115, 100, 15, Turn(-0.1),     SpeedsB, 0},
    {PoolId::S2P15, &bossTwo,  115, 100, 15, Turn(-0.2),     SpeedsB, 0},
    {PoolId::S2P16, &bossTwo,  355, 100, 15, Turn(-0.3),     SpeedsB, 0},
    {PoolId::S2P17, &bossTwo,  355, 100, 15, Turn(-0.2),     SpeedsB, 0},
    {PoolId::S2P18, &bossTwo,  355, 100, 15, Turn(-0.1),     SpeedsB, 0},
    {PoolId::S2P19, &bossTwo,  355, 100, 15, 0,              SpeedsB, 0},
    {PoolId::S2P20, &bossTwo,  355, 100, 15, Turn(+0.1),     SpeedsB, 0},
    {PoolId::S2P21, &bossTwo,  355, 100, 15, Turn(+0.2),     SpeedsB, 0},
    {PoolId::S3P24, &bossThree, 85, 100, 15, Turn(+1.0 / 2), SpeedsB, 0},
    {PoolId::S3P25, &bossThree, 85, 100, 15, Turn(+1.0 / 3), SpeedsB, 0},
    {PoolId::S3P26, &bossThree, 85, 100, 15, Turn(+1.0 / 6), SpeedsB, 0},
    {PoolId::S3P27, &bossThree, 85, 100, 15, 0,              SpeedsB, 0},
    {PoolId::S3P28, &bossThree, 85, 100, 15, Turn(-1.0 / 6), SpeedsB, 0},
    {PoolId::S3P29, &bossThree, 85, 100, 15, Turn(-1.0 / 3), SpeedsB, 0},
    {PoolId::S3P30, &bossThree, 85, 100, 15, Turn(-1.0 / 2), SpeedsB, 0},
    {PoolId::S3P36, &bossThree, 325, 100, 15, Turn(-1.0 / 2), SpeedsB, 0},
    {PoolId::S3P37, &bossThree, 325, 100, 15, Turn(-1.0 / 3), SpeedsB, 0},
    {PoolId::S3P38, &bossThree, 325, 100, 15, Turn(-1.0 / 6), SpeedsB, 0},
    {PoolId::S3P39, &bossThree, 325, 100, 15, 0,              SpeedsB, 0},
    {PoolId::S3P40, &bossThree, 325, 100, 15, Turn(+1.0 / 6), SpeedsB, 0},
    {PoolId::S3P41, &bossThree, 325, 100, 15, Turn(+1.0 / 3), SpeedsB, 0},
    {PoolId::S3P42, &bossThree, 325, 100, 15, Turn(+1.0 / 2), SpeedsB, 0},
    {PoolId::S3P53, &bossThree, 105, 100, 15, 0,              SpeedsC, -1},
    {PoolId::S3P54, &bossThree, 305, 100, 15, 0,              SpeedsC, +1},
    {PoolId::S3P55, &bossThree, 105, 100, 15, 0,              SpeedsA, 0},
    {PoolId::S3P56, &bossThree, 305, 100, 15, 0,              SpeedsA, 0},
    {PoolId::S3P57, &bossThree, 75,  140, 15, 0,              SpeedsA, 0},
    {PoolId::S3P58, &bossThree, 335, 140, 15, 0,              SpeedsA, 0},
}}};
// clang-format on

// The table names exactly the pools whose launcher is LaunchAimedLine, once each, with the pool's
// size.
constexpr bool MembersMatchTheCatalogue() {
    for (const BulletPool& pool : BulletPools) {
        const AimedLineMember* m = AimedLineMembers.Find(pool.id);
        if ((m != nullptr) != (pool.launcher == LauncherFamily::LaunchAimedLine))
            return false;
        if (m && (pool.type != RecordType::AimedBullet || pool.count != int(m->speeds.size()) ||
                  pool.mover != MoverFamily::MoveStreamBullets))
            return false;
    }
    return AimedLineMembers.EachPoolOnce();
}
static_assert(MembersMatchTheCatalogue());

// While the slide clock, 260 a second from the launch, is at most 300, the record drifts sideways
// at half its speed and down at a tenth of it; past 300 the clock holds there.
void Slide(AimedBullet& r, float side) {
    r.slideClock += 260.0f * dt;
    if (r.slideClock <= 300.0f) {
        r.x += side * (r.speed * dt * 0.5f);
        r.y += r.speed * dt / 10.0f;
    }
    if (r.slideClock > 300.0f)
        r.slideClock = 300.0f;
}

// Record k of a boss line touches the ship in this box of its top-left relative to the ship's.
constexpr ShipHitBox StreamHitBox = {0, 30, 10, 30};

} // namespace

void FireAimedLine(std::span<AimedBullet> line, const AimedLineShot& shot) {
    assert(line.size() == shot.speeds.size());
    for (size_t k = 0; k < line.size(); ++k) {
        AimedBullet& r = line[k];
        if (r.active != 0)
            continue;
        r.active = 1;
        r.x = shot.x;
        r.y = shot.y;
        r.speed = shot.speeds[k];
        if (shot.startsSlide)
            r.slideClock = 0;
        const float ax = playerState.x + shot.aimOffset - r.x;
        const float ay = playerState.y + shot.aimOffset - r.y;
        r.angle = AimAngle(ax, ay, shot.turn);
    }
}

void MoveAimedLine(std::span<AimedBullet> line, float slide, const ShipHitBox& hit) {
    const AimedBullet& rear = line[0];
    for (AimedBullet& r : line) {
        if (r.active != 0) {
            if (slide != 0.0f)
                Slide(r, slide);
            StepAlongAngle(r.x, r.y, r.angle, r.speed);
        }
        if (OutsideScreenBox(rear.x, rear.y, LineMargin))
            r.active = 0;
        HitShip(r.x, r.y, hit);
    }
}

void LaunchAimedLine(const BulletPool& pool) {
    const AimedLineMember* m = AimedLineMembers.Find(pool.id);
    assert(m);
    const AimedLineShot shot = {
        m->boss->x + m->portX, m->boss->y + m->portY, m->speeds, m->aimOffset, m->turn, m->slide != 0.0f};
    FireAimedLine(PoolRecords<AimedBullet>(pool), shot);
}

// The pools that no launcher fills have no member row: their parked records neither slide nor move.
void MoveStreamBullets(const BulletPool& pool) {
    const AimedLineMember* m = AimedLineMembers.Find(pool.id);
    MoveAimedLine(PoolRecords<AimedBullet>(pool), m ? m->slide : 0.0f, StreamHitBox);
}
