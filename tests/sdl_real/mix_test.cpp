// The game's own sounds and music mixed as the game plays them, heard through the disk audio
// driver: the stage music alone, then the music with the explosion started again every frame (the
// ship breaking up), a boss burst's eight explosion plays in one frame and the shot volleys. The
// mix must stay below full scale while the music is still clearly heard.
#include "engine/sound.h"
#include "engine/system.h"
#include "platform/window.h"
#include "sdl_real/sdl_real.h"

#include <SDL.h>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

using namespace sound_files;

using sdl_real::OutputRate;
constexpr int FrameSamples = OutputRate / 60; // one game frame of audio

intptr_t PassOn(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return qeSystem::WindowProc(message, wParam, lParam);
}

double Rms(const std::vector<int16_t>& s) {
    double sum = 0;
    for (int16_t v : s)
        sum += double(v) * double(v);
    return s.empty() ? 0 : std::sqrt(sum / double(s.size()));
}

double DbFs(double level) {
    return 20 * std::log10(std::max(level, 1.0) / 32768.0);
}

class RealMixTest : public sdl_real::DiskAudioTest {
  protected:
    void SetUp() override {
        DiskAudioTest::SetUp();
        for (const char* file : {"SOUND/SHOT.WAV", "SOUND/BOM.WAV", "MIDI/QRNB1.MID"}) {
            std::filesystem::create_directories(std::filesystem::path(data.Full(file)).parent_path());
            std::filesystem::copy_file(std::string(SKARDEN_DATA_DIR) + file, data.Full(file),
                                       std::filesystem::copy_options::overwrite_existing);
        }
    }
};

TEST_F(RealMixTest, ExplosionsBurstsAndShotsOverTheMusicStayBelowFullScale) {
    ASSERT_TRUE(plat::CreateMainWindow("mix", 360, 600, false, &PassOn));
    mainWindow = 1;
    ASSERT_EQ(qeSound::InitSound(), 1);
    qeSound::ClearSoundTable();
    qeSound::InitMidi();
    const int shot = qeSound::LoadObject(data.Relative("SOUND/SHOT.WAV").c_str(), 1);
    const int bom = qeSound::LoadObject(data.Relative("SOUND/BOM.WAV").c_str(), 1);
    ASSERT_GE(shot, 0);
    ASSERT_GE(bom, 0);
    qeSound::PlayMidi(data.Relative("MIDI/QRNB1.MID").c_str(), 1);

    // Ready once the music sounds; from then on only the audio's own clock counts.
    sdl_real::Heard watch(output);
    auto step = [] { qeSystem::MainLoopStep(); };
    ASSERT_TRUE(sdl_real::WaitUntil([&] { return watch.FirstLoud(300) >= 0; }, step)) << "no music";
    const int64_t musicFrom = watch.FramesWritten();
    ASSERT_TRUE(
        sdl_real::WaitUntil([&] { return watch.FramesWritten() >= musicFrom + 3 * OutputRate; }, step))
        << "the output stopped";
    const int64_t effectsFrom = watch.FramesWritten();

    // Three seconds of game frames, paced by the frames written: the explosion every frame, a
    // burst's eight plays in one frame every fourth frame, a shot every sixth.
    int64_t frame = 0;
    ASSERT_TRUE(sdl_real::WaitUntil([&] { return watch.FramesWritten() >= effectsFrom + 3 * OutputRate; },
                                    [&] {
                                        step();
                                        const int64_t due =
                                            (watch.FramesWritten() - effectsFrom) / FrameSamples;
                                        if (due < frame)
                                            return;
                                        frame = due + 1;
                                        qeSound::PlayObject(bom, -1);
                                        if (due % 4 == 0)
                                            for (int k = 0; k < 8; ++k)
                                                qeSound::PlayObject(bom, -1);
                                        if (due % 6 == 0)
                                            qeSound::PlayObject(shot, -1);
                                    }))
        << "the output stopped";
    const int64_t effectsTo = watch.FramesWritten();
    qeSound::StopMidi();
    qeSound::ReleaseSound();
    plat::DestroyMainWindow();

    const std::vector<int16_t> heard = sdl_real::ReadOutput(output);
    auto part = [&](int64_t from, int64_t to) {
        from = std::min<int64_t>(2 * from, int64_t(heard.size()));
        to = std::min<int64_t>(2 * to, int64_t(heard.size()));
        return std::vector<int16_t>(heard.begin() + from, heard.begin() + to);
    };
    const std::vector<int16_t> music = part(musicFrom, effectsFrom);
    const std::vector<int16_t> mix = part(effectsFrom, effectsTo);
    ASSERT_GT(mix.size(), size_t(4 * OutputRate));
    int64_t fullScale = 0;
    for (int16_t v : mix)
        fullScale += v >= 32767 || v <= -32767;
    const double share = double(fullScale) / double(mix.size());
    const double musicDb = DbFs(Rms(music)), mixDb = DbFs(Rms(mix));
    RecordProperty("full_scale_share_percent", std::to_string(100 * share));
    RecordProperty("music_rms_dbfs", std::to_string(musicDb));
    RecordProperty("mix_rms_dbfs", std::to_string(mixDb));
    std::printf("music alone: RMS %.1f dBFS, peak %d; with the effects: RMS %.1f dBFS, peak %d, %.4f %% "
                "of the samples at full scale\n",
                musicDb, sdl_real::Peak(music), mixDb, sdl_real::Peak(mix), 100 * share);
    EXPECT_EQ(fullScale, 0) << "the mix clipped";
    EXPECT_GT(musicDb, -30.0) << "the music is too quiet to hear";
    EXPECT_LT(sdl_real::Peak(music), 20000) << "the music leaves no room for the effects";
}

} // namespace
