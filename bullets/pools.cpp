// The pool arrays and the checks that hold the catalogue together.
#include "bullets/pools.h"
#include <algorithm>

#define SKARDEN_DEFINE_POOL(ID, TYPE, N, ...) std::array<TYPE, N> pool_##ID{};
SKARDEN_BULLET_POOLS(SKARDEN_DEFINE_POOL)
#undef SKARDEN_DEFINE_POOL

std::array<int32_t, PoolCount> sequencerCounts{};

namespace {

constexpr bool HasFrame(RecordType t) {
    return t == RecordType::FallingBullet || t == RecordType::FanBullet || t == RecordType::AimedBullet ||
           t == RecordType::AimedFanBullet;
}

// Each row sits at its own id, and every drawer finds in its record type and cells what it needs.
constexpr bool RowIsSound(const BulletPool& p) {
    if (&Pool(p.id) != &p || p.count <= 0)
        return false;
    const PoolArt& a = p.art;
    switch (p.drawer) {
    case DrawerFamily::DrawStaticPool:
    case DrawerFamily::DrawFlaggedPool:
        return a.picture && a.cells == 1 && (a.record6Picture == nullptr || p.count > 6);
    case DrawerFamily::DrawAnimatedPool:
        return a.picture && HasFrame(p.type) && a.cells > 1 && a.step > 0;
    case DrawerFamily::DrawFanPool:
        return a.picture && a.cells > 1 && a.step > 0;
    case DrawerFamily::DrawEnemyAimedShot:
    case DrawerFamily::DrawEnemyLineShot:
        return a.picture == nullptr;
    }
    return false;
}

// The sanitizers' pointer checks make the catalogue's addresses non-constant, so those builds
// leave the check to the catalogue test.
#ifndef SKARDEN_SANITIZED
static_assert(std::ranges::all_of(BulletPools, RowIsSound));
#endif

} // namespace

bool CatalogueRowsAreSound() {
    return std::ranges::all_of(BulletPools, RowIsSound);
}
