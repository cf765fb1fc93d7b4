/*
 * A linear congruential generator keeps one global state, yielding 15-bit values; it can be
 * reseeded and read.
 */
#include "platform/random.h"

namespace plat {
namespace {
uint32_t state = 1;
}

void SeedRandom(uint32_t seed) {
    state = seed;
}

int Random() {
    state = state * 214013u + 2531011u;
    return int((state >> 16) & 0x7FFF);
}

uint32_t RandomState() {
    return state;
}

} // namespace plat
