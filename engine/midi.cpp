// MIDI music: one piece at a time through the sequencer, looped on its end notification. The
// sequencer's results are not looked at: a piece that cannot be opened plays nothing, silently.
#include "platform/midi.h"
#include "engine/sound.h"
#include "engine/system.h"
#include "platform/messages.h"

int midiOpen = 0;
int midiLoop = 1;

namespace {
const char* const* gamePieces = nullptr;
int gamePieceCount = 0;
} // namespace

namespace qeSound {

void SetPieces(const char* const* files, int count) {
    gamePieces = files;
    gamePieceCount = files ? count : 0;
}

int InitMidi() {
    midiOpen = 0;
    midiLoop = 1;
    // The synthesiser reads its soundfont now, while the pictures load, and gets the game's
    // instruments ready, so that every piece starts on the frame that plays it; unless the
    // program is already ending, when a reader started now would only be left behind.
    if (!qeSystem::EndAskedDuringStartUp())
        plat::PrepareMidi(qeSystem::GetBaseDir(), gamePieces, gamePieceCount);
    return 1;
}

void PlayMidi(const char* file, int loop) {
    if (midiOpen == 1)
        StopMidi();
    // The directory and the name go to the sequencer as they are: no command line is built
    // around them, so any character and any length opens the file.
    plat::OpenMidi(qeSystem::GetBaseDir(), file);
    plat::SeekMidiToStart();
    plat::PlayMidi(true);
    midiOpen = 1;
    midiLoop = loop;
}

void StopMidi() {
    if (midiOpen != 1)
        return;
    plat::StopMidi();
    plat::CloseMidi();
    midiOpen = 0;
}

void OnMidiNotify() {
    if (midiLoop == 1) {
        plat::SeekMidiToStart();
        plat::PlayMidi(true);
    } else {
        StopMidi();
    }
}

void HandleMciNotify(uintptr_t code) {
    if (code != MCI_NOTIFY_SUCCESSFUL || midiOpen != 1)
        return;
    // Only a device that is open and has stopped restarts (the original reads its mode and looks
    // for "st").
    bool playing = true;
    if (plat::MidiStatus(playing) == plat::MidiOk && !playing)
        OnMidiNotify();
}

} // namespace qeSound
