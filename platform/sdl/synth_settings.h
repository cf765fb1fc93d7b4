// The music synthesiser's settings: one home for the game's music and for the fuzz target that
// plays pieces the way the game does.
#pragma once
#include <fluidsynth.h>

namespace plat::sdl {

// The level the music had when the mixer played it at full music volume.
constexpr double MusicGain = 1.0;
// Pieces play on the first sixteen channels; the others hold the instruments in use, so that
// only their samples are read (when they are selected) and kept.
constexpr int PieceChannels = 16;
constexpr int SynthChannels = 64;

inline void ConfigureSynth(fluid_settings_t* s, int rate) {
    fluid_settings_setnum(s, "synth.sample-rate", double(rate));
    fluid_settings_setnum(s, "synth.gain", MusicGain);
    fluid_settings_setint(s, "synth.lock-memory", 0);
    fluid_settings_setint(s, "synth.threadsafe-api", 1);
    fluid_settings_setint(s, "synth.dynamic-sample-loading", 1);
    fluid_settings_setint(s, "synth.midi-channels", SynthChannels);
    fluid_settings_setstr(s, "player.timing-source", "sample"); // the player follows the mix
    fluid_settings_setint(s, "player.reset-synth", 0);          // a new piece resets its own channels
}

} // namespace plat::sdl
