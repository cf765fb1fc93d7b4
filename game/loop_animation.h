// The ten-frame animation that small enemies' explosions and coins' sparkles show twice over.
#pragma once
#include <cstdint>

// Moves on from the frame just shown (0..9, then back to 0 with one more loop counted); true once
// the second loop has ended, when the owner is freed.
inline bool StepTwiceShownAnimation(int32_t& frame, int32_t& loops) {
    frame += 1;
    if (frame > 9) {
        frame = 0;
        loops += 1;
    }
    return loops > 1;
}
