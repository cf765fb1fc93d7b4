// Which sample formats a sound buffer accepts, shared by both backends so that tests refuse
// exactly what the real device refuses.
#pragma once
#include "platform/audio.h"
#include <SDL.h>

namespace plat::detail {

struct SampleLayout {
    SDL_AudioFormat format; // SDL's name for the sample encoding
    int channels;
    int rate;
    uint32_t frameBytes;
};

// False when a sound buffer cannot hold samples of this format and size.
bool DescribeSampleFormat(const WaveFormatEx* format, uint32_t size, SampleLayout& out);

} // namespace plat::detail
