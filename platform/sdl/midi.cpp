// The sequencer's sound: one FluidSynth synthesiser for the whole run, its General MIDI
// soundfont read once, early, on a thread of its own; one player per piece. The synthesiser
// renders straight into SDL_mixer's output as its music, so a piece sounds from the next mix
// after its play.
// A piece's end is the time of its last event, counted in mixed frames, as a hardware sequencer
// reports it (the synthesiser lets the last notes fade on its own). A player that stops well
// before that time could not play the piece: it is over, and reported as a failure.
#include "platform/midi.h"
#include "platform/common/sequencer.h"
#include "platform/sdl/mixer.h"
#include "platform/sdl/say.h"
#include "platform/sdl/sdl_internal.h"
#include "platform/sdl/soundfont.h"

#include <SDL_mixer.h>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fluidsynth.h>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <unistd.h>

namespace plat {
namespace {

// The level the music had when the mixer played it at full music volume.
constexpr double MusicGain = 1.0;

// Guards everything below against the mixer thread, which holds it while it renders. Never held
// while calling SDL_mixer, which takes the audio lock around the renderer.
std::mutex lock;
fluid_settings_t* settings = nullptr;
fluid_synth_t* synth = nullptr; // set once the soundfont is read
fluid_player_t* player = nullptr;
std::vector<uint8_t> piece; // the open piece's bytes
int64_t lengthFrames = 0;
int64_t framesLeft = 0;
bool counting = false; // the piece is playing towards its end
bool wantPlay = false; // play was asked for before the synthesiser was ready

// The program ended while the soundfont was still being read.
bool abandoned = false;

// Main thread only.
bool loading = false;         // the synthesiser is being made or was made
bool mixerHeld = false;       // while a piece is open
SDL_Thread* loader = nullptr; // an SDL thread, so SDL frees what it kept for the thread
int synthRate = 44100;

std::atomic<bool> ready{false};

// What the loader reads: the soundfonts to try, in order; the first `named` were asked for by name.
// Owned by the loader, which may outlive everything else at exit.
struct SoundFontSearch {
    std::vector<std::string> fonts;
    size_t named = 0;
};

// With the lock held.
void DeletePlayer() {
    if (player) {
        fluid_player_stop(player);
        delete_fluid_player(player);
        player = nullptr;
    }
    counting = false;
    if (synth)
        fluid_synth_all_notes_off(synth, -1);
}

// With the lock held and the synthesiser ready.
void StartPlayer() {
    DeletePlayer();
    for (int channel = 0; channel < 16; ++channel)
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

int LoadSynth(void* data) {
    std::unique_ptr<SoundFontSearch> search(static_cast<SoundFontSearch*>(data));
    fluid_settings_t* s = new_fluid_settings();
    fluid_synth_t* made = nullptr;
    if (s) {
        fluid_settings_setnum(s, "synth.sample-rate", double(synthRate));
        fluid_settings_setnum(s, "synth.gain", MusicGain);
        fluid_settings_setint(s, "synth.lock-memory", 0);
        fluid_settings_setint(s, "synth.threadsafe-api", 1);
        fluid_settings_setstr(s, "player.timing-source", "sample"); // the player follows the mix
        made = new_fluid_synth(s);
        if (made && sdl::LoadFirstSoundFont(made, search->fonts, search->named) < 0) {
            delete_fluid_synth(made);
            made = nullptr;
        }
        if (!made) {
            delete_fluid_settings(s);
            s = nullptr;
        }
    }
    std::lock_guard<std::mutex> g(lock);
    settings = s;
    synth = made;
    if (abandoned) {
        ready = true;
        return 0; // the program is ending: what it made is left to the end of the process
    }
    if (synth && wantPlay && !piece.empty())
        StartPlayer();
    wantPlay = false;
    ready = true;
    return 0;
}

// The mixer thread's music: the synthesiser's output, written over the silence the mixer hands
// it before the samples are mixed in.
void Render(void*, Uint8* stream, int bytes) {
    bool ended = false, failed = false;
    {
        std::lock_guard<std::mutex> g(lock);
        if (!synth) {
            std::memset(stream, 0, size_t(bytes));
            return;
        }
        int frames = bytes / 4;
        fluid_synth_write_s16(synth, frames, stream, 0, 2, stream, 1, 2);
        if (counting) {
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
        detail::MidiPieceEnded();
    else if (failed)
        detail::MidiPieceFailed();
}

void JoinLoader() {
    if (loader) {
        SDL_WaitThread(loader, nullptr);
        loader = nullptr;
    }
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
        if (loader)
            SDL_DetachThread(loader);
        loader = nullptr;
        return;
    }
    JoinLoader();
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

void PrepareMidi() {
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
    if (!mixerHeld)
        sdl::LetGoMixer(sdl::MixerMusic);
    loading = true;
    ready = false;
    auto* search = new SoundFontSearch;
    const char* named = std::getenv("SDL_SOUNDFONTS");
    search->fonts = sdl::SoundFontCandidates(named);
    search->named = search->fonts.size() - std::size(sdl::DefaultSoundFonts);
    loader = SDL_CreateThread(LoadSynth, "soundfont", search);
    if (!loader)
        LoadSynth(search);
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
    PrepareMidi();
    if (!loading)
        return false;
    {
        std::lock_guard<std::mutex> g(lock);
        if (ready && !synth)
            return false; // no soundfont
    }
    if (!HoldMixer())
        return false;
    std::lock_guard<std::mutex> g(lock);
    DeletePlayer();
    wantPlay = false;
    piece = std::move(bytes);
    lengthFrames = MidiLengthFrames(lengthMs, synthRate);
    if (synth)
        fluid_synth_system_reset(synth); // a new piece starts from the synthesiser's defaults
    return true;
}

void MidiStart() {
    std::lock_guard<std::mutex> g(lock);
    if (synth)
        StartPlayer();
    else
        wantPlay = true;
}

void MidiResume() {
    std::lock_guard<std::mutex> g(lock);
    if (!synth) {
        wantPlay = true;
    } else if (player && framesLeft > 0) {
        fluid_player_play(player);
        counting = true;
    } else {
        StartPlayer();
    }
}

void MidiPause() {
    std::lock_guard<std::mutex> g(lock);
    wantPlay = false;
    counting = false;
    if (player) {
        fluid_player_stop(player);
        fluid_synth_all_notes_off(synth, -1);
    }
}

void MidiHalt() {
    std::lock_guard<std::mutex> g(lock);
    wantPlay = false;
    DeletePlayer();
}

void MidiUnload() {
    {
        std::lock_guard<std::mutex> g(lock);
        wantPlay = false;
        DeletePlayer();
        if (synth)
            fluid_synth_all_sounds_off(synth, -1); // no longer heard: nothing to fade
        piece.clear();
        piece.shrink_to_fit();
    }
    LetGoMixer();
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
