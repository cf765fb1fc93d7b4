// MIDI music: the sequencer commands the engine sends, looping through the end notification that
// comes back through the message queue, and the sequencer's own answers.
#include "engine/sound.h"
#include "engine/system.h"
#include "platform/common/sequencer.h"
#include "platform/headless.h"
#include "platform/headless_audio.h"
#include "platform/midi.h"
#include "platform/window.h"
#include "support/engine_fixture.h"
#include "support/fake_game.h"
#include "support/sound_files.h"

#include <string>

namespace {

using namespace sound_files;
using Commands = std::vector<std::string>;

class MidiTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        fakeGame = FakeGame{};
        headless::SetModuleFileName((dir.Path() / "program").c_str());
        WriteFile(dir.File("MIDI/QRNB1.MID"), MidiNote(96));
        WriteFile(dir.File("MIDI/QRNBEND.MID"), MidiNote(192));
        ASSERT_TRUE(plat::CreateMainWindow("music", 360, 600, false, &qeSystem::WindowProc));
        mainWindow = 1;
        qeSound::InitSound();
        qeSound::ClearSoundTable();
        qeSound::InitMidi();
    }
    std::string Open(const char* file) {
        return "open \"" + (dir.Path() / file).string() + "\" type sequencer alias midi";
    }
    // Runs the main loop until the queue is empty.
    void Drain() {
        for (int i = 0; i < 100; ++i)
            if (qeSystem::MainLoopStep() != qeSystem::LoopDispatched)
                return;
    }
    const Commands& Sent() { return headless::MidiCommands(); }

    TempDir dir{"my game folder"}; // blanks in the program directory
};

TEST_F(MidiTest, InitLeavesTheDeviceClosedAndLooping) {
    midiOpen = 1;
    midiLoop = 0;
    EXPECT_EQ(qeSound::InitMidi(), 1);
    EXPECT_EQ(midiOpen, 0);
    EXPECT_EQ(midiLoop, 1);
}

TEST_F(MidiTest, PlayOpensTheQuotedPathSeeksAndPlaysWithNotify) {
    qeSound::PlayMidi("MIDI/QRNB1.MID", 1);
    EXPECT_EQ(Sent(), (Commands{Open("MIDI/QRNB1.MID"), "seek midi to start", "play midi notify"}));
    EXPECT_EQ(midiOpen, 1);
    EXPECT_EQ(midiLoop, 1);
    EXPECT_TRUE(headless::MidiLoaded());
    EXPECT_EQ(headless::MidiLoadedLengthMs(), 500);
    EXPECT_TRUE(headless::MidiSounding());
}

TEST_F(MidiTest, TheEndOfALoopingPieceComesThroughTheQueueAndStartsItOver) {
    qeSound::PlayMidi("MIDI/QRNB1.MID", 1);
    headless::ClearMidiCommands();
    headless::FinishMidiPiece();
    EXPECT_FALSE(headless::MidiSounding());
    EXPECT_TRUE(Sent().empty()); // nothing happens until the main loop takes the message
    Drain();
    EXPECT_EQ(Sent(), (Commands{"status midi mode", "seek midi to start", "play midi notify"}));
    EXPECT_TRUE(headless::MidiSounding());
    EXPECT_EQ(headless::MidiStarts(), 2);

    headless::FinishMidiPiece(); // and again at the end of the second time round
    Drain();
    EXPECT_EQ(headless::MidiStarts(), 3);
}

TEST_F(MidiTest, APieceThatDoesNotLoopIsClosedAtItsEnd) {
    qeSound::PlayMidi("MIDI/QRNBEND.MID", 0);
    headless::ClearMidiCommands();
    headless::FinishMidiPiece();
    Drain();
    EXPECT_EQ(Sent(), (Commands{"status midi mode", "stop midi", "close midi"}));
    EXPECT_EQ(midiOpen, 0);
    EXPECT_FALSE(headless::MidiLoaded());
}

TEST_F(MidiTest, StopClosesTheOpenPieceOnce) {
    qeSound::PlayMidi("MIDI/QRNB1.MID", 1);
    headless::ClearMidiCommands();
    qeSound::StopMidi();
    qeSound::StopMidi();
    EXPECT_EQ(Sent(), (Commands{"stop midi", "close midi"}));
    EXPECT_EQ(midiOpen, 0);
    EXPECT_FALSE(headless::MidiLoaded());
}

TEST_F(MidiTest, ANewPieceClosesTheRunningOneFirst) {
    qeSound::PlayMidi("MIDI/QRNB1.MID", 1);
    headless::ClearMidiCommands();
    qeSound::PlayMidi("MIDI/QRNBEND.MID", 1);
    EXPECT_EQ(Sent(), (Commands{"stop midi", "close midi", Open("MIDI/QRNBEND.MID"), "seek midi to start",
                                "play midi notify"}));
    EXPECT_EQ(headless::MidiLoadedLengthMs(), 1000);
    EXPECT_TRUE(headless::MidiSounding());
}

TEST_F(MidiTest, AMissingFilePlaysNothingAndReportsNothing) {
    qeSound::PlayMidi("MIDI/NONE.MID", 1);
    EXPECT_EQ(Sent().size(), 3u);
    EXPECT_EQ(midiOpen, 1);
    EXPECT_FALSE(headless::MidiLoaded());
    EXPECT_TRUE(headless::MessageBoxes().empty());
    qeSound::HandleMciNotify(MCI_NOTIFY_SUCCESSFUL); // the status query fails: no restart
    EXPECT_EQ(Sent().back(), "status midi mode");
    qeSound::StopMidi(); // sent to no device, silently
    EXPECT_EQ(Sent().back(), "close midi");
    EXPECT_EQ(midiOpen, 0);
    Drain();
    EXPECT_TRUE(headless::MessageBoxes().empty());
}

TEST_F(MidiTest, AFileThatIsNotMidiIsNotOpened) {
    WriteFile(dir.File("MIDI/BAD.MID"), Wave16({1, 2, 3}));
    qeSound::PlayMidi("MIDI/BAD.MID", 1);
    EXPECT_FALSE(headless::MidiLoaded());
    EXPECT_TRUE(headless::MessageBoxes().empty());
}

TEST_F(MidiTest, WithoutAnAudioDeviceNothingPlays) {
    headless::SetNoAudioDevice(true);
    qeSound::PlayMidi("MIDI/QRNB1.MID", 1);
    EXPECT_FALSE(headless::MidiLoaded());
    EXPECT_EQ(midiOpen, 1);
}

TEST_F(MidiTest, APathTooLongForTheCommandIsNotOpened) {
    // The directory fits the program path, but not the command around it.
    std::string longDir = (dir.Path() / std::string(200, 'd')).string();
    headless::SetModuleFileName((longDir + "/program").c_str());
    WriteFile(longDir + "/MIDI/QRNB1.MID", MidiNote(96));
    qeSound::PlayMidi("MIDI/QRNB1.MID", 1);
    EXPECT_EQ(Sent(), (Commands{"seek midi to start", "play midi notify"}));
    EXPECT_EQ(midiOpen, 1);
    EXPECT_FALSE(headless::MidiLoaded());
}

TEST_F(MidiTest, NotificationsOtherThanSuccessAndLateOnesDoNothing) {
    qeSound::PlayMidi("MIDI/QRNB1.MID", 1);
    headless::ClearMidiCommands();
    for (uintptr_t code : {MCI_NOTIFY_SUPERSEDED, MCI_NOTIFY_ABORTED, MCI_NOTIFY_FAILURE})
        qeSound::HandleMciNotify(code);
    EXPECT_TRUE(Sent().empty());

    // A success that arrives while the piece still plays (the device is not stopped): no restart.
    qeSound::HandleMciNotify(MCI_NOTIFY_SUCCESSFUL);
    EXPECT_EQ(Sent(), (Commands{"status midi mode"}));

    // One that arrives after the music was stopped finds the device closed.
    headless::FinishMidiPiece();
    qeSound::StopMidi();
    headless::ClearMidiCommands();
    Drain();
    EXPECT_TRUE(Sent().empty());
}

// The sequencer itself.

struct Step {
    const char* command;
    int result;
    const char* answer;
};

class SequencerTest : public MidiTest {
  protected:
    void Run(const std::vector<Step>& steps) {
        for (const Step& s : steps) {
            SCOPED_TRACE(s.command);
            char answer[32] = "junk";
            std::string command = s.command;
            if (command == "OPEN")
                command = Open("MIDI/QRNB1.MID");
            EXPECT_EQ(plat::SendMidiCommand(command.c_str(), answer, sizeof answer), s.result);
            EXPECT_STREQ(answer, s.answer);
        }
    }
    // The notifications queued so far, in order.
    std::vector<uintptr_t> Notifications() {
        std::vector<uintptr_t> codes;
        Message m;
        while (plat::PeekMessage(m))
            if (m.message == MM_MCINOTIFY)
                codes.push_back(m.wParam);
        return codes;
    }
};

TEST_F(SequencerTest, AnswersAndRefusals) {
    Run({
        {"status midi mode", plat::MidiNoSuchDevice, ""},
        {"play midi notify", plat::MidiNoSuchDevice, ""},
        {"open \"/no/such/file.mid\" type sequencer alias midi", plat::MidiCannotOpen, ""},
        {"open \"unclosed type sequencer alias midi", plat::MidiUnknownCommand, ""},
        {"OPEN", plat::MidiOk, ""},
        {"OPEN", plat::MidiAliasInUse, ""},
        {"status midi mode", plat::MidiOk, "stopped"},
        {"status other mode", plat::MidiNoSuchDevice, ""},
        {"status midi length", plat::MidiUnknownCommand, ""},
        {"rewind midi", plat::MidiUnknownCommand, ""},
        {"", plat::MidiUnknownCommand, ""},
        {"PLAY MIDI NOTIFY", plat::MidiOk, ""},
        {"status midi mode", plat::MidiOk, "playing"},
        {"stop midi", plat::MidiOk, ""},
        {"status midi mode", plat::MidiOk, "stopped"},
        {"close midi", plat::MidiOk, ""},
        {"status midi mode", plat::MidiNoSuchDevice, ""},
    });
}

TEST_F(SequencerTest, APlayCutShortReportsAbortedOrSuperseded) {
    Run({{"OPEN", 0, ""}, {"play midi notify", 0, ""}, {"play midi notify", 0, ""}});
    EXPECT_EQ(Notifications(), (std::vector<uintptr_t>{MCI_NOTIFY_SUPERSEDED}));
    Run({{"stop midi", 0, ""}});
    EXPECT_EQ(Notifications(), (std::vector<uintptr_t>{MCI_NOTIFY_ABORTED}));
    EXPECT_FALSE(headless::MidiSounding());
    Run({{"play midi notify", 0, ""}}); // plays on from where it stopped
    EXPECT_TRUE(headless::MidiSounding());
    EXPECT_EQ(headless::MidiStarts(), 1);
    Run({{"seek midi to start", 0, ""}});
    EXPECT_EQ(Notifications(), (std::vector<uintptr_t>{MCI_NOTIFY_ABORTED}));
    Run({{"play midi", 0, ""}});
    EXPECT_EQ(headless::MidiStarts(), 2);
    headless::FinishMidiPiece(); // a play without notify ends quietly
    Run({{"status midi mode", 0, "stopped"}});
    EXPECT_TRUE(Notifications().empty());
}

TEST_F(SequencerTest, PlayingFromTheEndIsOverAtOnce) {
    Run({{"OPEN", 0, ""}, {"play midi notify", 0, ""}});
    headless::FinishMidiPiece();
    Run({{"play midi notify", 0, ""}, {"status midi mode", 0, "stopped"}});
    EXPECT_EQ(Notifications(), (std::vector<uintptr_t>{MCI_NOTIFY_SUCCESSFUL, MCI_NOTIFY_SUCCESSFUL}));
    EXPECT_EQ(headless::MidiStarts(), 1);
}

TEST(MidiFileLength, IsTheTimeOfTheLastEndOfTrack) {
    auto length = [](const Bytes& b) { return plat::detail::MidiFileLengthMs(b.data(), b.size()); };
    EXPECT_EQ(length(MidiNote(96)), 500);              // a quarter note at 120 beats a minute
    EXPECT_EQ(length(MidiNote(96, 0, 1000000)), 1000); // at 60
    EXPECT_EQ(length(MidiNote(0x4000)), 85333);        // a three-byte delta time

    // Two tracks: the longer one counts; a tempo change in the first applies to both.
    Bytes two = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 2, 0, 96};
    const Bytes tempoTrack = {'M',  'T',  'r',  'k',  0,    0,    0,    11,   0x60, 0xFF,
                              0x51, 0x03, 0x0F, 0x42, 0x40, 0x00, 0xFF, 0x2F, 0x00};
    two.insert(two.end(), tempoTrack.begin(), tempoTrack.end());
    // running status: note on, then the note off written as a note on with velocity 0
    const Bytes notes = {'M',  'T',  'r',  'k',  0,    0,    0,    12,   0x00, 0x90,
                         0x3C, 0x40, 0x81, 0x40, 0x3C, 0x00, 0x00, 0xFF, 0x2F, 0x00};
    two.insert(two.end(), notes.begin(), notes.end());
    EXPECT_EQ(length(two), 500 + 1000); // 192 ticks: one quarter at 120, one at 60

    // Frames and ticks instead of beats: 25 frames of 40 ticks a second.
    Bytes smpte = MidiNote(1000);
    smpte[12] = uint8_t(-25);
    smpte[13] = 40;
    EXPECT_EQ(length(smpte), 1000);

    // A track cut short ends at its last whole event.
    Bytes note = MidiNote(96);
    Bytes cut(note.begin(), note.end() - 6);
    EXPECT_EQ(length(cut), 0);

    for (const Bytes& bad : {Bytes{}, Bytes{'M', 'T', 'h', 'd'}, Wave16({1, 2}),
                             Bytes{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 0}})
        EXPECT_EQ(length(bad), -1);
}

} // namespace
