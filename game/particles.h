// The bosses' particle rows (sparks and smoke), drawn and moved every stage frame. Nothing in play
// switches a particle on, so they stay parked below the screen and show nothing.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

struct Particle {
    float x, y;
    int32_t active;
};
struct ParticleRow {
    std::array<Particle, 30> particles;
};
constexpr float ParticleParkX = 1000.0f;
constexpr float ParticleParkY = 5000.0f;

// Per boss (index 0 to 2): sparks (200 rows, one per bomb missile), smoke A and smoke B (78 rows
// each).
extern std::array<std::array<ParticleRow, 200>, 3> bossSparks;
extern std::array<std::array<ParticleRow, 78>, 3> bossSmokeA;
extern std::array<std::array<ParticleRow, 78>, 3> bossSmokeB;

void ResetParticles();

// One member of each kind per boss (1 to 3). A drawer draws every used particle, live or not; a
// mover draws one random number per used particle and parks the ones that lie far enough below
// the boss. A stage calls them as smoke B, smoke A, sparks, each drawer before its mover.
#define SKARDEN_BOSS_PARTICLE_MEMBERS(N)                                                                     \
    void DrawBossSparks_##N();                                                                               \
    void MoveBossParticles_##N();                                                                            \
    void DrawBossSmoke_##N##A();                                                                             \
    void MoveBossParticles_##N##A();                                                                         \
    void DrawBossSmoke_##N##B();                                                                             \
    void MoveBossParticles_##N##B();
SKARDEN_BOSS_PARTICLE_MEMBERS(1)
SKARDEN_BOSS_PARTICLE_MEMBERS(2)
SKARDEN_BOSS_PARTICLE_MEMBERS(3)
#undef SKARDEN_BOSS_PARTICLE_MEMBERS
