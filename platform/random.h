// The game's own random generator: the classic linear congruential generator of the C runtimes of
// its era, 15-bit results (0 to 32767), the same on every system, so one seed gives one game.
#pragma once
#include <cstdint>

namespace plat {

constexpr int RandMax = 0x7FFF;
void SeedRandom(uint32_t seed);
int Random();
// The generator's internal state, for tests that pin or compare sequences.
uint32_t RandomState();

} // namespace plat
