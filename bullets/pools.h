// The bullet pools: one fixed array of records per pattern (pool_S1P17 ...), the catalogue that
// describes every pool (BulletPools), the families of pool functions, and each pool's members by
// name (MoveFallingBullets_S1P17, DrawStaticPool_S1P17 ...), generated from the catalogue.
//
// A family is one function taking the pool's description, e.g.
//   void MoveFallingBullets(const BulletPool& pool);
// and a member is a thin wrapper that passes its own pool. A new family needs its declaration and
// its SKARDEN_FAMILY_ line below; its members then exist for every pool that names it.
#pragma once
#include "bullets/pool_list.h"
#include "bullets/records.h"
#include "state/assets.h"
#include <array>
#include <cassert>
#include <cstdint>
#include <span>
#include <type_traits>

// clang-format off
#define SKARDEN_RECORD_TYPES(X) \
    X(FallingBullet) X(StepShot) X(FanBullet) X(AimedBullet) X(AimedBulletGroup) X(AimedFanBullet) \
    X(AimedFanBulletShort) X(CurvingBullet)
// clang-format on

#define SKARDEN_ENUMERATOR(name, ...) name,
enum class PoolId { SKARDEN_BULLET_POOLS(SKARDEN_ENUMERATOR) Count };
enum class RecordType { SKARDEN_RECORD_TYPES(SKARDEN_ENUMERATOR) };
#undef SKARDEN_ENUMERATOR
constexpr int PoolCount = int(PoolId::Count);

template <class R> constexpr RecordType RecordTypeOf();
#define SKARDEN_RECORD_TYPE_OF(T)                                                                            \
    template <> constexpr RecordType RecordTypeOf<T>() {                                                     \
        return RecordType::T;                                                                                \
    }
SKARDEN_RECORD_TYPES(SKARDEN_RECORD_TYPE_OF)
#undef SKARDEN_RECORD_TYPE_OF

enum class MoverFamily {
    MoveFallingBullets,
    MoveDriftingBullets,
    MoveStreamBullets,
    MoveAngledBullets,
    MoveCurvingFan,
    MoveHookShots,
    MoveEnemyAimedShot,
    MoveEnemyLineShot,
};
enum class DrawerFamily {
    DrawStaticPool,
    DrawAnimatedPool,
    DrawFlaggedPool,
    DrawFanPool,
    DrawEnemyAimedShot,
    DrawEnemyLineShot,
};
enum class LauncherFamily {
    None,
    LaunchAimedLine,
    SpawnFanBullet,
    SpawnRingBullet,
    SpawnSpiralBullet,
    SpawnPairBullets,
    SpawnArcBullets,
    DropBossBullets,
    SpawnCannonBullet,
    LaunchCurvingFan,
    FireEnemyAimedShot,
    FireEnemyLineShot,
};
enum class SequencerFamily { None, RunTimedVolley, RunSpiralStream, FireHookShots };

struct PoolCell {
    int left, top, right, bottom; // right and bottom exclusive
};

// Where a pool's drawer takes its bullets from: cell k of the run lies k * step pixels right of
// the first cell. The pictures are named by their handle globals, which the asset loader fills.
struct PoolArt {
    const int* picture;        // nullptr: the pool is drawn by its own rules
    const int* record6Picture; // the curving fans draw record 6 from a picture of its own
    const char* pictureName;   // IMAGE/<name>.BMP
    const char* record6PictureName;
    PoolCell cell;
    int cells;
    int step;
};

struct BulletPool {
    PoolId id;
    const char* name; // "S1P17"
    RecordType type;
    int count;     // records, or groups of five in a pool of AimedBulletGroup
    void* records; // the pool's array
    MoverFamily mover;
    DrawerFamily drawer;
    PoolArt art;
    LauncherFamily launcher;
    SequencerFamily sequencer;
};

#define SKARDEN_DECLARE_POOL(ID, TYPE, N, ...) extern std::array<TYPE, N> pool_##ID;
SKARDEN_BULLET_POOLS(SKARDEN_DECLARE_POOL)
#undef SKARDEN_DECLARE_POOL

// clang-format off
#define CELL(P, l, t, r, b) {&img##P, nullptr, #P, nullptr, {l, t, r, b}, 1, 0}
#define CELL_R6(P, P6, l, t, r, b) {&img##P, &img##P6, #P, #P6, {l, t, r, b}, 1, 0}
#define STRIP(P, w, h, n) {&img##P, nullptr, #P, nullptr, {0, 0, w, h}, n, w}
#define CELLS(P, l, t, r, b, n, step) {&img##P, nullptr, #P, nullptr, {l, t, r, b}, n, step}
#define BY_KIND {nullptr, nullptr, nullptr, nullptr, {0, 0, 0, 0}, 0, 0}
#define SKARDEN_DESCRIBE_POOL(ID, TYPE, N, MOVER, DRAWER, ART, LAUNCHER, SEQUENCER)                       \
    {PoolId::ID, #ID, RecordType::TYPE, N, pool_##ID.data(), MoverFamily::MOVER, DrawerFamily::DRAWER,  \
     ART, LauncherFamily::LAUNCHER, SequencerFamily::SEQUENCER},
// clang-format on
inline constexpr BulletPool BulletPools[PoolCount] = {SKARDEN_BULLET_POOLS(SKARDEN_DESCRIBE_POOL)};
#undef SKARDEN_DESCRIBE_POOL
#undef CELL
#undef CELL_R6
#undef STRIP
#undef CELLS
#undef BY_KIND

constexpr const BulletPool& Pool(PoolId id) {
    return BulletPools[int(id)];
}

// A pool's records as their own type; R must be the pool's record type.
template <class R> std::span<R> PoolRecords(const BulletPool& pool) {
    assert(pool.type == RecordTypeOf<R>());
    return {static_cast<R*>(pool.records), size_t(pool.count)};
}

// Calls f(record, index) for every record of the pool in index order; the records of a pool of
// groups are numbered through, group g holding records 5g to 5g + 4. T is the pool's record type
// (ForEachRecordOf) or any of them (ForEachRecord, whose f takes every type).
template <class T, class F> void ForEachRecordOf(const BulletPool& pool, F&& f) {
    int i = 0;
    for (T& r : PoolRecords<T>(pool)) {
        if constexpr (std::is_same_v<T, AimedBulletGroup>) {
            for (AimedBullet& b : r.bullets)
                f(b, i++);
        } else {
            f(r, i++);
        }
    }
}

template <class F> void ForEachRecord(const BulletPool& pool, F&& f) {
    switch (pool.type) {
#define SKARDEN_VISIT(T)                                                                                     \
    case RecordType::T:                                                                                      \
        ForEachRecordOf<T>(pool, f);                                                                         \
        break;
        SKARDEN_RECORD_TYPES(SKARDEN_VISIT)
#undef SKARDEN_VISIT
    }
}

// The count of a pool's sequencer: the spiral counter of RunSpiralStream, the hookShotCount of
// FireHookShots. Set to 0 by ResetEnemyObjects.
extern std::array<int32_t, PoolCount> sequencerCounts;
inline int32_t& SequencerCount(const BulletPool& pool) {
    return sequencerCounts[size_t(pool.id)];
}

// Every row sits at its own id and gives its drawer the record type and cells it needs.
bool CatalogueRowsAreSound();

// The families. Each is defined in the file of its family. Launcher arguments: r or i the record to fire, g
// the first record of its group, k the spiral slot or cannon record; the small-enemy families take the
// enemy's slot i and a look.
void MoveFallingBullets(const BulletPool& pool);
void MoveDriftingBullets(const BulletPool& pool);
void MoveStreamBullets(const BulletPool& pool);
void MoveAngledBullets(const BulletPool& pool);
void MoveCurvingFan(const BulletPool& pool);
void MoveHookShots(const BulletPool& pool);
void MoveEnemyAimedShot(const BulletPool& pool, int i);
void MoveEnemyLineShot(const BulletPool& pool, int i);
void DrawStaticPool(const BulletPool& pool);
void DrawAnimatedPool(const BulletPool& pool);
void DrawFlaggedPool(const BulletPool& pool);
void DrawFanPool(const BulletPool& pool);
void DrawEnemyAimedShot(const BulletPool& pool, int i, int look);
void DrawEnemyLineShot(const BulletPool& pool, int i, int look);
void LaunchAimedLine(const BulletPool& pool);
void SpawnFanBullet(const BulletPool& pool, int i, int g);
void SpawnRingBullet(const BulletPool& pool, int i);
void SpawnSpiralBullet(const BulletPool& pool, int i, int k);
void SpawnPairBullets(const BulletPool& pool, int r, int g);
void SpawnArcBullets(const BulletPool& pool, int r, int g);
void DropBossBullets(const BulletPool& pool);
void SpawnCannonBullet(const BulletPool& pool, int k);
void LaunchCurvingFan(const BulletPool& pool);
void FireEnemyAimedShot(const BulletPool& pool, int i);
void FireEnemyLineShot(const BulletPool& pool, int i);
void RunTimedVolley(const BulletPool& pool);
void RunSpiralStream(const BulletPool& pool);
void FireHookShots(const BulletPool& pool);

// The int arguments that the members of each family take after their pool.
#define SKARDEN_MEMBER_0(F, ID)                                                                              \
    inline void F##_##ID() {                                                                                 \
        F(Pool(PoolId::ID));                                                                                 \
    }
#define SKARDEN_MEMBER_1(F, ID)                                                                              \
    inline void F##_##ID(int a) {                                                                            \
        F(Pool(PoolId::ID), a);                                                                              \
    }
#define SKARDEN_MEMBER_2(F, ID)                                                                              \
    inline void F##_##ID(int a, int b) {                                                                     \
        F(Pool(PoolId::ID), a, b);                                                                           \
    }
#define SKARDEN_FAMILY_None(F, ID)
#define SKARDEN_FAMILY_MoveFallingBullets  SKARDEN_MEMBER_0
#define SKARDEN_FAMILY_MoveDriftingBullets SKARDEN_MEMBER_0
#define SKARDEN_FAMILY_MoveStreamBullets   SKARDEN_MEMBER_0
#define SKARDEN_FAMILY_MoveAngledBullets   SKARDEN_MEMBER_0
#define SKARDEN_FAMILY_MoveCurvingFan      SKARDEN_MEMBER_0
#define SKARDEN_FAMILY_MoveHookShots       SKARDEN_MEMBER_0
#define SKARDEN_FAMILY_MoveEnemyAimedShot  SKARDEN_MEMBER_1
#define SKARDEN_FAMILY_MoveEnemyLineShot   SKARDEN_MEMBER_1
#define SKARDEN_FAMILY_DrawStaticPool      SKARDEN_MEMBER_0
#define SKARDEN_FAMILY_DrawAnimatedPool    SKARDEN_MEMBER_0
#define SKARDEN_FAMILY_DrawFlaggedPool     SKARDEN_MEMBER_0
#define SKARDEN_FAMILY_DrawFanPool         SKARDEN_MEMBER_0
#define SKARDEN_FAMILY_DrawEnemyAimedShot  SKARDEN_MEMBER_2
#define SKARDEN_FAMILY_DrawEnemyLineShot   SKARDEN_MEMBER_2
#define SKARDEN_FAMILY_LaunchAimedLine     SKARDEN_MEMBER_0
#define SKARDEN_FAMILY_SpawnFanBullet      SKARDEN_MEMBER_2
#define SKARDEN_FAMILY_SpawnRingBullet     SKARDEN_MEMBER_1
#define SKARDEN_FAMILY_SpawnSpiralBullet   SKARDEN_MEMBER_2
#define SKARDEN_FAMILY_SpawnPairBullets    SKARDEN_MEMBER_2
#define SKARDEN_FAMILY_SpawnArcBullets     SKARDEN_MEMBER_2
#define SKARDEN_FAMILY_DropBossBullets     SKARDEN_MEMBER_0
#define SKARDEN_FAMILY_SpawnCannonBullet   SKARDEN_MEMBER_1
#define SKARDEN_FAMILY_LaunchCurvingFan    SKARDEN_MEMBER_0
#define SKARDEN_FAMILY_FireEnemyAimedShot  SKARDEN_MEMBER_1
#define SKARDEN_FAMILY_FireEnemyLineShot   SKARDEN_MEMBER_1
#define SKARDEN_FAMILY_RunTimedVolley      SKARDEN_MEMBER_0
#define SKARDEN_FAMILY_RunSpiralStream     SKARDEN_MEMBER_0
#define SKARDEN_FAMILY_FireHookShots       SKARDEN_MEMBER_0

#define SKARDEN_POOL_MEMBERS(ID, TYPE, N, MOVER, DRAWER, ART, LAUNCHER, SEQUENCER)                           \
    SKARDEN_FAMILY_##MOVER(MOVER, ID) SKARDEN_FAMILY_##DRAWER(DRAWER, ID)                                    \
        SKARDEN_FAMILY_##LAUNCHER(LAUNCHER, ID) SKARDEN_FAMILY_##SEQUENCER(SEQUENCER, ID)
SKARDEN_BULLET_POOLS(SKARDEN_POOL_MEMBERS)
#undef SKARDEN_POOL_MEMBERS

// The mover of any pool of the six mover families that need no arguments; nullptr for the small
// enemies' shots, which are moved per enemy through their own members.
void (*MoverOf(const BulletPool& pool))(const BulletPool&);
// Draws any pool of the four drawer families that need no arguments (the small enemies' shots are
// drawn per enemy through their own members).
void DrawPool(const BulletPool& pool);

// Every boss pool to its reset state: inactive at the parking point, a new random animation
// frame per record, drawn pool by pool in catalogue order; and every sequencer count to 0.
void ResetBossPools();
// Parks XP01's 15 records, then XP02's 75, drawing each record's frame in that order.
void ResetSmallEnemyShotPools();
