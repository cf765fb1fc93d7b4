// The bosses' particle rows (sparks and smoke).
#pragma once
#include <array>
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

// Per boss (index 0 to 2): sparks (200 rows), smoke A and smoke B (78 rows each).
extern std::array<std::array<ParticleRow, 200>, 3> bossSparks;
extern std::array<std::array<ParticleRow, 78>, 3> bossSmokeA;
extern std::array<std::array<ParticleRow, 78>, 3> bossSmokeB;

void ResetParticles();
