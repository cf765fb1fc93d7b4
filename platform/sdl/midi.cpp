// The sequencer's sound on SDL_mixer: MIDI through FluidSynth and a General MIDI soundfont.
// A piece is decoded on a loader thread, since the synthesiser reads the whole soundfont the
// first time (a second or so), and starts as soon as it is ready. Its end is the time of its
// last event, counted in mixed frames, as a hardware sequencer reports it; the synthesiser's
// own end, which waits for the last notes to fade, only counts when that time is unknown.
#include "platform/midi.h"
#include "platform/common/sequencer.h"
#include "platform/sdl/mixer.h"
#include "platform/sdl/sdl_internal.h"

#include <SDL_mixer.h>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <unistd.h>

namespace plat {
namespace {

constexpr const char* SoundFont = "/usr/share/sounds/sf2/FluidR3_GM.sf2";

// Shared with the loader thread. Lock order: this lock, then the mixer's own; the mixer thread
// never takes it.
std::mutex lock;
std::vector<uint8_t> file; // the piece's bytes, kept while it is loaded
Mix_Music* music = nullptr;
bool wantPlay = false; // play was asked for before the piece was ready
int64_t lengthFrames = -1;
SDL_Thread* loader = nullptr; // an SDL thread, so SDL frees what it kept for the thread
bool mixerHeld = false;

// Read by the mixer thread.
std::atomic<bool> counting{false};
std::atomic<int64_t> framesLeft{0};
std::atomic<int> frameBytes{4};
std::atomic<bool> exiting{false};

void AfterMix(void*, Uint8*, int bytes) {
    if (!counting.load())
        return;
    int64_t frames = bytes / frameBytes.load();
    if (framesLeft.fetch_sub(frames) - frames <= 0 && counting.exchange(false))
        detail::MidiPieceEnded();
}

void MusicFinished() {
    if (exiting.load())
        return;
    counting = false;
    detail::MidiPieceEnded();
}

// With the lock held.
void StartMusic() {
    framesLeft = lengthFrames;
    counting = lengthFrames >= 0;
    if (Mix_PlayMusic(music, 0) != 0)
        counting = false;
}

void JoinLoader() {
    if (loader) {
        SDL_WaitThread(loader, nullptr);
        loader = nullptr;
    }
}

void Load() {
    SDL_RWops* rw = SDL_RWFromConstMem(file.data(), int(file.size()));
    Mix_Music* loaded = rw ? Mix_LoadMUSType_RW(rw, MUS_MID, 1) : nullptr;
    std::lock_guard<std::mutex> g(lock);
    music = loaded;
    if (music && wantPlay)
        StartMusic();
    wantPlay = false;
}

int LoadThread(void*) {
    Load();
    return 0;
}

void FreePiece() {
    JoinLoader();
    std::lock_guard<std::mutex> g(lock);
    counting = false;
    wantPlay = false;
    if (music) {
        Mix_HaltMusic();
        Mix_FreeMusic(music);
        music = nullptr;
    }
    file.clear();
    file.shrink_to_fit();
}

void AtExit() {
    exiting = true;
    FreePiece();
}

} // namespace

int SendMidiCommand(const char* command, char* answer, size_t answerSize) {
    return detail::RunMidiCommand(command, answer, answerSize);
}

namespace detail {

bool MidiLoad(std::vector<uint8_t> bytes, int64_t lengthMs) {
    JoinLoader();
    if (!mixerHeld) {
        if (!sdl::HoldMixer(sdl::MixerMusic))
            return false;
        mixerHeld = true;
        sdl::OnMixerExit(AtExit);
    }
    if (!std::getenv("SDL_SOUNDFONTS") && access(SoundFont, R_OK) == 0)
        Mix_SetSoundFonts(SoundFont);
    int rate = 0, channels = 0;
    SDL_AudioFormat format = 0;
    sdl::MixerSpec(rate, format, channels);
    frameBytes = channels * int(SDL_AUDIO_BITSIZE(format)) / 8;
    Mix_HookMusicFinished(MusicFinished);
    Mix_SetPostMix(AfterMix, nullptr);
    {
        std::lock_guard<std::mutex> g(lock);
        file = std::move(bytes);
        lengthFrames = lengthMs >= 0 ? lengthMs * rate / 1000 : -1;
        wantPlay = false;
        music = nullptr;
    }
    loader = SDL_CreateThread(LoadThread, "midi loader", nullptr);
    if (!loader)
        Load();
    return true;
}

void MidiStart() {
    std::lock_guard<std::mutex> g(lock);
    if (music)
        StartMusic();
    else
        wantPlay = true;
}

void MidiResume() {
    std::lock_guard<std::mutex> g(lock);
    if (!music) {
        wantPlay = true;
    } else if (Mix_PausedMusic() && Mix_PlayingMusic()) {
        counting = lengthFrames >= 0;
        Mix_ResumeMusic();
    } else {
        StartMusic();
    }
}

void MidiPause() {
    std::lock_guard<std::mutex> g(lock);
    wantPlay = false;
    counting = false;
    if (music)
        Mix_PauseMusic();
}

void MidiHalt() {
    std::lock_guard<std::mutex> g(lock);
    wantPlay = false;
    counting = false;
    if (music) {
        Mix_HaltMusic();
        Mix_ResumeMusic(); // a halted piece is not a paused one
    }
}

void MidiUnload() {
    FreePiece();
    if (mixerHeld) {
        mixerHeld = false;
        sdl::LetGoMixer(sdl::MixerMusic);
    }
}

void PostMidiNotify(uintptr_t code) {
    sdl::PostInputFromAnyThread(Message{MM_MCINOTIFY, code, 0});
}

} // namespace detail
} // namespace plat
