// Feeds arbitrary bytes to the standard MIDI file reader that times a piece's end, and the length
// it finds on to the frame count the real backend counts down while the piece plays, at every
// output rate a device may give. Each piece the reader accepts is then played by the real
// backend's own synthesiser code, in the order the game calls it: loaded (its instruments held,
// the piece channels reset), started, mixed, paused and resumed, started again at its end as the
// game's music loops, halted, and unloaded (the synthesiser settled back to silence for the next
// piece). A piece of the target's own then checks that nothing of the fuzzed one reaches the
// next. The synthesiser is set up as the game's, with a soundfont of under a kilobyte made here
// (the General MIDI one would cost a second and 150 MB at every start).
#include "platform/common/sequencer.h"
#include "platform/sdl/soundfont.h"
#include "platform/sdl/synth_music.h"
#include "platform/sdl/synth_settings.h"
#include "support/tiny_soundfont.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fluidsynth.h>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace plat;

constexpr int Rate = 44100;
constexpr int MixFrames = 512; // what the mixer asks the music for at a time

fluid_synth_t* synth = nullptr;
// The instruments held on the spare channels, as a run of the game gathers them.
std::vector<plat::detail::MidiProgram> held;

// The game's synthesiser, with the small soundfont read from an in-memory file through the
// game's own soundfont search.
fluid_synth_t* MakeSynth() {
    sdl::QuietSynthesiserLogs();
    fluid_settings_t* s = new_fluid_settings();
    sdl::ConfigureSynth(s, Rate);
    fluid_synth_t* made = new_fluid_synth(s);
    const sound_files::Bytes font = sound_files::TinySoundFont();
    int fd = memfd_create("soundfont", 0);
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
    if (!made || fd < 0 || write(fd, font.data(), font.size()) != ssize_t(font.size()) ||
        sdl::LoadFirstSoundFont(made, {path}, 1) < 0) {
        std::fprintf(stderr, "fuzz_midi_length: the small soundfont does not load\n");
        std::abort();
    }
    // Left open: the synthesiser reads an instrument's samples from the file when it is selected.
    return made;
}

// The loudest sample of what was mixed.
int Peak(const int16_t* out, int frames) {
    int peak = 0;
    for (int i = 0; i < 2 * frames; ++i)
        peak = std::max(peak, std::abs(int(out[i])));
    return peak;
}

// A note on a melodic channel and one on the drum channel must sound, or no input would reach
// the voices.
void CheckSounds() {
    for (int channel : {0, 9}) {
        sdl::Settle(synth, Rate);
        sdl::ResetPieceChannels(synth);
        fluid_synth_program_change(synth, channel, 40);
        fluid_synth_noteon(synth, channel, 40, 100); // the click in the kit
        int16_t out[2 * MixFrames];
        int voices = fluid_synth_get_active_voice_count(synth);
        fluid_synth_write_s16(synth, MixFrames, out, 0, 2, out, 1, 2);
        if (voices != 1 || Peak(out, MixFrames) < 1000) {
            std::fprintf(stderr, "fuzz_midi_length: the small soundfont is silent on channel %d\n",
                         channel + 1);
            std::abort();
        }
    }
    sdl::Settle(synth, Rate);
    sdl::ResetPieceChannels(synth);
}

// What a mix sounded like, as hit counts the fuzzer tells apart: the library is not
// instrumented, so this is how an input that makes new sounds is kept. Inlined, so that each
// call has counts of its own.
[[gnu::always_inline]] inline void Signal(int n) {
    for (int i = 0; i < n; ++i)
        asm volatile("");
}

// The open piece as the backend keeps it.
struct Piece {
    std::vector<uint8_t> bytes;
    sdl::PiecePlayer player;
    bool loop = false;
};

// Loaded as the game loads a piece: its instruments held, the piece channels reset.
void Load(Piece& piece) {
    // The spare channels all taken: as in a new run, which holds none yet.
    if (held.size() >= size_t(sdl::SynthChannels - sdl::PieceChannels))
        held.clear();
    sdl::HaltPiece(synth, piece.player);
    sdl::HoldPiecePrograms(synth, held, piece.bytes);
    sdl::ResetPieceChannels(synth);
    const int64_t ms = plat::detail::MidiFileLengthMs(piece.bytes.data(), piece.bytes.size());
    piece.player.lengthFrames = plat::detail::MidiLengthFrames(ms, Rate);
}

// One mix of the music, as the mixer's callback renders it; a looping piece that reaches its end
// starts again, as the game's music loops (the sequencer rewinds it and plays it from the start).
int Mix(Piece& piece, int16_t (&out)[2 * MixFrames]) {
    const sdl::MixEnd end = sdl::MixPiece(synth, piece.player, out, MixFrames, Rate);
    const int peak = Peak(out, MixFrames);
    Signal(fluid_synth_get_active_voice_count(synth));
    Signal(32 - __builtin_clz(unsigned(peak) | 1));
    if (end == sdl::MixEnd::Ended) {
        Signal(1);
        if (piece.loop) {
            sdl::HaltPiece(synth, piece.player);
            sdl::StartPiece(synth, piece.player, piece.bytes);
        }
    } else if (end == sdl::MixEnd::Failed) {
        Signal(2);
    }
    return peak;
}

int Mix(Piece& piece) {
    int16_t out[2 * MixFrames];
    return Mix(piece, out);
}

void Mixes(Piece& piece, int count) {
    for (int i = 0; i < count; ++i)
        Mix(piece);
}

// Halted and unloaded: the next piece must start from a synthesiser with nothing sounding.
void Unload(Piece& piece) {
    sdl::HaltPiece(synth, piece.player);
    sdl::Settle(synth, Rate);
    if (fluid_synth_get_active_voice_count(synth) != 0) {
        std::fprintf(stderr, "fuzz_midi_length: voices still sound after the piece was unloaded\n");
        std::abort();
    }
}

// Every piece channel sounding at once, each on a key of its own (the click of the kit on the
// drum channel), for half a second.
std::vector<uint8_t> Probe() {
    std::vector<uint8_t> track;
    auto key = [](int channel) {
        return uint8_t(channel == plat::detail::MidiDrumChannel ? 40 : 48 + 2 * channel);
    };
    for (int channel = 0; channel < sdl::PieceChannels; ++channel)
        track.insert(track.end(), {0x00, uint8_t(0x90 | channel), key(channel), 40});
    track.insert(track.end(), {0x60, 0x80, key(0), 0});
    for (int channel = 1; channel < sdl::PieceChannels; ++channel)
        track.insert(track.end(), {0x00, uint8_t(0x80 | channel), key(channel), 0});
    track.insert(track.end(), {0x00, 0xFF, 0x2F, 0x00});
    std::vector<uint8_t> b = {'M', 'T', 'h', 'd', 0,   0,   0,   6, 0, 0, 0,
                              1,   0,   96,  'M', 'T', 'r', 'k', 0, 0, 0, uint8_t(track.size())};
    b.insert(b.end(), track.begin(), track.end());
    return b;
}
constexpr int ProbeMixes = 6;

// The probe's first mixes, played as a piece of its own.
std::vector<int16_t> PlayProbe() {
    Piece probe{Probe(), {}};
    Load(probe);
    sdl::StartPiece(synth, probe.player, probe.bytes);
    std::vector<int16_t> heard;
    for (int i = 0; i < ProbeMixes; ++i) {
        int16_t out[2 * MixFrames];
        Mix(probe, out);
        heard.insert(heard.end(), out, out + 2 * MixFrames);
    }
    Unload(probe);
    return heard;
}

// The probe as it sounds after a piece that left nothing behind (itself; a synthesiser that has
// played nothing yet starts its first notes a little differently). The first moments of a voice
// that takes over from one of the piece before still carry a trace of it (a few hundredths of the
// peak), so the probe after any piece is held to the same sound within a margin: a quarter of its
// peak, as the real music's clean start is. What a piece may leave behind (a channel that no
// longer sounds, or sounds at another pitch, level, place or kind) is far beyond that.
std::vector<int16_t> cleanProbe;
int probeMargin = 0;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    synth = MakeSynth();
    CheckSounds();
    PlayProbe();
    cleanProbe = PlayProbe();
    probeMargin = Peak(cleanProbe.data(), int(cleanProbe.size() / 2)) / 4;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace plat::detail;
    int64_t ms = MidiFileLengthMs(data, size);
    if (ms == 0 || ms < -1 || ms > MaxMidiLengthMs)
        std::abort();
    for (int rate : {8000, 22050, 44100, 48000, 96000, 192000, MaxMidiRate}) {
        int64_t frames = MidiLengthFrames(ms, rate);
        if (ms < 0 ? frames != -1 : frames < 0 || frames > ms * rate / 1000)
            std::abort();
    }
    if (ms < 0)
        return 0; // the sequencer never hands it on

    // Loaded, started and played a few mixes, once through; stopped where it stands, which
    // must be silent; played on (from the start when it had ended), now looping, as the game's
    // music does.
    Piece piece{std::vector<uint8_t>(data, data + size), {}};
    Load(piece);
    sdl::StartPiece(synth, piece.player, piece.bytes);
    Mixes(piece, 4);
    sdl::PausePiece(piece.player);
    if (Mix(piece) != 0) {
        std::fprintf(stderr, "fuzz_midi_length: a stopped piece still sounds\n");
        std::abort();
    }
    sdl::ResumePiece(synth, piece.player, piece.bytes);
    piece.loop = true;
    Mixes(piece, 4);
    Unload(piece);

    // The next piece sounds as after any other.
    const std::vector<int16_t> probe = PlayProbe();
    for (size_t i = 0; i < probe.size(); ++i)
        if (std::abs(probe[i] - cleanProbe[i]) > probeMargin) {
            std::fprintf(
                stderr,
                "fuzz_midi_length: the piece after this one sounds otherwise (%d against %d at %zu)\n",
                probe[i], cleanProbe[i], i);
            std::abort();
        }
    return 0;
}
