// MIDI music through the real synthesiser and mixer, heard through the disk audio driver. Every
// test first waits, with a generous bound, for the synthesiser to have read its soundfont; what
// it then measures is counted in mixed audio frames, which a busy machine cannot shorten.
#include "engine/sound.h"
#include "engine/system.h"
#include "platform/midi.h"
#include "platform/window.h"
#include "sdl_real/sdl_real.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <array>
#include <atomic>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace {

using namespace sound_files;

using sdl_real::OutputRate;
constexpr int64_t FrameOfPlay = OutputRate / 60; // one game frame of sound

// What the mixer hands the device, watched after everything is mixed.
std::atomic<int64_t> mixedFrames{0};
std::atomic<int64_t> firstSoundAt{-1}; // the mixed frame of the first sample heard
std::atomic<bool> listening{false};
std::atomic<uint32_t> firstSoundTicks{0}; // and the wall clock then

// What was mixed from a given frame on (-1: nothing is kept), as stereo samples.
std::atomic<int64_t> keepFrom{-1};
std::array<int16_t, 2 * OutputRate> kept{};
std::atomic<size_t> keptSamples{0};

void Listen(void*, Uint8* stream, int bytes) {
    const int16_t* s = reinterpret_cast<const int16_t*>(stream);
    int samples = bytes / 2;
    int64_t frame = mixedFrames.load();
    if (const int64_t from = keepFrom.load(); from >= 0 && frame >= from) {
        size_t at = keptSamples.load();
        for (int i = 0; i < samples && at < kept.size(); ++i)
            kept[at++] = s[i];
        keptSamples = at;
    }
    if (listening.load() && firstSoundAt.load() < 0) {
        for (int i = 0; i < samples; ++i) {
            if (std::abs(int(s[i])) > 64) {
                firstSoundTicks = SDL_GetTicks();
                firstSoundAt = frame + i / 2;
                break;
            }
        }
    }
    mixedFrames = frame + samples / 2;
}

// The mixed frame at which the mixer thread posted each end of a piece: the frames mixed before
// the buffer in which the piece ran out.
constexpr size_t MaxPosts = 8;
std::array<std::atomic<int64_t>, MaxPosts> postedAt{};
std::atomic<size_t> posts{0};
int WatchPosts(void*, SDL_Event* e) {
    if (e->type >= SDL_USEREVENT && e->user.code == int32_t(MM_MCINOTIFY)) {
        size_t n = posts.load();
        if (n < MaxPosts) {
            postedAt[n] = mixedFrames.load();
            posts = n + 1;
        }
    }
    return 1;
}

// The notifications on their way to the engine's window procedure, with the mixed frame at
// which the main loop took each.
std::vector<uintptr_t> notifications;
std::vector<int64_t> takenAt;
intptr_t WatchingWindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (message == MM_MCINOTIFY) {
        notifications.push_back(wParam);
        takenAt.push_back(mixedFrames.load());
    }
    return qeSystem::WindowProc(message, wParam, lParam);
}

class RealMusicTest : public sdl_real::DiskAudioTest {
  protected:
    void SetUp() override {
        DiskAudioTest::SetUp();
        notifications.clear();
        takenAt.clear();
        listening = false;
        firstSoundAt = -1;
        keepFrom = -1;
        ASSERT_TRUE(plat::CreateMainWindow("music", 360, 600, false, &WatchingWindowProc));
        mainWindow = 1;
        Message stale; // left by an earlier test in this process
        while (plat::PeekMessage(stale)) {
        }
        ASSERT_EQ(qeSound::InitSound(), 1);
        qeSound::ClearSoundTable();
        Mix_SetPostMix(Listen, nullptr);
        qeSound::InitMidi();
        uint32_t start = SDL_GetTicks();
        while (!plat::MidiReady() && SDL_GetTicks() - start < 180000)
            SDL_Delay(5);
        ASSERT_TRUE(plat::MidiReady()) << "the soundfont was not read in three minutes";
    }
    void TearDown() override {
        Mix_SetPostMix(nullptr, nullptr);
        DiskAudioTest::TearDown();
    }
    // Runs the main loop until `done` or until `frames` more frames were mixed (the disk driver
    // never mixes ahead of the clock, so this is at least that long in time too).
    template <typename Done> void RunFor(int64_t frames, Done done) {
        int64_t until = mixedFrames.load() + frames;
        while (mixedFrames.load() < until && !done()) {
            qeSystem::MainLoopStep();
            SDL_Delay(1);
        }
    }
};

TEST_F(RealMusicTest, AGoodPieceSoundsWithinAFrameOrTwoOfItsPlay) {
    // From a folder whose name has a quote, blanks and non-ASCII letters in it. The piece is
    // opened (read, its instruments made ready) before the play, as the engine does it, so that
    // the wait measured holds the play alone and no reading, however slow the disk.
    WriteFile(data.Full("q\"é ♪/MIDI/TUNE.MID"), MidiNote(96 * 4));
    ASSERT_EQ(plat::OpenMidi(qeSystem::GetBaseDir(), data.Relative("q\"é ♪/MIDI/TUNE.MID").c_str()),
              plat::MidiOk);
    ASSERT_EQ(plat::SeekMidiToStart(), plat::MidiOk);
    listening = true;
    int64_t playedAt = mixedFrames.load();
    uint32_t playedTicks = SDL_GetTicks();
    ASSERT_EQ(plat::PlayMidi(true), plat::MidiOk);
    RunFor(OutputRate * 60, [] { return firstSoundAt.load() >= 0; });
    uint32_t heardTicks = firstSoundTicks.load();
    ASSERT_GE(firstSoundAt.load(), 0) << "the piece was never heard";
    int64_t late = firstSoundAt.load() - playedAt;
    std::printf("first sound %lld mixed frames (%.1f ms of sound; %u ms of wall time) after the play\n",
                (long long)late, 1000.0 * double(late) / OutputRate, heardTicks - playedTicks);
    // The mix under way when the play came (512 frames) and the next one, which holds the note.
    EXPECT_LE(late, 2 * FrameOfPlay);
    EXPECT_TRUE(notifications.empty());
}

TEST_F(RealMusicTest, ALoopingPieceStartsOverAtItsEnd) {
    WriteFile(data.Full("MIDI/LOOP.MID"), MidiNote(96)); // half a second
    posts = 0;
    SDL_AddEventWatch(WatchPosts, nullptr);
    qeSound::PlayMidi(data.Relative("MIDI/LOOP.MID").c_str(), 1);
    RunFor(OutputRate * 60, [] { return notifications.size() >= 3; });
    SDL_DelEventWatch(WatchPosts, nullptr);
    ASSERT_EQ(notifications,
              (std::vector<uintptr_t>{MCI_NOTIFY_SUCCESSFUL, MCI_NOTIFY_SUCCESSFUL, MCI_NOTIFY_SUCCESSFUL}));
    // Each time round lasts the piece's half second of sound: it ends with its last note, not
    // when the synthesiser has let the note fade (two seconds later). The main loop takes the
    // end a little after it comes, and starts the piece again then.
    for (size_t i = 1; i < takenAt.size(); ++i) {
        int64_t period = takenAt[i] - takenAt[i - 1];
        EXPECT_GE(period, OutputRate / 2 - 512) << i;
        EXPECT_LE(period, OutputRate) << i;
    }
    // From a restart to the end it posts is the half second of sound the synthesiser rendered,
    // counted in mixed frames whatever the main loop's delay in taking the end.
    ASSERT_GE(posts.load(), 3u);
    for (size_t i = 1; i < 3; ++i) {
        int64_t pass = postedAt[i].load() - takenAt[i - 1];
        EXPECT_GE(pass, OutputRate / 2 - 2 * 512) << i;
        EXPECT_LE(pass, OutputRate / 2 + OutputRate / 10) << i;
    }
    bool playing = false;
    EXPECT_EQ(plat::MidiStatus(playing), plat::MidiOk);
    EXPECT_TRUE(playing);
}

// A piece stopped and played again goes on from where it stood: silent while stopped, sounding
// again within a mix of the play, and over when the rest of its sound has been rendered.
TEST_F(RealMusicTest, AStoppedPiecePlayedAgainGoesOnFromWhereItStood) {
    WriteFile(data.Full("MIDI/HELD.MID"), MidiNote(96 * 2)); // one note, a second long
    ASSERT_EQ(plat::OpenMidi(qeSystem::GetBaseDir(), data.Relative("MIDI/HELD.MID").c_str()), plat::MidiOk);
    ASSERT_EQ(plat::SeekMidiToStart(), plat::MidiOk);
    ASSERT_EQ(plat::PlayMidi(true), plat::MidiOk);
    const int64_t startedAt = mixedFrames.load();
    RunFor(OutputRate / 4, [] { return false; });
    ASSERT_EQ(plat::StopMidi(), plat::MidiOk);
    const int64_t played = mixedFrames.load() - startedAt;

    // Stopped: after the mix under way and the next, nothing sounds.
    keptSamples = 0;
    keepFrom = mixedFrames.load() + 2 * 512;
    RunFor(OutputRate / 2, [] { return false; });
    keepFrom = -1;
    ASSERT_GT(keptSamples.load(), size_t(OutputRate / 4));
    int peak = 0;
    for (size_t i = 0; i < keptSamples.load(); ++i)
        peak = std::max(peak, std::abs(int(kept[i])));
    EXPECT_EQ(peak, 0) << "the stopped piece still sounds";

    posts = 0;
    SDL_AddEventWatch(WatchPosts, nullptr);
    firstSoundAt = -1;
    listening = true;
    const int64_t resumedAt = mixedFrames.load();
    ASSERT_EQ(plat::PlayMidi(true), plat::MidiOk);
    RunFor(OutputRate * 60,
           [] { return std::count(notifications.begin(), notifications.end(), MCI_NOTIFY_SUCCESSFUL) > 0; });
    SDL_DelEventWatch(WatchPosts, nullptr);
    EXPECT_EQ(notifications, (std::vector<uintptr_t>{MCI_NOTIFY_ABORTED, MCI_NOTIFY_SUCCESSFUL}));
    ASSERT_GE(firstSoundAt.load(), 0) << "the piece was not heard again";
    EXPECT_LE(firstSoundAt.load() - resumedAt, 2 * 512);
    // The rest of its second: what was played before the stop is not played again.
    ASSERT_GE(posts.load(), 1u);
    const int64_t rest = postedAt[0].load() - resumedAt;
    EXPECT_GE(rest, OutputRate - played - 2 * 512);
    EXPECT_LE(rest, OutputRate - played + OutputRate / 10);
    plat::CloseMidi();
}

TEST_F(RealMusicTest, ACutPieceIsSilentAndNothingStartsIt) {
    const Bytes whole = MidiNote(96 * 8);
    const size_t cuts[] = {0, 14, 30, whole.size() / 2, whole.size() - 1};
    for (size_t cut : cuts) {
        SCOPED_TRACE(cut);
        WriteFile(data.Full("MIDI/CUT.MID"), Bytes(whole.begin(), whole.begin() + cut));
        testing::internal::CaptureStderr();
        qeSound::PlayMidi(data.Relative("MIDI/CUT.MID").c_str(), 1);
        listening = true;
        RunFor(OutputRate / 4, [] { return false; });
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(notifications.empty());
        EXPECT_LT(firstSoundAt.load(), 0) << "something was heard";
        bool playing = true;
        EXPECT_EQ(plat::MidiStatus(playing), plat::MidiNotOpen);
        EXPECT_EQ(midiOpen, 1);
        // One line says why, for the first cut; the same file is not reported again in the run.
        const std::string line = "sdl_real_tests: no music: cannot play \"" + data.Full("MIDI/CUT.MID") +
                                 "\" (not a standard MIDI file that can be played)\n";
        EXPECT_EQ(err, cut == cuts[0] ? line : "");
        qeSound::StopMidi();
    }
    EXPECT_EQ(sdl_real::Peak(sdl_real::ReadOutput(output)), 0);
}

TEST_F(RealMusicTest, APieceTheSynthesiserCannotReadIsOverWithoutSuccessAndNotStartedAgain) {
    // The header promises two tracks and the file holds one: the length reader takes the one
    // track, the synthesiser's player gives up on the file.
    Bytes piece = MidiNote(96 * 4);
    piece[11] = 2;
    WriteFile(data.Full("MIDI/ODD.MID"), piece);
    qeSound::PlayMidi(data.Relative("MIDI/ODD.MID").c_str(), 1);
    RunFor(OutputRate * 60, [] { return !notifications.empty(); });
    ASSERT_EQ(notifications, (std::vector<uintptr_t>{MCI_NOTIFY_FAILURE}));
    listening = true;
    RunFor(OutputRate, [] { return notifications.size() > 1; }); // a second, and more than the piece
    EXPECT_EQ(notifications.size(), 1u);
    bool playing = true;
    EXPECT_EQ(plat::MidiStatus(playing), plat::MidiOk);
    EXPECT_FALSE(playing);
}

// A piece that rings on long after it stops: a loud string chord with all the reverb and chorus
// there is, held for a delta time (96 a quarter note at 120 beats a minute).
Bytes RingingChord(Bytes held) {
    Bytes track = {0x00, 0xC0, 48,   0x00, 0xB0, 7,    127,  0x00, 0xB0, 91,   127,  0x00, 0xB0,
                   93,   127,  0x00, 0x90, 0x3C, 0x7F, 0x00, 0x90, 0x40, 0x7F, 0x00, 0x90, 0x43,
                   0x7F, 0x00, 0x90, 0x48, 0x7F, 0x80, 0x3C, 0x00, 0x00, 0x80, 0x40, 0x00, 0x00,
                   0x80, 0x43, 0x00, 0x00, 0x80, 0x48, 0x00, 0x00, 0xFF, 0x2F, 0x00};
    track.insert(track.begin() + 31, held.begin(), held.end());
    Bytes b = {'M', 'T', 'h', 'd', 0,   0,   0,   6, 0, 0, 0,
               1,   0,   96,  'M', 'T', 'r', 'k', 0, 0, 0, uint8_t(track.size())};
    b.insert(b.end(), track.begin(), track.end());
    return b;
}

// B: 26 ms of rest, in which whatever is heard was left by the piece before, then a second of a
// note.
Bytes RestThenNote() {
    Bytes b = {'M',  'T',  'r',  'k',  0,    0,    0,    0x00, 0x00, 0xC0, 80,   0x05,
               0x90, 0x3C, 0x64, 0x83, 0x00, 0x80, 0x3C, 0x00, 0x00, 0xFF, 0x2F, 0x00};
    b[7] = uint8_t(b.size() - 8);
    b.insert(b.begin(), {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96});
    return b;
}

// B's first 50 ms, in stereo samples; and the 25 ms that are only its rest.
constexpr size_t Compared = 2 * (OutputRate / 20);
constexpr size_t Rest = Compared / 2;

class CleanStartTest : public RealMusicTest {
  protected:
    void SetUp() override {
        RealMusicTest::SetUp();
        WriteFile(data.Full("MIDI/A.MID"), RingingChord({0x8F, 0x00})); // ten seconds
        WriteFile(data.Full("MIDI/SHORTA.MID"), RingingChord({48}));    // a quarter of a second
        WriteFile(data.Full("MIDI/B.MID"), RestThenNote());
        for (SDL_AudioDeviceID id = 1; id < 16 && !device; ++id)
            if (SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_PLAYING)
                device = id;
        ASSERT_NE(device, 0u);
    }
    // Plays B with the output held still, so that what is kept starts with B's first mix.
    std::vector<int16_t> PlayB() {
        SDL_PauseAudioDevice(device, 1);
        keptSamples = 0;
        keepFrom = mixedFrames.load();
        qeSound::PlayMidi(data.Relative("MIDI/B.MID").c_str(), 1);
        SDL_PauseAudioDevice(device, 0);
        RunFor(OutputRate * 60, [] { return keptSamples.load() >= Compared; });
        keepFrom = -1;
        return std::vector<int16_t>(kept.begin(), kept.begin() + std::min(keptSamples.load(), Compared));
    }
    // Plays A until it has sounded for half a second.
    void PlayALoud(const char* file, int loop) {
        listening = true;
        firstSoundAt = -1;
        qeSound::PlayMidi(data.Relative(file).c_str(), loop);
        RunFor(OutputRate * 60, [] { return firstSoundAt.load() >= 0; });
        ASSERT_GE(firstSoundAt.load(), 0) << "A was never heard";
        RunFor(OutputRate / 2, [] { return false; });
    }
    SDL_AudioDeviceID device = 0;
};

TEST_F(CleanStartTest, APieceAfterAStoppedOneStartsAsFromAFreshSynthesiser) {
    // B as the first piece of a run: played by a new copy of this test, whose synthesiser has
    // played nothing before, and printed for this one to read.
    std::vector<int16_t> fresh;
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::vector<int16_t> b = PlayB();
            std::string text = "fresh:";
            for (int16_t v : b)
                text += " " + std::to_string(v);
            std::fprintf(stderr, "%s\n", text.c_str());
            qeSound::StopMidi();
            qeSound::ReleaseSound();
            data.Remove();
            out.Remove();
            std::exit(0);
        },
        testing::ExitedWithCode(0), testing::Truly([&fresh](const std::string& err) {
            size_t at = err.find("fresh:");
            if (at == std::string::npos)
                return false;
            std::istringstream in(err.substr(at + 6));
            for (int v; in >> v;)
                fresh.push_back(int16_t(v));
            return true;
        }));
    ASSERT_EQ(fresh.size(), Compared);
    ASSERT_GT(sdl_real::Peak(fresh), 1000) << "B was not heard in its first 50 ms";

    const struct {
        const char* how;
        std::function<void()> stopA;
    } ways[] = {
        {"StopMidi (T), then B a moment later",
         [this] {
             PlayALoud("MIDI/A.MID", 1);
             qeSound::StopMidi();
             RunFor(OutputRate / 10, [] { return false; });
         }},
        {"B played in A's place (the ending piece after the last boss)",
         [this] { PlayALoud("MIDI/A.MID", 1); }},
        {"A's own end, without a loop",
         [this] {
             PlayALoud("MIDI/SHORTA.MID", 0);
             RunFor(OutputRate * 60, [] { return midiOpen == 0; });
             ASSERT_EQ(midiOpen, 0) << "A's end never came";
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        way.stopA();
        std::vector<int16_t> b = PlayB();
        ASSERT_EQ(b.size(), Compared);
        auto worst = [&](size_t from, size_t to) {
            int most = 0;
            for (size_t i = from; i < to; ++i)
                most = std::max(most, std::abs(b[i] - fresh[i]));
            return most;
        };
        std::printf("%s: B differs from a fresh synthesiser's B by at most %d in its rest and %d "
                    "in its note's first 24 ms (peak %d)\n",
                    way.how, worst(0, Rest), worst(Rest, Compared), sdl_real::Peak(fresh));
        // The rest is as silent as a fresh synthesiser's: the same but for the output's dither.
        EXPECT_LE(worst(0, Rest), 2);
        // The note too, but for a few milliseconds at its start, where a voice that sounded before
        // does not start quite as a new one does (about 5 % of the note's peak after a piece, 10 %
        // after the same note; the piece before would sound at full scale).
        EXPECT_LE(worst(Rest, Compared), sdl_real::Peak(fresh) / 4);
        qeSound::StopMidi();
    }
}

} // namespace
