// Feeds arbitrary bytes to the standard MIDI file reader that times a piece's end, and the length
// it finds on to the frame count the real backend counts down while the piece plays, at every
// output rate a device may give. Each piece the reader accepts is then played by the real
// backend's own synthesiser code, in the order the game calls it: loaded (its instruments held,
// the piece channels reset), started, mixed, paused and resumed, started again at its end as the
// game's music loops, halted, and unloaded (the synthesiser settled back to silence for the next
// piece). The synthesiser is set up as the game's, with a soundfont of under a kilobyte made here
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
};

// One mix of the music, as the mixer's callback renders it; a piece that reaches its end starts
// again, as the game's music loops (the sequencer rewinds it and plays it from the start).
int Mix(Piece& piece) {
    int16_t out[2 * MixFrames];
    const sdl::MixEnd end = sdl::MixPiece(synth, piece.player, out, MixFrames, Rate);
    const int peak = Peak(out, MixFrames);
    Signal(fluid_synth_get_active_voice_count(synth));
    Signal(32 - __builtin_clz(unsigned(peak) | 1));
    if (end == sdl::MixEnd::Ended) {
        sdl::HaltPiece(synth, piece.player);
        sdl::StartPiece(synth, piece.player, piece.bytes);
        Signal(1);
    } else if (end == sdl::MixEnd::Failed) {
        Signal(2);
    }
    return peak;
}

void Mixes(Piece& piece, int count) {
    for (int i = 0; i < count; ++i)
        Mix(piece);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    synth = MakeSynth();
    CheckSounds();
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

    // Loaded: its instruments held on the spare channels (from none, as in a run that plays only
    // this piece, so that every input reaches the holding), the piece channels reset.
    Piece piece{std::vector<uint8_t>(data, data + size), {}};
    std::vector<MidiProgram> held;
    sdl::HaltPiece(synth, piece.player);
    sdl::HoldPiecePrograms(synth, held, piece.bytes);
    sdl::ResetPieceChannels(synth);
    piece.player.lengthFrames = MidiLengthFrames(ms, Rate);

    // Started and played a few mixes; stopped where it stands, which must be silent; played on.
    sdl::StartPiece(synth, piece.player, piece.bytes);
    Mixes(piece, 4);
    sdl::PausePiece(piece.player);
    if (Mix(piece) != 0) {
        std::fprintf(stderr, "fuzz_midi_length: a stopped piece still sounds\n");
        std::abort();
    }
    sdl::ResumePiece(synth, piece.player, piece.bytes);
    Mixes(piece, 4);

    // Halted and unloaded: the next piece must start from a synthesiser with nothing sounding.
    sdl::HaltPiece(synth, piece.player);
    sdl::Settle(synth, Rate);
    if (fluid_synth_get_active_voice_count(synth) != 0) {
        std::fprintf(stderr, "fuzz_midi_length: voices still sound after the piece was unloaded\n");
        std::abort();
    }
    return 0;
}
