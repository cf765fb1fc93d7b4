// MIDI music: the sequencer calls the engine makes, looping through the end notification that
// comes back through the message queue, the sequencer's own answers, and the reading of a piece's
// length from files good, cut and crafted.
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

#include <functional>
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
    std::string Open(const char* file) { return "open " + (dir.Path() / file).string(); }
    // Runs the main loop until the queue is empty.
    void Drain() {
        for (int i = 0; i < 100; ++i)
            if (qeSystem::MainLoopStep() != qeSystem::LoopDispatched)
                return;
    }
    const Commands& Sent() { return headless::MidiCommands(); }

    TempDir dir{"my game folder"}; // blanks in the program directory
};

TEST_F(MidiTest, InitLeavesTheDeviceClosedAndLoopingAndGetsTheSynthesiserReady) {
    midiOpen = 1;
    midiLoop = 0;
    int prepares = headless::MidiPrepares();
    EXPECT_EQ(qeSound::InitMidi(), 1);
    EXPECT_EQ(midiOpen, 0);
    EXPECT_EQ(midiLoop, 1);
    EXPECT_EQ(headless::MidiPrepares(), prepares + 1);
}

TEST_F(MidiTest, InitHandsTheGamesPiecesToTheSynthesiserInTheProgramDirectory) {
    const char* pieces[] = {"MIDI/ONE.MID", "MIDI/TWO.MID"};
    qeSound::SetPieces(pieces, 2);
    qeSound::InitMidi();
    const std::string base = qeSystem::GetBaseDir();
    EXPECT_EQ(headless::MidiPreparedPieces(), (Commands{base + "MIDI/ONE.MID", base + "MIDI/TWO.MID"}));
    qeSound::SetPieces(nullptr, 0);
    qeSound::InitMidi();
    EXPECT_TRUE(headless::MidiPreparedPieces().empty());
}

TEST_F(MidiTest, PlayOpensThePathSeeksAndPlaysWithNotify) {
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

TEST_F(MidiTest, AProgramDirectoryWithAnyCharacterPlaysItsMusic) {
    // Nothing is built around the path: a quote, blanks, non-ASCII letters and a length that
    // would not have fit a 256-byte command all reach the file as they are.
    const std::string names[] = {
        "a \"quoted\" folder",
        "type sequencer alias x\" \"",
        "musique à l'été ♪",
        std::string(200, 'd'),
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        std::string folder = (dir.Path() / name).string();
        headless::SetModuleFileName((folder + "/program").c_str());
        WriteFile(folder + "/MIDI/QRNB1.MID", MidiNote(96));
        qeSound::StopMidi();
        headless::ClearMidiCommands();
        qeSound::PlayMidi("MIDI/QRNB1.MID", 1);
        EXPECT_EQ(Sent().front(), "open " + folder + "/MIDI/QRNB1.MID");
        EXPECT_TRUE(headless::MidiLoaded());
        EXPECT_TRUE(headless::MidiSounding());
    }
}

// A file the sequencer cannot play: every one is silent, reports nothing, and its end never
// comes, so the loop never starts it again.
struct UnplayableCase {
    const char* what;
    Bytes bytes;
};

Bytes Head(const Bytes& b, size_t n) {
    return Bytes(b.begin(), b.begin() + std::min(n, b.size()));
}

// A format-0 file of one track, its chunk size taken from the track.
Bytes OneTrack(const Bytes& track, uint16_t division = 96) {
    Bytes b = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, uint8_t(division >> 8), uint8_t(division)};
    uint32_t size = uint32_t(track.size());
    b.insert(b.end(), {'M', 'T', 'r', 'k', uint8_t(size >> 24), uint8_t(size >> 16), uint8_t(size >> 8),
                       uint8_t(size)});
    b.insert(b.end(), track.begin(), track.end());
    return b;
}

std::vector<UnplayableCase> UnplayableFiles() {
    const Bytes piece = MidiNote(96 * 8);
    return {
        {"empty", {}},
        {"its first 14 bytes", Head(piece, 14)},
        {"its first 30 bytes", Head(piece, 30)},
        {"its first half", Head(piece, piece.size() / 2)},
        {"all but its last byte", Head(piece, piece.size() - 1)},
        {"not MIDI", Wave16({1, 2, 3})},
        {"a header and no track",
         {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96, 'X', 'T', 'r', 'k', 0, 0, 0, 0}},
        {"a track of nothing but its end", OneTrack({0x00, 0xFF, 0x2F, 0x00})},
        {"a long silence and no note", OneTrack({0x83, 0x60, 0xFF, 0x2F, 0x00})},
        {"notes that end at once",
         OneTrack({0x00, 0x90, 0x3C, 0x40, 0x00, 0x80, 0x3C, 0x00, 0x00, 0xFF, 0x2F, 0x00})},
        {"a track without its end", OneTrack({0x00, 0x90, 0x3C, 0x40, 0x60, 0x80, 0x3C, 0x00})},
        {"a track that stops inside its end, before another chunk",
         [] {
             Bytes b = OneTrack({0x00, 0x90, 0x3C, 0x40, 0x60, 0x80, 0x3C, 0x00, 0x00, 0xFF, 0x2F});
             b.insert(b.end(), {'X', 'T', 'r', 'k', 0, 0, 0, 0});
             return b;
         }()},
        {"a track that stops inside its end, at the end of the file",
         OneTrack({0x00, 0x90, 0x3C, 0x40, 0x60, 0x80, 0x3C, 0x00, 0x00, 0xFF, 0x2F})},
        {"a chunk longer than the file",
         Head(OneTrack({0x00, 0x90, 0x3C, 0x40, 0x60, 0x80, 0x3C, 0x00, 0x00, 0xFF, 0x2F, 0x00, 0x00, 0x00}),
              30)},
    };
}

TEST_F(MidiTest, AFileThatCannotBePlayedPlaysNothingAndIsNeverStartedAgain) {
    for (const UnplayableCase& c : UnplayableFiles()) {
        SCOPED_TRACE(c.what);
        WriteFile(dir.File("MIDI/BAD.MID"), c.bytes);
        headless::ResetAudio();
        qeSound::InitMidi();
        qeSound::PlayMidi("MIDI/BAD.MID", 1);
        EXPECT_EQ(midiOpen, 1);
        EXPECT_FALSE(headless::MidiLoaded());
        for (int pass = 0; pass < 50; ++pass) {
            qeSound::HandleMciNotify(MCI_NOTIFY_SUCCESSFUL); // even a stray success starts nothing
            Drain();
        }
        EXPECT_EQ(headless::MidiStarts(), 0);
        EXPECT_TRUE(headless::MessageBoxes().empty());
        qeSound::StopMidi();
    }
}

TEST_F(MidiTest, APieceTheSynthesiserGivesUpOnPartWayIsNotStartedAgain) {
    qeSound::PlayMidi("MIDI/QRNB1.MID", 1);
    headless::ClearMidiCommands();
    headless::FailMidiPiece();
    for (int pass = 0; pass < 50; ++pass)
        Drain();
    EXPECT_EQ(headless::MidiStarts(), 1);
    EXPECT_FALSE(headless::MidiSounding());
    EXPECT_TRUE(Sent().empty()); // the failure does not even ask the device's mode
    EXPECT_EQ(midiOpen, 1);
    EXPECT_TRUE(headless::MessageBoxes().empty());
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

class SequencerTest : public MidiTest {
  protected:
    int OpenPiece() { return plat::OpenMidi((dir.Path().string() + "/").c_str(), "MIDI/QRNB1.MID"); }
    // MidiNotOpen, or whether the piece plays.
    std::string Status() {
        bool playing = false;
        if (plat::MidiStatus(playing) != plat::MidiOk)
            return "not open";
        return playing ? "playing" : "stopped";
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
    EXPECT_EQ(Status(), "not open");
    EXPECT_EQ(plat::PlayMidi(true), plat::MidiNotOpen);
    EXPECT_EQ(plat::SeekMidiToStart(), plat::MidiNotOpen);
    EXPECT_EQ(plat::StopMidi(), plat::MidiNotOpen);
    EXPECT_EQ(plat::CloseMidi(), plat::MidiNotOpen);
    EXPECT_EQ(plat::OpenMidi("/no/such/", "file.mid"), plat::MidiCannotOpen);
    EXPECT_EQ(plat::OpenMidi(nullptr, nullptr), plat::MidiCannotOpen);
    EXPECT_EQ(Status(), "not open");
    EXPECT_EQ(OpenPiece(), plat::MidiOk);
    EXPECT_EQ(OpenPiece(), plat::MidiAlreadyOpen);
    EXPECT_EQ(Status(), "stopped");
    EXPECT_EQ(plat::PlayMidi(true), plat::MidiOk);
    EXPECT_EQ(Status(), "playing");
    EXPECT_EQ(plat::StopMidi(), plat::MidiOk);
    EXPECT_EQ(Status(), "stopped");
    EXPECT_EQ(plat::CloseMidi(), plat::MidiOk);
    EXPECT_EQ(Status(), "not open");
    EXPECT_FALSE(headless::MidiLoaded());
}

TEST_F(SequencerTest, APlayCutShortReportsAbortedOrSuperseded) {
    ASSERT_EQ(OpenPiece(), plat::MidiOk);
    plat::PlayMidi(true);
    plat::PlayMidi(true);
    EXPECT_EQ(Notifications(), (std::vector<uintptr_t>{MCI_NOTIFY_SUPERSEDED}));
    plat::StopMidi();
    EXPECT_EQ(Notifications(), (std::vector<uintptr_t>{MCI_NOTIFY_ABORTED}));
    EXPECT_FALSE(headless::MidiSounding());
    plat::PlayMidi(true); // plays on from where it stopped
    EXPECT_TRUE(headless::MidiSounding());
    EXPECT_EQ(headless::MidiStarts(), 1);
    plat::SeekMidiToStart();
    EXPECT_EQ(Notifications(), (std::vector<uintptr_t>{MCI_NOTIFY_ABORTED}));
    plat::PlayMidi(false);
    EXPECT_EQ(headless::MidiStarts(), 2);
    headless::FinishMidiPiece(); // a play without notify ends quietly
    EXPECT_EQ(Status(), "stopped");
    EXPECT_TRUE(Notifications().empty());
}

TEST_F(SequencerTest, PlayingFromTheEndIsOverAtOnce) {
    ASSERT_EQ(OpenPiece(), plat::MidiOk);
    plat::PlayMidi(true);
    headless::FinishMidiPiece();
    plat::PlayMidi(true);
    EXPECT_EQ(Status(), "stopped");
    EXPECT_EQ(Notifications(), (std::vector<uintptr_t>{MCI_NOTIFY_SUCCESSFUL, MCI_NOTIFY_SUCCESSFUL}));
    EXPECT_EQ(headless::MidiStarts(), 1);
}

TEST_F(SequencerTest, APieceThatFailsIsOverWithAFailure) {
    ASSERT_EQ(OpenPiece(), plat::MidiOk);
    plat::PlayMidi(true);
    headless::FailMidiPiece();
    EXPECT_EQ(Status(), "stopped");
    EXPECT_EQ(Notifications(), (std::vector<uintptr_t>{MCI_NOTIFY_FAILURE}));
    headless::FinishMidiPiece(); // nothing is sounding any more: no second word
    EXPECT_TRUE(Notifications().empty());
}

// The mixer thread sees a play's end and reports it a moment later; meanwhile the main thread may
// have stopped that play and started another. The late report belongs to a play that is over and
// must not end the one that sounds now.
TEST_F(SequencerTest, AnEndReportedLateNeverReachesAPlayStartedMeanwhile) {
    const struct {
        const char* what;
        std::function<void()> meanwhile;
    } cases[] = {
        {"nothing: the report is on time", [] {}},
        {"stopped and played on",
         [] {
             plat::StopMidi();
             plat::PlayMidi(true);
         }},
        {"sought to its start and played again",
         [] {
             plat::SeekMidiToStart();
             plat::PlayMidi(true);
         }},
        {"closed, opened again and played",
         [this] {
             plat::StopMidi();
             plat::CloseMidi();
             OpenPiece();
             plat::SeekMidiToStart();
             plat::PlayMidi(true);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        headless::ResetAudio();
        ASSERT_EQ(OpenPiece(), plat::MidiOk);
        plat::PlayMidi(true);
        std::function<void()> late = headless::LateMidiEnd();
        c.meanwhile();
        Notifications(); // what the intervention itself reported
        late();
        const bool onTime = &c == &cases[0];
        EXPECT_EQ(Notifications(),
                  onTime ? std::vector<uintptr_t>{MCI_NOTIFY_SUCCESSFUL} : std::vector<uintptr_t>{});
        EXPECT_EQ(Status(), onTime ? "stopped" : "playing");
        // The play that sounds now still ends when its own end comes.
        headless::FinishMidiPiece();
        EXPECT_EQ(Status(), "stopped");
        EXPECT_EQ(Notifications(),
                  onTime ? std::vector<uintptr_t>{} : std::vector<uintptr_t>{MCI_NOTIFY_SUCCESSFUL});
        plat::CloseMidi();
    }
}

TEST_F(MidiTest, TheLateEndOfAStoppedPieceDoesNotStartTheNextOneAgain) {
    qeSound::PlayMidi("MIDI/QRNBEND.MID", 0);
    std::function<void()> late = headless::LateMidiEnd();
    qeSound::PlayMidi("MIDI/QRNB1.MID", 1); // T, then stage 1, before the report comes through
    late();
    headless::ClearMidiCommands();
    Drain();
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(headless::MidiStarts(), 2);
    EXPECT_TRUE(headless::MidiSounding());
    EXPECT_EQ(headless::MidiLoadedLengthMs(), 500);
}

TEST(MidiProgramsUsed, AreTheInstrumentsSelectedWithTheBankInForceOnTheirChannel) {
    using plat::detail::MidiProgram;
    auto used = [](const Bytes& b) { return plat::detail::MidiProgramsUsed(b.data(), b.size()); };
    // Two tracks of a format-1 file; bank selects stay in force on their channel into the
    // second track; running status after a program change; the tenth channel is the drums.
    Bytes piece = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 2, 0, 96};
    const Bytes first = {0x00, 0xC0, 48,             // channel 1: strings, bank 0
                         0x00, 0xB1, 0,    8,        // channel 2: bank 8
                         0x00, 0xB1, 32,   1,        //            and its second byte
                         0x00, 0xC1, 80,   0x10, 81, // two programs, the second in running status
                         0x00, 0xC9, 16,             // the drums: kit 16
                         0x00, 0xC0, 48,             // strings again: once in the list
                         0x00, 0x90, 0x3C, 0x40, 0x60, 0x80, 0x3C, 0x00, 0x00, 0xFF, 0x2F, 0x00};
    const Bytes second = {0x00, 0xC1, 82, 0x00, 0xC2, 82, 0x00, 0x99, 0x24, 0x40, 0x00, 0xFF, 0x2F, 0x00};
    for (const Bytes* track : {&first, &second}) {
        const uint32_t size = uint32_t(track->size());
        piece.insert(piece.end(), {'M', 'T', 'r', 'k', 0, 0, uint8_t(size >> 8), uint8_t(size)});
        piece.insert(piece.end(), track->begin(), track->end());
    }
    EXPECT_EQ(used(piece), (std::vector<MidiProgram>{{false, 0, 0, 48},
                                                     {false, 8, 1, 80},
                                                     {false, 8, 1, 81},
                                                     {true, 0, 0, 16},
                                                     {false, 8, 1, 82},
                                                     {false, 0, 0, 82}}));
    EXPECT_EQ(used(MidiNote(96, 80)), (std::vector<MidiProgram>{{false, 0, 0, 80}}));
    // A piece that selects nothing, and bytes that are no piece: nothing.
    EXPECT_TRUE(
        used(OneTrack({0x00, 0x90, 0x3C, 0x40, 0x60, 0x80, 0x3C, 0x00, 0x00, 0xFF, 0x2F, 0x00})).empty());
    for (const UnplayableCase& c : UnplayableFiles()) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(used(c.bytes).empty());
    }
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

    // Frames and ticks instead of beats; a second of ticks at each frame rate (29 is 29.97).
    const struct {
        int framesPerSecond, ticksPerFrame;
        uint32_t ticks;
    } smpteCases[] = {{24, 40, 960}, {25, 40, 1000}, {29, 100, 2997}, {30, 100, 3000}};
    for (const auto& c : smpteCases) {
        SCOPED_TRACE(c.framesPerSecond);
        Bytes smpte = MidiNote(c.ticks);
        smpte[12] = uint8_t(-c.framesPerSecond);
        smpte[13] = uint8_t(c.ticksPerFrame);
        EXPECT_EQ(length(smpte), 1000);
    }

    // Cut short, or with no end of track: not a piece at all.
    Bytes note = MidiNote(96);
    EXPECT_EQ(length(Bytes(note.begin(), note.end() - 6)), -1);

    for (const Bytes& bad : {Bytes{}, Bytes{'M', 'T', 'h', 'd'}, Wave16({1, 2}),
                             Bytes{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 0}})
        EXPECT_EQ(length(bad), -1);
}

// A track of `events` notes, each `delta` ticks after the one before, at the slowest tempo there
// is (16.7 s a quarter) and one tick a quarter: about 4.5e12 ms a note at the largest delta.
Bytes Crafted(size_t events, uint32_t delta = 0x0FFFFFFF) {
    Bytes track = {0x00, 0xFF, 0x51, 0x03, 0xFF, 0xFF, 0xFF, 0x00, 0x90, 0x3C, 0x40};
    const uint8_t d[] = {uint8_t(0x80 | (delta >> 21)), uint8_t(0x80 | ((delta >> 14) & 0x7F)),
                         uint8_t(0x80 | ((delta >> 7) & 0x7F)), uint8_t(delta & 0x7F)};
    for (size_t i = 0; i < events; ++i) {
        track.insert(track.end(), d, d + 4);
        track.insert(track.end(), {0x3C, 0x40}); // running status: another note on
    }
    track.insert(track.end(), {0x00, 0xFF, 0x2F, 0x00});
    return OneTrack(track, 1);
}

TEST(MidiFileLength, ACraftedLengthIsHeldAtTheLongestPieceAndItsFramesDoNotOverflow) {
    auto length = [](const Bytes& b) { return plat::detail::MidiFileLengthMs(b.data(), b.size()); };
    using plat::detail::MaxMidiLengthMs;
    using plat::detail::MidiLengthFrames;

    // Under 400 bytes: long enough that its milliseconds times the output rate pass 2^63.
    Bytes small = Crafted(52);
    EXPECT_LT(small.size(), 400u);
    EXPECT_GT(52.0 * 0x0FFFFFFF * 16777215 / 1000, double(INT64_MAX) / 44100);
    EXPECT_EQ(length(small), MaxMidiLengthMs);
    EXPECT_GT(MidiLengthFrames(length(small), 44100), 0);
    // 12 MB: long enough that the milliseconds pass what an int64 holds.
    const size_t many = (12u << 20) / 6;
    EXPECT_GT(double(many) * 0x0FFFFFFF * 16777215 / 1000, double(INT64_MAX));
    EXPECT_EQ(length(Crafted(many)), MaxMidiLengthMs);
    // Below the hold the length is exact: one note of 4096 ticks at 16,777,215 us a tick.
    EXPECT_EQ(length(Crafted(1, 0x1000)), int64_t(4096) * 16777215 / 1000);

    const int64_t hold = MaxMidiLengthMs;
    struct Row {
        int64_t ms;
        int rate;
        int64_t frames;
    } rows[] = {
        {500, 44100, 22050},
        {1000, 48000, 48000},
        {-1, 44100, -1},
        {hold, 44100, hold / 1000 * 44100 + hold % 1000 * 44100 / 1000},
        {INT64_MAX, 44100, hold / 1000 * 44100 + hold % 1000 * 44100 / 1000},
        {hold, INT32_MAX,
         hold / 1000 * plat::detail::MaxMidiRate + hold % 1000 * plat::detail::MaxMidiRate / 1000},
        {1000, -5, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.ms << " ms at " << r.rate);
        EXPECT_EQ(MidiLengthFrames(r.ms, r.rate), r.frames);
    }
}

} // namespace
