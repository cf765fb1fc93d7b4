// Feeds arbitrary bytes to the standard MIDI file reader that times a piece's end, and the length
// it finds on to the frame count the real backend counts down while the piece plays, at every
// output rate a device may give. Each piece the reader accepts then goes to FluidSynth the way the
// real backend hands it over: a synthesiser set up as the game's, a player of its own, started,
// rendered a few mixes (started again at its end, as the game's music loops), halted and
// unloaded, with a soundfont of under a kilobyte made here (the General MIDI one would
// cost a second and 150 MB at every start).
#include "platform/common/sequencer.h"
#include "platform/sdl/synth_settings.h"
#include "support/tiny_soundfont.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fluidsynth.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr int Rate = 44100;
constexpr int MixFrames = 512; // what the mixer asks the music for at a time

fluid_synth_t* synth = nullptr;

// The game's synthesiser, with the small soundfont read from an in-memory file.
fluid_synth_t* MakeSynth() {
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
        fluid_set_log_function(level, nullptr, nullptr);
    fluid_settings_t* s = new_fluid_settings();
    plat::sdl::ConfigureSynth(s, Rate);
    fluid_synth_t* made = new_fluid_synth(s);
    const sound_files::Bytes font = sound_files::TinySoundFont();
    int fd = memfd_create("soundfont", 0);
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
    if (!made || fd < 0 || write(fd, font.data(), font.size()) != ssize_t(font.size()) ||
        fluid_synth_sfload(made, path, 1) == FLUID_FAILED) {
        std::fprintf(stderr, "fuzz_midi_length: the small soundfont does not load\n");
        std::abort();
    }
    // Left open: the synthesiser reads an instrument's samples from the file when it is selected.
    return made;
}

// The loudest sample of one mix (of 512 frames), with the number of voices sounding after it.
int MixPeak(fluid_synth_t* on, int& voices) {
    int16_t out[2 * MixFrames];
    fluid_synth_write_s16(on, MixFrames, out, 0, 2, out, 1, 2);
    int peak = 0;
    for (int16_t v : out)
        peak = std::max(peak, std::abs(int(v)));
    voices = fluid_synth_get_active_voice_count(on);
    return peak;
}

// Every voice cut, and one mix rendered so that the cut takes effect.
void Silence(fluid_synth_t* on) {
    fluid_synth_all_sounds_off(on, -1);
    int voices = 0;
    MixPeak(on, voices);
    fluid_synth_system_reset(on);
}

// The piece's instruments held on the spare channels, as the game holds them before the piece
// sounds (the reader of the instruments a piece selects is fuzzed here too).
void HoldInstruments(const uint8_t* data, size_t size) {
    int channel = plat::sdl::PieceChannels;
    for (const plat::detail::MidiProgram& p : plat::detail::MidiProgramsUsed(data, size)) {
        if (channel >= plat::sdl::SynthChannels)
            break;
        fluid_synth_set_channel_type(synth, channel, p.drums ? CHANNEL_TYPE_DRUM : CHANNEL_TYPE_MELODIC);
        fluid_synth_cc(synth, channel, 0, p.bankMsb);
        fluid_synth_cc(synth, channel, 32, p.bankLsb);
        fluid_synth_program_change(synth, channel, p.program);
        ++channel;
    }
}

// A note on a melodic channel and one on the drum channel must sound, or no input would reach
// the voices.
void CheckSounds(fluid_synth_t* on) {
    for (int channel : {0, 9}) {
        Silence(on);
        fluid_synth_program_change(on, channel, 40);
        fluid_synth_noteon(on, channel, 40, 100); // the click in the kit
        int voices = fluid_synth_get_active_voice_count(on), after = 0;
        if (voices != 1 || MixPeak(on, after) < 1000) {
            std::fprintf(stderr, "fuzz_midi_length: the small soundfont is silent on channel %d\n",
                         channel + 1);
            std::abort();
        }
    }
    Silence(on);
}

// What a mix sounded like, as hit counts the fuzzer tells apart: the library is not
// instrumented, so this is how an input that makes new sounds is kept. Inlined, so that each
// call has counts of its own.
[[gnu::always_inline]] inline void Signal(int n) {
    for (int i = 0; i < n; ++i)
        asm volatile("");
}

// The open piece as the real backend keeps it: its player, and the frames left to its end.
struct Piece {
    const uint8_t* data;
    size_t size;
    int64_t lengthFrames;
    fluid_player_t* player = nullptr;
    int64_t framesLeft = 0;
    bool counting = false;
};

void Halt(Piece& piece) {
    if (piece.player) {
        fluid_player_stop(piece.player);
        delete_fluid_player(piece.player);
        piece.player = nullptr;
    }
    piece.counting = false;
    fluid_synth_all_notes_off(synth, -1);
}

// Played from the start: every controller reset, a new player.
void Start(Piece& piece) {
    Halt(piece);
    for (int channel = 0; channel < 16; ++channel)
        fluid_synth_cc(synth, channel, 121, 0);
    piece.player = new_fluid_player(synth);
    if (!piece.player)
        std::abort();
    if (fluid_player_add_mem(piece.player, piece.data, piece.size) != FLUID_OK ||
        fluid_player_play(piece.player) != FLUID_OK) {
        delete_fluid_player(piece.player);
        piece.player = nullptr;
        return;
    }
    piece.framesLeft = piece.lengthFrames;
    piece.counting = true;
}

// One mix of the music, as the mixer's callback renders it; a piece that reaches its end starts
// again, as the game's music loops.
void Mix(Piece& piece) {
    int voices = 0;
    int peak = MixPeak(synth, voices);
    Signal(voices);
    Signal(32 - __builtin_clz(unsigned(peak) | 1));
    if (!piece.counting)
        return;
    piece.framesLeft -= MixFrames;
    if (piece.framesLeft <= 0) {
        Start(piece);
        Signal(1);
    } else if (piece.framesLeft > Rate / 20 && fluid_player_get_status(piece.player) == FLUID_PLAYER_DONE) {
        piece.counting = false; // the player gave up on it
        Signal(2);
    }
}

void Mixes(Piece& piece, int count) {
    for (int i = 0; i < count; ++i)
        Mix(piece);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    synth = MakeSynth();
    CheckSounds(synth);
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

    // Loaded (the synthesiser back to its defaults, the piece's instruments held), started and
    // played a few mixes. A paused piece is simply not rendered, so a pause changes nothing here.
    Piece piece{data, size, MidiLengthFrames(ms, Rate)};
    fluid_synth_system_reset(synth);
    HoldInstruments(data, size);
    Start(piece);
    Mixes(piece, 7);
    // Halted and unloaded: what still sounds is cut, and the next mix renders what is left.
    Halt(piece);
    fluid_synth_all_sounds_off(synth, -1);
    Mix(piece);
    return 0;
}
