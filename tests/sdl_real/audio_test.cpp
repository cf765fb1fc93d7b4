// Samples and music through SDL_mixer, heard through the disk audio driver.
#include "engine/sound.h"
#include "engine/system.h"
#include "platform/midi.h"
#include "platform/window.h"
#include "sdl_real/sdl_real.h"

#include <SDL.h>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using namespace sound_files;

constexpr int OutputRate = 44100;

std::vector<int16_t> Sine(double hz, double seconds, int rate, double amplitude) {
    std::vector<int16_t> s(size_t(seconds * rate));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = int16_t(amplitude * std::sin(2 * M_PI * hz * double(i) / rate));
    return s;
}

class RealAudioTest : public testing::Test {
  protected:
    void SetUp() override {
        output = out.File("heard.raw");
        setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
        qeSystem::ResetShellState();
    }
    TempDir out;
    std::string output;
    sdl_real::DataDir data;
};

TEST_F(RealAudioTest, ASamplePlaysAtItsOwnPitch) {
    WriteFile(data.Full("SOUND/TONE.WAV"), Wave16(Sine(441, 0.3, 22050, 12000), 22050));
    ASSERT_EQ(qeSound::InitSound(), 1);
    qeSound::ClearSoundTable();
    int tone = qeSound::LoadObject(data.Relative("SOUND/TONE.WAV").c_str(), 2);
    ASSERT_EQ(tone, 0);
    qeSound::PlayObject(tone, -1);
    SDL_Delay(500);
    qeSound::ReleaseSound();

    std::vector<int16_t> heard = sdl_real::ReadOutput(output);
    EXPECT_GT(sdl_real::Peak(heard), 10000);
    // In 0.2 s of the tone, 441 Hz crosses zero about 176 times: the rate was converted, not the
    // pitch.
    size_t start = 0;
    while (start < heard.size() && std::abs(heard[start]) < 500)
        ++start;
    size_t frames = OutputRate / 5;
    ASSERT_GT(heard.size(), start + 2 * frames + 2 * OutputRate / 100);
    start += 2 * (OutputRate / 100); // from 10 ms in
    int crossings = 0;
    for (size_t f = 1; f < frames; ++f)
        crossings += (heard[start + 2 * f - 2] < 0) != (heard[start + 2 * f] < 0);
    EXPECT_NEAR(crossings, 176, 6);
}

TEST_F(RealAudioTest, OverlappingCopiesSoundTogether) {
    WriteFile(data.Full("SOUND/TONE.WAV"), Wave16(Sine(441, 0.3, 44100, 8000), 44100));
    ASSERT_EQ(qeSound::InitSound(), 1);
    qeSound::ClearSoundTable();
    int tone = qeSound::LoadObject(data.Relative("SOUND/TONE.WAV").c_str(), 2);
    qeSound::PlayObject(tone, -1);
    qeSound::PlayObject(tone, -1); // the second copy, on its own channel, starts in the same mix
    SDL_Delay(500);
    qeSound::ReleaseSound();
    EXPECT_GT(sdl_real::Peak(sdl_real::ReadOutput(output)), 14000);
}

// Counts the end notifications on their way to the engine's window procedure.
int successes = 0;
intptr_t CountingWindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (message == MM_MCINOTIFY && wParam == MCI_NOTIFY_SUCCESSFUL)
        ++successes;
    return qeSystem::WindowProc(message, wParam, lParam);
}

TEST_F(RealAudioTest, AMidiPieceSoundsAndStartsOverAtItsEnd) {
    WriteFile(data.Full("MIDI/LOOP.MID"), MidiNote(96)); // half a second
    ASSERT_TRUE(plat::CreateMainWindow("music", 360, 600, false, &CountingWindowProc));
    mainWindow = 1;
    ASSERT_EQ(qeSound::InitSound(), 1);
    qeSound::ClearSoundTable();
    qeSound::InitMidi();
    successes = 0;
    qeSound::PlayMidi(data.Relative("MIDI/LOOP.MID").c_str(), 1);

    uint32_t start = SDL_GetTicks();
    uint32_t ends[2] = {};
    while (successes < 2 && SDL_GetTicks() - start < 20000) {
        int before = successes;
        qeSystem::MainLoopStep();
        if (successes > before)
            ends[successes - 1] = SDL_GetTicks();
        SDL_Delay(1);
    }
    ASSERT_EQ(successes, 2) << "the piece did not end twice";
    // The second time round lasts the piece's half second: it ends with its last note, not when
    // the synthesiser has let the note fade (over two seconds later). The disk driver never runs
    // ahead of the clock, so a busy machine can only make the wait longer.
    EXPECT_GE(ends[1] - ends[0], 400u);
    EXPECT_LE(ends[1] - ends[0], 1800u);
    bool playing = false;
    EXPECT_EQ(plat::MidiStatus(playing), plat::MidiOk);
    EXPECT_TRUE(playing);

    qeSound::StopMidi();
    qeSound::ReleaseSound();
    plat::DestroyMainWindow();
    EXPECT_GT(sdl_real::Peak(sdl_real::ReadOutput(output)), 1000);
}

TEST_F(RealAudioTest, AMissingPieceIsSilentAndReportsNothing) {
    ASSERT_TRUE(plat::CreateMainWindow("music", 360, 600, false, &CountingWindowProc));
    mainWindow = 1;
    ASSERT_EQ(qeSound::InitSound(), 1);
    qeSound::InitMidi();
    successes = 0;
    qeSound::PlayMidi(data.Relative("MIDI/NONE.MID").c_str(), 1);
    uint32_t start = SDL_GetTicks();
    while (SDL_GetTicks() - start < 300) {
        qeSystem::MainLoopStep();
        SDL_Delay(1);
    }
    EXPECT_EQ(successes, 0);
    EXPECT_EQ(midiOpen, 1);
    qeSound::StopMidi();
    qeSound::ReleaseSound();
    plat::DestroyMainWindow();
    EXPECT_EQ(sdl_real::Peak(sdl_real::ReadOutput(output)), 0);
}

} // namespace

namespace {

TEST_F(RealAudioTest, WithoutAnAudioDeviceTheGameIsSilentAndReportsNothing) {
    setenv("SDL_AUDIODRIVER", "none of these", 1);
    WriteFile(data.Full("SOUND/TONE.WAV"), Wave16(Sine(441, 0.1, 22050, 8000), 22050));
    WriteFile(data.Full("MIDI/LOOP.MID"), MidiNote(96));
    testing::internal::CaptureStderr();
    EXPECT_EQ(qeSound::InitSound(), 0);
    qeSound::ClearSoundTable();
    qeSound::InitMidi();
    EXPECT_EQ(qeSound::LoadObject(data.Relative("SOUND/TONE.WAV").c_str(), 1), -1);
    qeSound::PlayObject(0, -1);
    qeSound::PlayMidi(data.Relative("MIDI/LOOP.MID").c_str(), 1);
    bool playing = false;
    int status = plat::MidiStatus(playing);
    qeSound::StopMidi();
    qeSound::ReleaseSound();
    std::string err = testing::internal::GetCapturedStderr();
    setenv("SDL_AUDIODRIVER", "disk", 1);
    EXPECT_EQ(status, plat::MidiNotOpen);
    EXPECT_EQ(err.find("エラー発生"), std::string::npos) << err;
}

TEST_F(RealAudioTest, TheProgramEndsCleanlyWithMusicStillPlaying) {
    // Closing the window leaves the music on; the program's exit stops it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    WriteFile(data.Full("MIDI/LOOP.MID"), MidiNote(96 * 16));
    EXPECT_EXIT(
        {
            qeSound::InitSound();
            qeSound::InitMidi();
            qeSound::PlayMidi(data.Relative("MIDI/LOOP.MID").c_str(), 1);
            SDL_Delay(1500);
            qeSound::ReleaseSound();
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
