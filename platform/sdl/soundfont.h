// Which soundfont the synthesiser reads, and the one line a player gets when music cannot play.
#pragma once
#include <fluidsynth.h>
#include <string>
#include <vector>

namespace plat::sdl {

// The soundfonts to try, in order: every one named in `named` (SDL_mixer's SDL_SOUNDFONTS: paths
// separated by ':' or ';'; may be null), then the system's default General MIDI soundfont, the
// one Debian installs, and where other distributions keep theirs.
std::vector<std::string> SoundFontCandidates(const char* named);
inline constexpr const char* DefaultSoundFonts[] = {
    "/usr/share/sounds/sf2/default-GM.sf2",
    "/usr/share/sounds/sf2/FluidR3_GM.sf2",
    "/usr/share/soundfonts/default.sf2",
};

// Reads the first candidate that loads into synth; the first `namedCount` candidates were asked
// for by name. Says on standard error why a named soundfont, or one that is there, could not be
// used, and when none could. The soundfont's id, or -1.
int LoadFirstSoundFont(fluid_synth_t* synth, const std::vector<std::string>& candidates, size_t namedCount);

// Keeps FluidSynth's own messages, and the assertions of the soundfont readers underneath it, off
// standard error: what keeps the music silent is said once, by the lines above.
void QuietSynthesiserLogs();

} // namespace plat::sdl
