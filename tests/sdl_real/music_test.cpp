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
#include <array>
#include <atomic>
#include <gtest/gtest.h>

namespace {

using namespace sound_files;

using sdl_real::OutputRate;
constexpr int64_t FrameOfPlay = OutputRate / 60; // one game frame of sound

// What the mixer hands the device, watched after everything is mixed.
std::atomic<int64_t> mixedFrames{0};
std::atomic<int64_t> firstSoundAt{-1}; // the mixed frame of the first sample heard
std::atomic<bool> listening{false};
std::atomic<uint32_t> firstSoundTicks{0}; // and the wall clock then

void Listen(void*, Uint8* stream, int bytes) {
    const int16_t* s = reinterpret_cast<const int16_t*>(stream);
    int samples = bytes / 2;
    int64_t frame = mixedFrames.load();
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
    // From a folder whose name has a quote, blanks and non-ASCII letters in it.
    WriteFile(data.Full("q\"é ♪/MIDI/TUNE.MID"), MidiNote(96 * 4));
    listening = true;
    int64_t playedAt = mixedFrames.load();
    uint32_t playedTicks = SDL_GetTicks();
    qeSound::PlayMidi(data.Relative("q\"é ♪/MIDI/TUNE.MID").c_str(), 1);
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

} // namespace
