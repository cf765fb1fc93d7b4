#include "game/particles.h"

std::array<std::array<ParticleRow, 200>, 3> bossSparks{};
std::array<std::array<ParticleRow, 78>, 3> bossSmokeA{};
std::array<std::array<ParticleRow, 78>, 3> bossSmokeB{};

template <typename Rows> static void ParkRows(Rows& rows) {
    for (auto& boss : rows)
        for (ParticleRow& row : boss)
            for (Particle& p : row.particles)
                p = Particle{ParticleParkX, ParticleParkY, 0};
}

void ResetParticles() {
    ParkRows(bossSparks);
    ParkRows(bossSmokeA);
    ParkRows(bossSmokeB);
}
