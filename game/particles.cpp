/*
 * Holds the three bosses' spark and smoke rows and the routines that draw, move and park them. A
 * macro stamps out per-boss entry points that bind a boss index and its BossState. A ParticleKind
 * says how many of a row's 30 particles are touched and how wide the random margin is. Drawing
 * blits every touched particle whether active or not, moving parks the ones far enough below the
 * boss, and ResetParticles parks all 30 of every row.
 */
#include "game/particles.h"
#include "engine/draw.h"
#include "game/assets.h"
#include "game/state.h"
#include "platform/random.h"

std::array<std::array<ParticleRow, 200>, 3> bossSparks{};
std::array<std::array<ParticleRow, 78>, 3> bossSmokeA{};
std::array<std::array<ParticleRow, 78>, 3> bossSmokeB{};

namespace {

// A spark row uses its first three particles, a smoke row all thirty. The range of the random
// margin below the boss past which a particle is parked.
struct ParticleKind {
    int used;
    int range;
};
// Only particles 0 to 2 of each spark row are drawn or moved, with a margin of Random() % 40.
constexpr ParticleKind Sparks{3, 40};
constexpr ParticleKind Smoke{30, 80};

// Also the value a moved particle takes once parked; a parked particle that still meets the test
// is simply parked again.
constexpr Particle Parked{ParticleParkX, ParticleParkY, 0};

// Per set this is rows times used blits every frame: 600 for sparks and 2340 for each smoke set.
template <size_t Rows> void DrawParticles(const std::array<ParticleRow, Rows>& rows, ParticleKind kind) {
    for (const ParticleRow& row : rows)
        for (int i = 0; i < kind.used; ++i) {
            const Particle& p = row.particles[size_t(i)];
            qeDraw::DrawObject(int(p.x), int(p.y), imgHAHEN2, 0, 0, 14, 14);
        }
}

template <size_t Rows>
void MoveParticles(std::array<ParticleRow, Rows>& rows, ParticleKind kind, const BossState& boss) {
    for (ParticleRow& row : rows)
        for (int i = 0; i < kind.used; ++i) {
            Particle& p = row.particles[size_t(i)];
            // One random number per used particle per frame, parked or not, so every call advances
            // the generator; range must be non-zero. With boss.y 100 and r 25, a particle is
            // parked once its y reaches 445.
            const int r = plat::Random() % kind.range;
            if (p.y >= boss.y + 320 + float(r))
                p = Parked;
        }
}

template <typename Rows> void ParkRows(Rows& rows) {
    for (auto& boss : rows)
        for (ParticleRow& row : boss)
            for (Particle& p : row.particles)
                p = Parked;
}

} // namespace

void ResetParticles() {
    ParkRows(bossSparks);
    ParkRows(bossSmokeA);
    ParkRows(bossSmokeB);
}

// N is the boss number 1 to 3 and indexes the sets at N - 1; ## pastes it into the names, so N = 2
// gives DrawBossSmoke_2A and MoveBossParticles_2B.
#define SKARDEN_BOSS_PARTICLE_MEMBERS(N, boss)                                                               \
    void DrawBossSparks_##N() {                                                                              \
        DrawParticles(bossSparks[N - 1], Sparks);                                                            \
    }                                                                                                        \
    void MoveBossParticles_##N() {                                                                           \
        MoveParticles(bossSparks[N - 1], Sparks, boss);                                                      \
    }                                                                                                        \
    void DrawBossSmoke_##N##A() {                                                                            \
        DrawParticles(bossSmokeA[N - 1], Smoke);                                                             \
    }                                                                                                        \
    void MoveBossParticles_##N##A() {                                                                        \
        MoveParticles(bossSmokeA[N - 1], Smoke, boss);                                                       \
    }                                                                                                        \
    void DrawBossSmoke_##N##B() {                                                                            \
        DrawParticles(bossSmokeB[N - 1], Smoke);                                                             \
    }                                                                                                        \
    void MoveBossParticles_##N##B() {                                                                        \
        MoveParticles(bossSmokeB[N - 1], Smoke, boss);                                                       \
    }
SKARDEN_BOSS_PARTICLE_MEMBERS(1, bossOne)
SKARDEN_BOSS_PARTICLE_MEMBERS(2, bossTwo)
SKARDEN_BOSS_PARTICLE_MEMBERS(3, bossThree)
#undef SKARDEN_BOSS_PARTICLE_MEMBERS
