// Samples and music through SDL_mixer, heard through the disk audio driver.
#include "engine/sound.h"
#include "engine/system.h"
#include "platform/midi.h"
#include "platform/window.h"
#include "sdl_real/sdl_real.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <atomic>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using namespace sound_files;

using sdl_real::OutputRate;

std::vector<int16_t> Sine(double hz, double seconds, int rate, double amplitude) {
    std::vector<int16_t> s(size_t(seconds * rate));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = int16_t(amplitude * std::sin(2 * M_PI * hz * double(i) / rate));
    return s;
}

class RealAudioTest : public sdl_real::DiskAudioTest {
  protected:
    // Waits until a sample has sounded and `frames` more were written after its first loud
    // frame; that frame, or -1 when nothing was heard.
    int64_t HeardFor(int64_t frames) {
        sdl_real::Heard watch(output);
        const bool heard = sdl_real::WaitUntil(
            [&] {
                int64_t first = watch.FirstLoud(500);
                return first >= 0 && watch.FramesWritten() >= first + frames;
            },
            [] {});
        return heard ? watch.FirstLoud(500) : -1;
    }
    // Writes the sample, loads it as the only sound, plays it and waits as HeardFor does; what was
    // heard, with the first loud frame in `first` (-1 when nothing was).
    std::vector<int16_t> PlayAlone(const char* file, const Bytes& wave, int64_t frames, int64_t& first) {
        WriteFile(data.Full(file), wave);
        first = -1;
        if (qeSound::InitSound() != 1)
            return {};
        qeSound::ClearSoundTable();
        const int handle = qeSound::LoadObject(data.Relative(file).c_str(), 1);
        if (handle != 0)
            return {};
        qeSound::PlayObject(handle, -1);
        first = HeardFor(frames);
        qeSound::ReleaseSound();
        return sdl_real::ReadOutput(output);
    }
};

TEST_F(RealAudioTest, ASamplePlaysAtItsOwnPitch) {
    // Ready once the tone has started and a quarter of a second of it has been written.
    int64_t first = -1;
    std::vector<int16_t> heard =
        PlayAlone("SOUND/TONE.WAV", Wave16(Sine(441, 0.3, 22050, 12000), 22050), OutputRate / 4, first);
    ASSERT_GE(first, 0) << "the tone was never heard";
    EXPECT_GT(sdl_real::Peak(heard), 10000);
    // In 0.2 s of the tone, 441 Hz crosses zero about 176 times: the rate was converted, not the
    // pitch.
    size_t start = 2 * size_t(first);
    size_t frames = OutputRate / 5;
    ASSERT_GT(heard.size(), start + 2 * frames + 2 * OutputRate / 100);
    start += 2 * (OutputRate / 100); // from 10 ms in
    int crossings = 0;
    for (size_t f = 1; f < frames; ++f)
        crossings += (heard[start + 2 * f - 2] < 0) != (heard[start + 2 * f] < 0);
    EXPECT_NEAR(crossings, 176, 6);
}

TEST_F(RealAudioTest, ASampleAlreadyInTheDevicesFormatPlaysAsItIs) {
    // 16-bit stereo at the output rate needs no conversion; the tone is on the left only.
    std::vector<int16_t> left = Sine(441, 0.3, OutputRate, 12000);
    Bytes frames;
    for (int16_t s : left) {
        Put16(frames, uint16_t(s));
        Put16(frames, 0);
    }
    int64_t first = -1;
    std::vector<int16_t> heard = PlayAlone(
        "SOUND/SAME.WAV", Riff({Pcm(2, OutputRate, 16), Chunk("data", frames)}), OutputRate / 4, first);
    ASSERT_GE(first, 0) << "the tone was never heard";
    int leftPeak = 0, rightPeak = 0;
    for (size_t i = 0; i + 1 < heard.size(); i += 2) {
        leftPeak = std::max(leftPeak, std::abs(int(heard[i])));
        rightPeak = std::max(rightPeak, std::abs(int(heard[i + 1])));
    }
    EXPECT_GT(leftPeak, 10000);
    EXPECT_EQ(rightPeak, 0);
}

// The mixer channels that finished playing, one bit each; called on the audio thread.
std::atomic<unsigned> channelsFinished{0};
void NoteFinished(int channel) {
    channelsFinished |= 1u << channel;
}

TEST_F(RealAudioTest, ACopyPlaysOnceOnItsOwnChannel) {
    WriteFile(data.Full("SOUND/BLIP.WAV"), Wave16(Sine(441, 0.1, 22050, 12000), 22050));
    ASSERT_EQ(qeSound::InitSound(), 1);
    qeSound::ClearSoundTable();
    ASSERT_EQ(qeSound::LoadObject(data.Relative("SOUND/BLIP.WAV").c_str(), 2), 0);    // buffers 1 and 2
    const int blip = qeSound::LoadObject(data.Relative("SOUND/BLIP.WAV").c_str(), 1); // buffer 3
    ASSERT_EQ(blip, 1);
    channelsFinished = 0;
    Mix_ChannelFinished(NoteFinished);
    qeSound::PlayObject(blip, -1);
    const int64_t first = HeardFor(OutputRate / 2);
    const unsigned finished = channelsFinished; // by now the tenth of a second is long over
    Mix_ChannelFinished(nullptr);
    ASSERT_GE(first, 0) << "the sample was never heard";
    EXPECT_EQ(finished, 1u << 2); // buffer 3 plays on channel 2, and only there
    qeSound::ReleaseSound();
    // Loud for its tenth of a second, and not again.
    std::vector<int16_t> heard = sdl_real::ReadOutput(output);
    int64_t last = first;
    for (size_t i = 2 * size_t(first); i < heard.size(); ++i)
        if (std::abs(int(heard[i])) > 500)
            last = int64_t(i / 2);
    EXPECT_GT(last - first, OutputRate * 8 / 100);
    EXPECT_LT(last - first, OutputRate * 11 / 100);
}

TEST_F(RealAudioTest, OverlappingCopiesSoundTogether) {
    WriteFile(data.Full("SOUND/TONE.WAV"), Wave16(Sine(441, 0.3, 44100, 8000), 44100));
    ASSERT_EQ(qeSound::InitSound(), 1);
    qeSound::ClearSoundTable();
    int tone = qeSound::LoadObject(data.Relative("SOUND/TONE.WAV").c_str(), 2);
    qeSound::PlayObject(tone, -1);
    qeSound::PlayObject(tone, -1); // the second copy, on its own channel, starts in the same mix
    const int64_t first = HeardFor(OutputRate * 3 / 10);
    ASSERT_GE(first, 0) << "the tone was never heard";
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

    // Each end is noted in frames written so far, the audio's own clock.
    sdl_real::Heard watch(output);
    int64_t endFrames[2] = {};
    auto step = [&] {
        int before = successes;
        qeSystem::MainLoopStep();
        if (successes > before && successes <= 2)
            endFrames[successes - 1] = watch.FramesWritten();
    };
    // Ready: the device is open, the soundfont read and the piece sounding.
    ASSERT_TRUE(sdl_real::WaitUntil([&] { return watch.FirstLoud(1000) >= 0; }, step))
        << "the piece never sounded";
    ASSERT_TRUE(sdl_real::WaitUntil([&] { return successes >= 2; }, step)) << "the piece did not end twice";
    // The second time round lasts the piece's half second: it ends with its last note, not when
    // the synthesiser has let the note fade (over two seconds later).
    const double period = double(endFrames[1] - endFrames[0]) / OutputRate;
    EXPECT_GE(period, 0.4);
    EXPECT_LE(period, 1.8);
    bool playing = false;
    EXPECT_EQ(plat::MidiStatus(playing), plat::MidiOk);
    EXPECT_TRUE(playing);

    qeSound::StopMidi();
    qeSound::ReleaseSound();
    plat::DestroyMainWindow();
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
            sdl_real::Heard watch(output);
            const bool sounded = sdl_real::WaitUntil([&] { return watch.FirstLoud(1000) >= 0; }, [] {});
            qeSound::ReleaseSound();
            data.Remove();
            out.Remove();
            std::exit(sounded ? 0 : 2); // 2: the piece never sounded
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
