// Error reports and the one shutdown: Esc, closing the window, and both together.
#include "engine/sound.h"
#include "engine/system.h"
#include "platform/clock.h"
#include "platform/headless.h"
#include "platform/headless_audio.h"
#include "platform/window.h"
#include "support/engine_fixture.h"
#include "support/fake_game.h"
#include "support/sound_files.h"

#include <string>

namespace {

using namespace sound_files;

// Each call returns 0 and adds one box and one beep. The headless layer records a box as its
// caption, a bar, then the text. The text is the operation name, a spaced colon and the message,
// and the third argument appears nowhere in it.
TEST(ShowError, BeepsAndShowsOneWarningBoxPerFailure) {
    ResetEngineForTest();
    EXPECT_EQ(qeSystem::ShowError("qeDraw::LoadObject", "BMPファイルを読み込めません", -5), 0);
    EXPECT_EQ(qeSystem::ShowError("qeSystem::SetWait", "ウェイトNoが範囲外です"), 0);
    EXPECT_EQ(headless::MessageBoxes(),
              (std::vector<std::string>{"エラー発生|qeDraw::LoadObject : BMPファイルを読み込めません",
                                        "エラー発生|qeSystem::SetWait : ウェイトNoが範囲外です"}));
    EXPECT_EQ(headless::BeepCount(), 2);
}

// The 300-character operation name alone overflows the text buffer. The box keeps its first 255
// characters, one byte going to the terminating NUL, so the separator and the message are lost
// entirely.
TEST(ShowError, AnOverlongTextIsCutToItsBuffer) {
    ResetEngineForTest();
    std::string op(300, 'o');
    qeSystem::ShowError(op.c_str(), "m");
    ASSERT_EQ(headless::MessageBoxes().size(), 1u);
    EXPECT_EQ(headless::MessageBoxes()[0], "エラー発生|" + std::string(255, 'o'));
}

class ShutdownTest : public EngineTest {
  protected:
    // The set-up follows start-up order. The module file name makes the temporary folder the asset
    // root, and the sound and MIDI files exist before anything loads them. The window also exists
    // before the display set-up opens the sound device.
    void SetUp() override {
        EngineTest::SetUp();
        fakeGame = FakeGame{};
        headless::SetModuleFileName((dir.Path() / "program").c_str());
        WriteFile(dir.File("SOUND/SHOT.WAV"), Wave16({0, 100, -100, 0}));
        WriteFile(dir.File("MIDI/QRNB1.MID"), MidiNote(96));
        // The instance check must report 1, the first instance, before the window is created.
        ASSERT_EQ(qeSystem::CheckSingleInstance("VORNA SKARDEN SF SHOOTING VERSION2"), 1);
        fullScreen = 0;
        ASSERT_TRUE(plat::CreateMainWindow("VORNA SKARDEN SF SHOOTING VERSION2", 360, 600, false,
                                           &qeSystem::WindowProc));
        mainWindow = 1;
        LoadAssets(); // the display set-up opens the sound device
        qeSound::InitSound();
        qeSound::ClearSoundTable();
        qeSound::InitMidi();
        qeSystem::RestartFrameClock();
        // Two copies of the sample leave live buffers for the release to free.
        ASSERT_EQ(qeSound::LoadObject("SOUND/SHOT.WAV", 2), 0);
        qeSound::PlayMidi("MIDI/QRNB1.MID", 1);
        // Confined as a full-screen build's set-up leaves it, so that the release shows.
        qeSystem::ConfineCursorToWindow();
        ASSERT_TRUE(headless::CursorClipped());
        // What the game's Esc does.
        fakeGame.onHotKey = [this](int vk) {
            if (vk == VK_ESCAPE) {
                escAtMs = plat::Milliseconds();
                qeSound::StopMidi();
                qeSystem::SetWait(1, 1000);
                qeSystem::Shutdown();
            }
        };
    }
    // Runs the main loop until it ends; the number of steps it took, or -1.
    int RunToQuit() {
        // Each step first moves the headless clock 17 ms, so fifty steps allow 850 ms of simulated
        // time before the helper gives up with -1.
        for (int steps = 1; steps <= 50; ++steps) {
            headless::AdvanceMs(17);
            if (qeSystem::MainLoopStep() == qeSystem::LoopQuit)
                return steps;
        }
        return -1;
    }
    // A second release would show as a second device close, a second window destroy or an error
    // box, so each count is checked against exactly one.
    void ExpectReleasedOnce() {
        EXPECT_EQ(quitState, 2);
        EXPECT_EQ(headless::SoundDeviceCloses(), 1);
        EXPECT_EQ(headless::LiveSoundBuffers(), 0);
        for (const auto& b : headless::SoundBuffers())
            EXPECT_TRUE(b.released);
        EXPECT_FALSE(headless::LockHeld());
        EXPECT_FALSE(headless::CursorClipped());
        EXPECT_EQ(cursorConfined, 0);
        EXPECT_EQ(headless::Window().destroyCount, 1);
        EXPECT_FALSE(headless::Window().exists);
        EXPECT_TRUE(headless::MessageBoxes().empty());
    }

    TempDir dir;
    uint32_t escAtMs = 0;
};

// Clearing the MIDI log first leaves only what the Esc path sends. A zero count of title-scene
// calls shows the loop quit without running the game for another frame.
TEST_F(ShutdownTest, EscStopsTheMusicReleasesOnceAndEndsTheLoopBeforeAnotherFrame) {
    headless::ClearMidiCommands();
    headless::PressKey(VK_ESCAPE);
    EXPECT_GT(RunToQuit(), 0);
    ExpectReleasedOnce();
    EXPECT_EQ(headless::MidiCommands(), (std::vector<std::string>{"stop midi", "close midi"}));
    EXPECT_EQ(midiOpen, 0);
    EXPECT_EQ(waitSlots[1], int32_t(escAtMs + 1000));
    EXPECT_EQ(fakeGame.sceneCalls[SceneTitle], 0);
}

TEST_F(ShutdownTest, EscThenClosingTheWindowReleasesOnce) {
    headless::PressKey(VK_ESCAPE);
    headless::PostInput(WM_CLOSE);
    EXPECT_GT(RunToQuit(), 0);
    ExpectReleasedOnce();
    EXPECT_EQ(fakeGame.hotKeys, 1);
}

// The window's close path leaves MIDI alone: it sends no command, the device stays open and the
// note keeps sounding.
TEST_F(ShutdownTest, ClosingTwiceReleasesOnceAndLeavesTheMusicToTheExit) {
    headless::ClearMidiCommands();
    headless::PostInput(WM_CLOSE);
    headless::PostInput(WM_CLOSE);
    EXPECT_GT(RunToQuit(), 0);
    ExpectReleasedOnce();
    EXPECT_TRUE(headless::MidiCommands().empty());
    EXPECT_EQ(midiOpen, 1);
    EXPECT_TRUE(headless::MidiSounding());
}

// Both calls return 1, yet the device closes once and only one WM_CLOSE reaches the queue, which
// the loop below drains and counts.
TEST_F(ShutdownTest, ShutdownCalledAgainDoesNothing) {
    EXPECT_EQ(qeSystem::Shutdown(), 1);
    EXPECT_EQ(qeSystem::Shutdown(), 1);
    EXPECT_EQ(headless::SoundDeviceCloses(), 1);
    Message m;
    int closes = 0;
    while (plat::PeekMessage(m))
        closes += m.message == WM_CLOSE;
    EXPECT_EQ(closes, 1);
}

} // namespace
