// The sound table: loading samples with their copies, the error boxes, playing copies in turn,
// and releasing everything once.
#include "engine/sound.h"
#include "engine/system.h"
#include "platform/headless.h"
#include "platform/headless_audio.h"
#include "support/engine_fixture.h"
#include "support/sound_files.h"

#include <climits>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

using namespace sound_files;

// Six 16-bit samples, so each copy's buffer should hold 12 bytes.
const std::vector<int16_t> Shot = {0, 1000, -1000, 2000, -2000, 0};

// Builds the expected box text for any failure reported by qeSound::LoadObject.
std::string Box(const char* message) {
    return std::string("エラー発生|qeSound::LoadObject : ") + message;
}

class SoundTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        WriteFile(dir.File("SOUND/SHOT.WAV"), Wave16(Shot));
        Start();
    }
    // A fresh platform and sound table, as at start-up.
    void Restart() {
        // Without the reset, the boxes, beeps and buffers of the previous case would be added to
        // this case's counts.
        ResetEngineForTest();
        Start();
    }
    void Start() {
        // The module file name comes first so that relative names like SOUND/SHOT.WAV resolve
        // inside the temporary folder. InitSound then opens the device before the table is
        // emptied.
        headless::SetModuleFileName((dir.Path() / "program").c_str());
        qeSound::InitSound();
        qeSound::ClearSoundTable();
        qeSound::InitMidi();
    }
    const std::vector<std::string>& Boxes() { return headless::MessageBoxes(); }

    TempDir dir;
};

TEST_F(SoundTest, LoadTakesTheFirstFreeSlotAndMakesItsCopies) {
    ASSERT_EQ(soundEnabled, 1);
    EXPECT_EQ(qeSound::LoadObject("SOUND/SHOT.WAV", 1), 0);
    // The second load lands in slot 1 with three copies, so one plus three makes the four live
    // buffers checked below.
    EXPECT_EQ(qeSound::LoadObject("SOUND/SHOT.WAV", 3), 1);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(soundTable.used[0], 1);
    EXPECT_EQ(soundTable.used[1], 1);
    EXPECT_EQ(soundTable.used[2], 0);
    EXPECT_STREQ(soundTable.name[1], "SOUND/SHOT.WAV");
    EXPECT_EQ(soundTable.mixCount[1], 3);
    EXPECT_EQ(soundTable.currentCopy[1], 0);
    EXPECT_EQ(headless::LiveSoundBuffers(), 4);

    // Each copy holds the sample as the file has it, at its own rate.
    const auto& buffer = headless::SoundBuffers()[size_t(soundTable.copies[1][2]) - 1];
    // 18 bytes is the fixed WAVEFORMATEX layout including its size field; plain PCM carries no
    // extra block.
    ASSERT_EQ(buffer.format.size(), 18u);
    WaveFormatEx f;
    std::memcpy(&f, buffer.format.data(), sizeof f);
    EXPECT_EQ(f.samplesPerSec, 22050u);
    EXPECT_EQ(f.bitsPerSample, 16);
    EXPECT_EQ(buffer.samples.size(), Shot.size() * 2);
    EXPECT_EQ(std::memcmp(buffer.samples.data(), Shot.data(), buffer.samples.size()), 0);
}

// Magnitudes 1 to 10 are accepted, 0 gives one copy, and anything past 10 is refused. That
// includes INT_MIN, whose magnitude does not fit an int. A refusal returns -1, shows one box with
// one beep, leaves slot 0 free and creates no buffer.
TEST_F(SoundTest, MixCountIsTheMagnitudeUpToTen) {
    struct Case {
        int mix;
        int copies; // 0: refused
    } cases[] = {{1, 1}, {-1, 1}, {10, 10}, {-10, 10}, {0, 1}, {11, 0}, {-11, 0}, {INT_MIN, 0}, {INT_MAX, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mix);
        Restart();
        int handle = qeSound::LoadObject("SOUND/SHOT.WAV", c.mix);
        if (c.copies == 0) {
            EXPECT_EQ(handle, -1);
            ASSERT_EQ(Boxes().size(), 1u);
            EXPECT_EQ(Boxes()[0], Box("ミックス数が多過ぎます"));
            EXPECT_EQ(headless::BeepCount(), 1);
            EXPECT_EQ(soundTable.used[0], 0);
            EXPECT_TRUE(headless::SoundBuffers().empty());
        } else {
            EXPECT_EQ(handle, 0);
            EXPECT_TRUE(Boxes().empty());
            EXPECT_EQ(soundTable.mixCount[0], c.copies);
            EXPECT_EQ(headless::LiveSoundBuffers(), c.copies);
        }
    }
}

TEST_F(SoundTest, The71stLoadIsRefused) {
    // Every slot from 0 to SoundSlotCount - 1 is filled with one copy, so the next load has
    // nowhere to go and creates no buffer.
    for (int i = 0; i < SoundSlotCount; ++i)
        ASSERT_EQ(qeSound::LoadObject("SOUND/SHOT.WAV", 1), i);
    EXPECT_EQ(qeSound::LoadObject("SOUND/SHOT.WAV", 1), -1);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0], Box("オブジェクト数が多過ぎます"));
    EXPECT_EQ(headless::LiveSoundBuffers(), SoundSlotCount);
}

TEST_F(SoundTest, UnreadableFilesFallBackToResourcesThatDoNotExist) {
    WriteFile(dir.File("SOUND/LONG.WAV"), Riff({Pcm(1, 22050, 16), Chunk("data", {1, 2}, true, 5000)}));
    // A missing file, LONG.WAV and a directory name each fail to read as files and then fail again
    // as resource names. Each gives the same box, leaves slot 0 free and creates no buffer.
    for (const char* name : {"SOUND/NONE.WAV", "SOUND/LONG.WAV", "SOUND"}) {
        SCOPED_TRACE(name);
        Restart();
        EXPECT_EQ(qeSound::LoadObject(name, 1), -1);
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0], Box("WAVEリソースが見つかりません"));
        EXPECT_EQ(soundTable.used[0], 0);
        EXPECT_TRUE(headless::SoundBuffers().empty());
    }
    EXPECT_EQ(qeSound::LoadObject("SOUND/SHOT.WAV", 1), 0); // the slot is still free
}

TEST_F(SoundTest, APathTooLongForItsBufferIsNotShortenedIntoAnotherFile) {
    // Folders deep enough that the path cut to PATH_MAX - 1 bytes names this existing file.
    std::filesystem::path folder = dir.Path();
    // A worked example with PATH_MAX 4096: 200-character folders push the folder past 3696, and
    // the g folder brings it to exactly 3946. The 148-character name then makes folder, slash and
    // name 4095 bytes, which is PATH_MAX - 1.
    while (folder.string().size() < PATH_MAX - 400)
        folder /= std::string(200, 'f');
    folder /= std::string(PATH_MAX - 150 - folder.string().size() - 1, 'g');
    std::string name(PATH_MAX - 1 - (folder.string().size() + 1), 'a');
    // The name must stay short enough to be a legal single path component.
    ASSERT_LT(name.size(), 255u);
    headless::SetModuleFileName((folder / "program").c_str());
    WriteFile(folder / name, Wave16(Shot));
    // One byte too many for the buffer's NUL, and a few.
    EXPECT_EQ(qeSound::LoadObject((name + "b").c_str(), 1), -1);
    EXPECT_EQ(qeSound::LoadObject((name + "bbbb").c_str(), 1), -1);
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes()[0], Box("WAVEリソースが見つかりません"));
    EXPECT_EQ(Boxes()[1], Box("WAVEリソースが見つかりません"));
    // The file itself is found and loaded (and then reported for its long name).
    qeSound::LoadObject(name.c_str(), 1);
    EXPECT_EQ(soundTable.used[0], 1);
}

// The 31-character load reads the file and makes its two copies before refusing the name. Slot 1
// stays used with an empty name and its buffers stay live, so three buffers exist and the next
// load takes slot 2.
TEST_F(SoundTest, ANameOver30CharactersLoadsKeepsItsSlotAndStillFails) {
    std::string thirty = "SOUND/" + std::string(20, 'A') + ".WAV";
    std::string thirtyOne = "SOUND/" + std::string(21, 'B') + ".WAV";
    WriteFile(dir.File(thirty), Wave16(Shot));
    WriteFile(dir.File(thirtyOne), Wave16(Shot));
    EXPECT_EQ(qeSound::LoadObject(thirty.c_str(), 1), 0);
    EXPECT_STREQ(soundTable.name[0], thirty.c_str());
    EXPECT_EQ(qeSound::LoadObject(thirtyOne.c_str(), 2), -1);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0], Box("ファイル名またはリソース名が長すぎます"));
    EXPECT_EQ(soundTable.used[1], 1);
    EXPECT_STREQ(soundTable.name[1], "");
    EXPECT_EQ(headless::LiveSoundBuffers(), 3);
    EXPECT_EQ(qeSound::LoadObject("SOUND/SHOT.WAV", 1), 2);
}

// Format tag 2 with a 6-byte extra block. The whole block, cbSize included, reaches the device,
// which refuses it, so exactly one buffer was attempted and slot 0 stays free.
TEST_F(SoundTest, AFormatTheDeviceCannotPlayIsGivenWholeAndRefused) {
    const Bytes extra = {0xF4, 0x01, 0x07, 0x00, 0x11, 0x22};
    WriteFile(dir.File("SOUND/ADPCM.WAV"),
              Riff({FmtWithExtra(2, 1, 22050, 4, extra), Chunk("data", {1, 2, 3, 4})}));
    EXPECT_EQ(qeSound::LoadObject("SOUND/ADPCM.WAV", 1), -1);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0], Box("サウンドバッファが生成できません"));
    EXPECT_EQ(soundTable.used[0], 0);
    ASSERT_EQ(headless::SoundBuffers().size(), 1u);
    const Bytes& format = headless::SoundBuffers()[0].format;
    ASSERT_EQ(format.size(), 18u + extra.size());
    // cbSize is the little-endian 16-bit field at bytes 16 and 17 of the format.
    EXPECT_EQ(format[16] | format[17] << 8, int(extra.size()));
    EXPECT_EQ(Bytes(format.begin() + 18, format.end()), extra);
}

// Format tag 0xFFFE is WAVE_FORMAT_EXTENSIBLE. Its 22-byte extension makes a 40-byte format, which
// loads into slot 0 and plays.
TEST_F(SoundTest, ExtensiblePcmWithItsExtraBlockPlays) {
    WriteFile(dir.File("SOUND/EXT.WAV"), Riff({FmtWithExtra(0xFFFE, 1, 44100, 16, ExtensibleExtra(1, 16)),
                                               Chunk("data", {1, 2, 3, 4})}));
    int handle = qeSound::LoadObject("SOUND/EXT.WAV", 1);
    ASSERT_EQ(handle, 0);
    EXPECT_EQ(headless::SoundBuffers()[0].format.size(), 18u + 22u);
    qeSound::PlayObject(handle, -1);
    EXPECT_EQ(headless::SoundPlays().size(), 1u);
}

TEST_F(SoundTest, ABufferFailingHalfWayLeavesTheSlotFreeAndLosesNoBuffer) {
    // The first two buffers succeed and the third fails, partway through the four copies.
    headless::FailSoundBuffersAfter(2);
    EXPECT_EQ(qeSound::LoadObject("SOUND/SHOT.WAV", 4), -1);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0], Box("サウンドバッファが生成できません"));
    EXPECT_EQ(soundTable.used[0], 0);
    EXPECT_EQ(headless::LiveSoundBuffers(), 2); // the copies made so far stay in the slot

    // -1 turns the injected failure off again.
    headless::FailSoundBuffersAfter(-1);
    EXPECT_EQ(qeSound::LoadObject("SOUND/SHOT.WAV", 1), 0); // the same slot, its leftovers released
    EXPECT_EQ(headless::LiveSoundBuffers(), 1);
}

TEST_F(SoundTest, EachPlayUsesTheNextCopyAndTheOldestIsCutOff) {
    int one = qeSound::LoadObject("SOUND/SHOT.WAV", 1);
    // A mix count of -3 gives three copies, just as +3 would.
    int three = qeSound::LoadObject("SOUND/SHOT.WAV", -3);
    const int* c = soundTable.copies[three];
    for (int i = 0; i < 5; ++i)
        qeSound::PlayObject(three, -1);
    // Plays rotate through the copies. After five plays currentCopy is 2, five mod three, which is
    // the copy the next play uses.
    EXPECT_EQ(headless::SoundPlays(), (std::vector<int>{c[0], c[1], c[2], c[0], c[1]}));
    EXPECT_EQ(soundTable.currentCopy[three], 2);

    // With one copy a second play starts the same buffer over: stopped, rewound, played.
    qeSound::PlayObject(one, -1);
    qeSound::PlayObject(one, -1);
    const auto& buffer = headless::SoundBuffers()[size_t(soundTable.copies[one][0]) - 1];
    EXPECT_EQ(buffer.plays, 2);
    EXPECT_EQ(buffer.stops, 2);
    EXPECT_EQ(soundTable.currentCopy[one], 0);
}

TEST_F(SoundTest, HandlesThatAreNotLoadedSlotsPlayNothing) {
    qeSound::LoadObject("SOUND/SHOT.WAV", 1);
    // -1, a slot never loaded, 69, 70 and INT_MIN: none of them names a loaded slot, so no play is
    // recorded.
    for (int handle : {-1, 1, 69, 70, INT_MIN})
        qeSound::PlayObject(handle, -1);
    EXPECT_TRUE(headless::SoundPlays().empty());
}

// With no device, InitSound returns 0 and every later call returns quietly. Loads give -1 without
// a box, even with the out-of-range mix of 11, and release never closes a device.
TEST_F(SoundTest, WithoutADeviceEverythingIsSilentAndNothingIsReported) {
    ResetEngineForTest();
    headless::SetNoAudioDevice(true);
    EXPECT_EQ(qeSound::InitSound(), 0);
    qeSound::ClearSoundTable();
    EXPECT_EQ(soundEnabled, 0);
    EXPECT_EQ(qeSound::LoadObject("SOUND/SHOT.WAV", 1), -1);
    EXPECT_EQ(qeSound::LoadObject("SOUND/SHOT.WAV", 11), -1);
    qeSound::PlayObject(0, -1);
    qeSound::ReleaseSound();
    EXPECT_TRUE(Boxes().empty());
    EXPECT_TRUE(headless::SoundBuffers().empty());
    EXPECT_EQ(headless::SoundDeviceCloses(), 0);
}

TEST_F(SoundTest, ReleaseFreesEveryBufferAndTheDeviceOnce) {
    qeSound::LoadObject("SOUND/SHOT.WAV", 2);
    qeSound::LoadObject("SOUND/SHOT.WAV", 1);
    qeSound::ReleaseSound();
    // The second release finds nothing left, so the device closes once in all.
    qeSound::ReleaseSound();
    EXPECT_EQ(headless::LiveSoundBuffers(), 0);
    for (const auto& b : headless::SoundBuffers())
        EXPECT_TRUE(b.released);
    EXPECT_EQ(headless::SoundDeviceCloses(), 1);
    EXPECT_FALSE(headless::SoundDeviceOpen());
    qeSound::PlayObject(0, -1); // after the release a play does nothing
    EXPECT_TRUE(headless::SoundPlays().empty());
}

TEST_F(SoundTest, ClearingTheTableFreesEverySlot) {
    qeSound::LoadObject("SOUND/SHOT.WAV", 5);
    // The play moves currentCopy to 1 first, so its reset to 0 is visible below. mixCount goes
    // back to 1, not 0.
    qeSound::PlayObject(0, -1);
    qeSound::ClearSoundTable();
    EXPECT_EQ(soundTable.used[0], 0);
    EXPECT_STREQ(soundTable.name[0], "");
    EXPECT_EQ(soundTable.mixCount[0], 1);
    EXPECT_EQ(soundTable.currentCopy[0], 0);
}

} // namespace
