// The MIDI sequencer behind plat::SendMidiCommand, shared by both backends: it parses the
// commands, keeps the device state and the pending notification, and asks the backend to make
// the sound.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat::detail {

int RunMidiCommand(const char* command, char* answer, size_t answerSize);
// The backend's piece has played to its end (from any thread, also after it was stopped).
void MidiPieceEnded();
// Forgets the open device without asking the backend (a fresh start for tests).
void ResetSequencer();

// The length of a standard MIDI file in milliseconds: the time of its latest end of track, with
// the tempo changes of every track. -1 when the bytes are not a standard MIDI file.
int64_t MidiFileLengthMs(const uint8_t* data, size_t size);

// Supplied by the backend. Only the main thread calls them, never while the sequencer's lock is
// held, so a backend may report MidiPieceEnded from inside any of them.
// Takes the file's bytes; false when it cannot be played (no audio device, unreadable piece).
bool MidiLoad(std::vector<uint8_t> file, int64_t lengthMs);
void MidiStart();  // plays from the start
void MidiResume(); // plays on from where MidiPause left off
void MidiPause();
void MidiHalt(); // stops and rewinds
void MidiUnload();
// Queues MM_MCINOTIFY with the code (may be called with the sequencer's lock held).
void PostMidiNotify(uintptr_t code);

} // namespace plat::detail
