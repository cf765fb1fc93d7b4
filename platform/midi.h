// The MIDI sequencer, driven by command strings:
//   open "<path>" type sequencer alias midi     seek midi to start     play midi notify
//   stop midi     close midi     status midi mode (answers "playing" or "stopped")
// A piece played with notify reports its end as MM_MCINOTIFY with wParam MCI_NOTIFY_SUCCESSFUL
// through the message queue; a play cut short by stop, seek or close reports MCI_NOTIFY_ABORTED,
// and one replaced by another play MCI_NOTIFY_SUPERSEDED.
#pragma once
#include <cstddef>

namespace plat {

enum MidiResult {
    MidiOk = 0,
    MidiUnknownCommand,
    MidiNoSuchDevice, // the alias is not open
    MidiAliasInUse,
    MidiCannotOpen, // missing or unreadable file, not a MIDI file, or no audio device
};

// Carries out one command. answer (answerSize bytes, may be null) receives the reply of a status
// query and is otherwise left empty.
int SendMidiCommand(const char* command, char* answer, size_t answerSize);

} // namespace plat
