// The MIDI sequencer: one standard MIDI file at a time, opened, rewound, played, stopped and
// closed by plain calls (no command strings, so a path may hold any character).
// A piece played with notify reports its end as MM_MCINOTIFY with wParam MCI_NOTIFY_SUCCESSFUL
// through the message queue; a play cut short by stop, seek or close reports MCI_NOTIFY_ABORTED,
// one replaced by another play MCI_NOTIFY_SUPERSEDED, and one the synthesiser could not finish
// MCI_NOTIFY_FAILURE.
#pragma once

namespace plat {

enum MidiResult {
    MidiOk = 0,
    MidiNotOpen,     // no piece is open
    MidiAlreadyOpen, // one piece at a time
    MidiCannotOpen,  // missing or unreadable file, not a playable MIDI file, or no audio device
};

// Gets the synthesiser ready on a thread of its own (reading the soundfont takes a while), so
// that every piece opened later starts sounding at once. The pieces named (dir followed by each
// file) are read there too and the instruments they select made ready, so that selecting one
// while a piece plays reads nothing; another piece's instruments are made ready when it is
// opened. Called once, early; a piece played before it is ready starts when it is.
void PrepareMidi(const char* dir, const char* const* pieces, int count);
// True once the synthesiser is ready, or is known never to be (no audio device, no soundfont).
bool MidiReady();

// Opens the file whose path is dir followed by file, both taken as they are (any bytes, any
// length).
int OpenMidi(const char* dir, const char* file);
int SeekMidiToStart();
int PlayMidi(bool notify); // from where the piece stands: its start, or where stop left it
int StopMidi();
int CloseMidi();
// MidiOk with playing set, or MidiNotOpen.
int MidiStatus(bool& playing);

} // namespace plat
