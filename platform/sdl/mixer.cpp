#include "platform/sdl/mixer.h"
#include "platform/sdl/sdl_internal.h"

#include <SDL_mixer.h>
#include <cstdlib>

namespace plat::sdl {
namespace {

constexpr int OutputRate = 44100;
constexpr int OutputChannels = 2;
constexpr int OutputFrames = 512; // about 12 ms a mix

int holders = 0;
bool exitRegistered = false;
void (*exitHook)() = nullptr;
int rateOut = OutputRate;
SDL_AudioFormat formatOut = AUDIO_S16SYS;
int channelsOut = OutputChannels;

void Close() {
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The program may end with music still playing (closing the window leaves it on); stop the
// mixer's thread before the rest of the program is torn down.
void AtExit() {
    if (exitHook)
        exitHook();
    if (holders != 0) {
        holders = 0;
        Close();
    }
}

} // namespace

bool HoldMixer(MixerUser user) {
    if (holders == 0) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return false;
        // The audio thread reports a piece's end with the program's own event.
        StartMessageEvents();
        if (Mix_OpenAudioDevice(OutputRate, AUDIO_S16SYS, OutputChannels, OutputFrames, nullptr,
                                SDL_AUDIO_ALLOW_FREQUENCY_CHANGE) != 0) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        Uint16 format = AUDIO_S16SYS;
        if (Mix_QuerySpec(&rateOut, &format, &channelsOut) == 0) {
            rateOut = OutputRate;
            channelsOut = OutputChannels;
        }
        formatOut = format;
        if (!exitRegistered) {
            exitRegistered = true;
            std::atexit(AtExit);
        }
    }
    holders |= user;
    return true;
}

void LetGoMixer(MixerUser user) {
    if (!(holders & user))
        return;
    holders &= ~user;
    if (holders == 0)
        Close();
}

void MixerSpec(int& rate, SDL_AudioFormat& format, int& channels) {
    rate = rateOut;
    format = formatOut;
    channels = channelsOut;
}

void OnMixerExit(void (*fn)()) {
    exitHook = fn;
}

} // namespace plat::sdl
