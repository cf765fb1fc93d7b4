// The sequencer's sound: one FluidSynth synthesiser for the whole run, its General MIDI
// soundfont read once, early, on a thread of its own; one player per piece. The synthesiser
// renders straight into SDL_mixer's output as its music, so a piece sounds from the next mix
// after its play.
// Only the instruments in use keep their samples in memory (the whole soundfont is several
// times the rest of the game). An instrument's samples are read when a channel selects it, which
// must never happen while the mixer renders: every instrument a piece selects is kept selected on
// a spare channel above the sixteen that pieces play on, chosen off the mixer thread before the
// piece sounds (the game's pieces while the soundfont is read), so the piece's own program
// changes find its samples already in memory.
// Every piece starts from a silent synthesiser, as the first one of the run does: a closed
// piece's voices are cut and what still rings of them in the reverb and the chorus is rendered
// away, off the mixer thread, before anything else sounds.
// A piece's end is the time of its last event, counted in mixed frames, as a hardware sequencer
// reports it (the synthesiser lets the last notes fade on its own). A player that stops well
// before that time could not play the piece: it is over, and reported as a failure.
#include "platform/midi.h"
#include "platform/common/sequencer.h"
#include "platform/datafile.h"
#include "platform/sdl/mixer.h"
#include "platform/sdl/say.h"
#include "platform/sdl/sdl_internal.h"
#include "platform/sdl/soundfont.h"
#include "platform/sdl/synth_settings.h"

#include <SDL_mixer.h>
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fluidsynth.h>
#include <iterator>
#include <memory>
#include <mutex>
#include <pthread.h>
#include <string>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

namespace plat {
namespace {

using sdl::PieceChannels;
using sdl::SynthChannels;
constexpr size_t MaxPieceBytes = 16u << 20;
// A stopped piece rings on in the reverb for a second or two; after this much it is taken as
// gone whatever is left.
constexpr int MaxSettleSeconds = 10;
constexpr int SettleFrames = 512;
// Far below the least step of the 16-bit output, so that it cannot move the dither by a step.
constexpr float SilentLevel = 1.0f / (1 << 22);

// Guards everything below against the mixer thread, which holds it while it renders. Never held
// while calling SDL_mixer, which takes the audio lock around the renderer.
std::mutex lock;
fluid_synth_t* synth = nullptr; // set once the soundfont is read
fluid_player_t* player = nullptr;
std::vector<uint8_t> piece; // the open piece's bytes
uint64_t pieceSerial = 0;   // counts the pieces loaded, so the loader sees a new one come
uint32_t play = 0;          // the sequencer's number of the play that sounds
// The instruments held on the spare channels, the first on channel PieceChannels. The loader
// thread makes its own list and hands it over with the synthesiser; the main thread adds to it.
std::vector<detail::MidiProgram> held;
int64_t lengthFrames = 0;
int64_t framesLeft = 0;
bool counting = false; // the piece is playing towards its end
bool wantPlay = false; // play was asked for before the synthesiser was ready
// A stopped piece that may be played on from where it stands. Its synthesiser is not rendered, so
// its player, which follows the mix, waits where it is. (The player's own stop and play would do
// the same, but with more than sixteen channels the library's player then writes past its end.)
bool paused = false;

// The program ended while the soundfont was still being read.
bool abandoned = false;

// Main thread only.
bool loading = false;   // the synthesiser is being made or was made
bool mixerHeld = false; // while a piece is open
// The synthesiser's settings, made on the main thread and handed to the loader, which makes the
// synthesiser from them: making them lists SDL's audio devices, which no other thread may touch.
fluid_settings_t* settings = nullptr;
// A plain thread, not an SDL one: the loader never reaches SDL, and an SDL thread runs SDL's own
// clean-up as it ends, which could meet the program's end tearing SDL down.
std::thread loader;
int synthRate = 44100;

std::atomic<bool> ready{false};

// What the loader reads: the soundfonts to try, in order; the first `named` were asked for by name.
// Owned by the loader, which may outlive everything else at exit.
struct SoundFontSearch {
    fluid_settings_t* settings = nullptr; // made on the main thread; kept to the process's end if abandoned
    std::vector<std::string> fonts;
    size_t named = 0;
    std::vector<std::string> pieces;       // the game's pieces, whose instruments are read at once
    std::vector<detail::MidiProgram> held; // handed over with the synthesiser
};

// With the lock held.
void DeletePlayer() {
    if (player) {
        fluid_player_stop(player);
        delete_fluid_player(player);
        player = nullptr;
    }
    counting = false;
    paused = false;
    if (synth)
        fluid_synth_all_notes_off(synth, -1);
}

// Selects on a spare channel every instrument of the list that none holds yet (reading its
// samples), as the piece's channel will select it: the drum channel's kind, the bank select's
// bytes, then the program change. When the spare channels are all taken, the rest are read when
// the piece selects them.
void HoldPrograms(fluid_synth_t* s, std::vector<detail::MidiProgram>& into,
                  const std::vector<detail::MidiProgram>& programs) {
    for (const detail::MidiProgram& p : programs) {
        if (std::find(into.begin(), into.end(), p) != into.end())
            continue;
        const int channel = PieceChannels + int(into.size());
        if (channel >= SynthChannels)
            return;
        fluid_synth_set_channel_type(s, channel, p.drums ? CHANNEL_TYPE_DRUM : CHANNEL_TYPE_MELODIC);
        fluid_synth_cc(s, channel, 0, p.bankMsb);
        fluid_synth_cc(s, channel, 32, p.bankLsb);
        fluid_synth_program_change(s, channel, p.program);
        into.push_back(p);
    }
}

void HoldPiecePrograms(fluid_synth_t* s, std::vector<detail::MidiProgram>& into,
                       const std::vector<uint8_t>& bytes) {
    HoldPrograms(s, into, detail::MidiProgramsUsed(bytes.data(), bytes.size()));
}

// With the lock held and the synthesiser ready: the piece channels as a new synthesiser has
// them, for a new piece (a piece that starts over keeps them, as its last notes fade). A system
// reset would do it, but it resets the spare channels too and so lets go of the samples they
// hold.
void ResetPieceChannels() {
    for (int channel = 0; channel < PieceChannels; ++channel) {
        fluid_synth_cc(synth, channel, 121, 0); // reset all controllers
        // and those that it leaves as they are
        const struct {
            int number, value;
        } controllers[] = {{0, 0},  {32, 0}, {7, 100}, {39, 0}, {10, 64}, {42, 0}, {8, 64}, {40, 0},
                           {91, 0}, {92, 0}, {93, 0},  {94, 0}, {95, 0},  {5, 0},  {37, 0}, {84, 0}};
        for (const auto& c : controllers)
            fluid_synth_cc(synth, channel, c.number, c.value);
        for (int sound = 70; sound <= 79; ++sound)
            fluid_synth_cc(synth, channel, sound, 64);
        fluid_synth_pitch_wheel_sens(synth, channel, 2);
        fluid_synth_program_change(synth, channel, 0);
    }
}

// With the lock held, the synthesiser ready and the mixer not rendering it: cuts every voice and
// renders until what rang on in the reverb and the chorus is silent, then sets the chorus's
// sweep back to where a new synthesiser starts it.
void Settle() {
    fluid_synth_all_sounds_off(synth, -1);
    static float scratch[SettleFrames * 2];
    for (int64_t rendered = 0; rendered < int64_t(MaxSettleSeconds) * synthRate; rendered += SettleFrames) {
        fluid_synth_write_float(synth, SettleFrames, scratch, 0, 2, scratch, 1, 2);
        float peak = 0;
        for (float v : scratch)
            peak = std::max(peak, std::abs(v));
        if (peak < SilentLevel && fluid_synth_get_active_voice_count(synth) == 0)
            break;
    }
    double speed = 0;
    if (fluid_synth_get_chorus_group_speed(synth, 0, &speed) == FLUID_OK)
        fluid_synth_set_chorus_group_speed(synth, -1, speed);
}

// With the lock held and the synthesiser ready.
void StartPlayer() {
    DeletePlayer();
    for (int channel = 0; channel < PieceChannels; ++channel)
        fluid_synth_cc(synth, channel, 121, 0); // reset all controllers, as at a piece's start
    player = new_fluid_player(synth);
    if (!player || fluid_player_add_mem(player, piece.data(), piece.size()) != FLUID_OK ||
        fluid_player_play(player) != FLUID_OK) {
        if (player)
            delete_fluid_player(player);
        player = nullptr;
        return; // never sounds, never ends
    }
    framesLeft = lengthFrames;
    counting = true;
}

// Makes the synthesiser and reads the soundfont. Reaches no SDL, directly or through FluidSynth
// (whose only use of SDL is in making settings and in its audio driver, which is not used), so
// that the program may end at any time while it runs.
void LoadSynth(SoundFontSearch* data) {
    std::unique_ptr<SoundFontSearch> search(data);
    fluid_synth_t* made = search->settings ? new_fluid_synth(search->settings) : nullptr;
    if (made && sdl::LoadFirstSoundFont(made, search->fonts, search->named) < 0) {
        delete_fluid_synth(made);
        made = nullptr;
    }
    if (made) {
        // The instruments a channel has before any program change: the first of bank 0, and the
        // first drum kit on the drum channel; then those of the game's pieces.
        HoldPrograms(made, search->held, {{false, 0, 0, 0}, {true, 0, 0, 0}});
        std::vector<uint8_t> bytes;
        for (const std::string& path : search->pieces)
            if (ReadWholeDataFile(path.c_str(), MaxPieceBytes, bytes))
                HoldPiecePrograms(made, search->held, bytes);
    }
    // A piece opened meanwhile gets its instruments here too, before the mixer can render.
    uint64_t serial = ~uint64_t(0);
    for (;;) {
        std::vector<uint8_t> open;
        {
            std::lock_guard<std::mutex> g(lock);
            if (abandoned || !made || serial == pieceSerial) {
                synth = made;
                // A program that is ending keeps what the loader made to the end of the process and
                // touches nothing else.
                if (!abandoned) {
                    held = std::move(search->held);
                    if (synth && wantPlay && !piece.empty())
                        StartPlayer();
                    wantPlay = false;
                }
                ready = true;
                return;
            }
            serial = pieceSerial;
            open = piece;
        }
        HoldPiecePrograms(made, search->held, open);
    }
}

// The mixer thread's music: the synthesiser's output, written over the silence the mixer hands
// it before the samples are mixed in.
void Render(void*, Uint8* stream, int bytes) {
    bool ended = false, failed = false;
    uint32_t reported = 0;
    {
        std::lock_guard<std::mutex> g(lock);
        if (!synth || paused) {
            std::memset(stream, 0, size_t(bytes));
            return;
        }
        int frames = bytes / 4;
        fluid_synth_write_s16(synth, frames, stream, 0, 2, stream, 1, 2);
        if (counting) {
            reported = play;
            framesLeft -= frames;
            if (framesLeft <= 0) {
                counting = false;
                ended = true;
            } else if (framesLeft > synthRate / 20 && fluid_player_get_status(player) == FLUID_PLAYER_DONE) {
                // The player gave up well before the end (a piece it could not read): that end
                // will never come. Near the end, the player's own rounding may finish it first.
                counting = false;
                failed = true;
            }
        }
    }
    if (ended)
        detail::MidiPieceEnded(reported);
    else if (failed)
        detail::MidiPieceFailed(reported);
}

void RunLoader(SoundFontSearch* search) {
    pthread_setname_np(pthread_self(), "soundfont");
    LoadSynth(search);
}

// At exit, before the mixer closes: the program may end with music playing, or while the soundfont
// is still being read. A loader still reading is not waited for (reading takes a second or more);
// it is left to run until the process ends, and keeps what it made.
void AtExit() {
    Mix_HookMusic(nullptr, nullptr);
    {
        std::lock_guard<std::mutex> g(lock);
        abandoned = !ready;
    }
    if (abandoned) {
        if (loader.joinable())
            loader.detach();
        return;
    }
    if (loader.joinable())
        loader.join();
    std::lock_guard<std::mutex> g(lock);
    DeletePlayer();
    if (synth)
        delete_fluid_synth(synth);
    if (settings)
        delete_fluid_settings(settings);
    synth = nullptr;
    settings = nullptr;
}

void SayNoDevice() {
    sdl::SayOnce("audio device", std::string("no music: no audio device (") + SDL_GetError() + ")");
}

// Holds the mixer for the open piece, with the synthesiser as its music.
bool HoldMixer() {
    if (mixerHeld)
        return true;
    if (!sdl::HoldMixer(sdl::MixerMusic)) {
        SayNoDevice();
        return false;
    }
    int rate = 0, channels = 0;
    SDL_AudioFormat format = 0;
    sdl::MixerSpec(rate, format, channels);
    if (rate != synthRate || format != AUDIO_S16SYS || channels != 2) {
        sdl::SayOnce("device shape", "no music: the audio device came back in another format");
        sdl::LetGoMixer(sdl::MixerMusic); // the device came back in another shape
        return false;
    }
    mixerHeld = true;
    Mix_HookMusic(Render, nullptr);
    return true;
}

void LetGoMixer() {
    if (!mixerHeld)
        return;
    mixerHeld = false;
    Mix_HookMusic(nullptr, nullptr);
    sdl::LetGoMixer(sdl::MixerMusic);
}

} // namespace

void PrepareMidi(const char* dir, const char* const* pieces, int count) {
    if (loading)
        return;
    // FluidSynth's own complaints, and those of the readers underneath it, stay off standard
    // error: what keeps the music silent is said once, in one line of the program's own.
    sdl::QuietSynthesiserLogs();
    // The synthesiser renders at the device's rate, which the device tells once it is open.
    if (!sdl::HoldMixer(sdl::MixerMusic)) {
        SayNoDevice();
        ready = true; // no audio device: nothing will play (a later call tries again)
        return;
    }
    int channels = 0;
    SDL_AudioFormat format = 0;
    sdl::MixerSpec(synthRate, format, channels);
    sdl::OnMixerExit(AtExit);
    settings = new_fluid_settings();
    if (settings)
        sdl::ConfigureSynth(settings, synthRate);
    if (!mixerHeld)
        sdl::LetGoMixer(sdl::MixerMusic);
    loading = true;
    ready = false;
    auto* search = new SoundFontSearch;
    search->settings = settings;
    const char* named = std::getenv("SDL_SOUNDFONTS");
    search->fonts = sdl::SoundFontCandidates(named);
    search->named = search->fonts.size() - std::size(sdl::DefaultSoundFonts);
    for (int i = 0; pieces && i < count; ++i)
        search->pieces.push_back(detail::MidiPath(dir, pieces[i]));
    try {
        loader = std::thread(RunLoader, search);
    } catch (const std::system_error&) {
        LoadSynth(search); // no thread to be had: read it now
    }
}

bool MidiReady() {
    return ready.load();
}

int OpenMidi(const char* dir, const char* file) {
    return detail::SeqOpen(dir, file);
}
int SeekMidiToStart() {
    return detail::SeqSeekToStart();
}
int PlayMidi(bool notify) {
    return detail::SeqPlay(notify);
}
int StopMidi() {
    return detail::SeqStop();
}
int CloseMidi() {
    return detail::SeqClose();
}
int MidiStatus(bool& playing) {
    return detail::SeqStatus(playing);
}

namespace detail {

bool MidiLoad(std::vector<uint8_t> bytes, int64_t lengthMs) {
    PrepareMidi(nullptr, nullptr, 0);
    if (!loading)
        return false;
    {
        std::lock_guard<std::mutex> g(lock);
        if (ready && !synth)
            return false; // no soundfont
        // The piece's instruments are read now, before the mixer renders the synthesiser (a
        // synthesiser still being made gets them from the loader).
        DeletePlayer();
        if (synth) {
            HoldPiecePrograms(synth, held, bytes);
            ResetPieceChannels();
        }
        wantPlay = false;
        piece = std::move(bytes);
        ++pieceSerial;
        lengthFrames = MidiLengthFrames(lengthMs, synthRate);
    }
    if (HoldMixer())
        return true;
    std::lock_guard<std::mutex> g(lock);
    piece.clear();
    return false;
}

void MidiStart(uint32_t number) {
    std::lock_guard<std::mutex> g(lock);
    play = number;
    if (synth)
        StartPlayer();
    else
        wantPlay = true;
}

void MidiResume(uint32_t number) {
    std::lock_guard<std::mutex> g(lock);
    play = number;
    if (!synth) {
        wantPlay = true;
    } else if (player && framesLeft > 0) {
        paused = false;
        counting = true;
    } else {
        StartPlayer();
    }
}

void MidiPause() {
    std::lock_guard<std::mutex> g(lock);
    wantPlay = false;
    counting = false;
    paused = player != nullptr;
}

void MidiHalt() {
    std::lock_guard<std::mutex> g(lock);
    wantPlay = false;
    DeletePlayer();
}

void MidiUnload() {
    LetGoMixer(); // first: from here on only this thread renders the synthesiser
    std::lock_guard<std::mutex> g(lock);
    wantPlay = false;
    DeletePlayer();
    if (synth)
        Settle();
    piece.clear();
    piece.shrink_to_fit();
}

void PostMidiNotify(uintptr_t code) {
    sdl::PostInputFromAnyThread(Message{MM_MCINOTIFY, code, 0});
}

void MidiRefused(const char* path, const char* why) {
    sdl::SayOnce(std::string("piece ") + path,
                 std::string("no music: cannot play \"") + path + "\" (" + why + ")");
}

} // namespace detail
} // namespace plat
