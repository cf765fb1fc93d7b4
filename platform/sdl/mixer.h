// The one SDL_mixer device, shared by the sound buffers and the sequencer: open while either
// holds it, closed when both have let go (or at exit).
#pragma once
#include <SDL.h>

namespace plat::sdl {

enum MixerUser { MixerSamples = 1, MixerMusic = 2 };

// Opens the device for the user if it is not open yet. False when there is no audio device.
bool HoldMixer(MixerUser user);
void LetGoMixer(MixerUser user);
// The device's output format while it is open.
void MixerSpec(int& rate, SDL_AudioFormat& format, int& channels);
// Runs at exit, before the device is closed (the sequencer stops its piece there).
void OnMixerExit(void (*fn)());

} // namespace plat::sdl
