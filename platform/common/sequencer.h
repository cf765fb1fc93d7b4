// The MIDI sequencer behind plat::OpenMidi and the other calls of platform/midi.h, shared by both
// backends: it keeps the device state and the pending notification, reads the file and its
// length, and asks the backend to make the sound. Each backend's plat:: calls forward here.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace plat::detail {

// A piece's path: the directory followed by the file, as they are (either may be null).
std::string MidiPath(const char* dir, const char* file);
int SeqOpen(const char* dir, const char* file);
int SeqSeekToStart();
int SeqPlay(bool notify);
int SeqStop();
int SeqClose();
int SeqStatus(bool& playing);
// Every start or resume of a piece is a new play, numbered; a stop, a seek or a close ends it.
// The backend names the play it reports on, so that the report of a play that was stopped
// meanwhile (the mixer thread saw its end just before the main thread stopped it and started
// another) is dropped and never reaches the play that followed.
// The backend's play has reached its end (from any thread, also after it was stopped).
void MidiPieceEnded(uint32_t play);
// The backend's synthesiser gave up on the play before its end: it is over, without success.
void MidiPieceFailed(uint32_t play);
// Forgets the open device without asking the backend (a fresh start for tests).
void ResetSequencer();

// The length of a standard MIDI file in milliseconds: the time of its latest end of track, with
// the tempo changes of every track, at most MaxMidiLengthMs. -1 when the bytes are not a piece
// that can be played: not a standard MIDI file, a track cut short or without its end, no channel
// event at all, or nothing before the end.
int64_t MidiFileLengthMs(const uint8_t* data, size_t size);
// About 35 years: any longer piece is taken to last this long.
constexpr int64_t MaxMidiLengthMs = int64_t(1) << 40;
// A length in frames at the rate (frames a second, taken as at most MaxMidiRate); a negative
// length (unknown) stays -1.
constexpr int MaxMidiRate = 1 << 20;
int64_t MidiLengthFrames(int64_t lengthMs, int rate);

// An instrument a piece selects with a program change: on the drum channel (the tenth) or on
// another, with the bank select's two bytes in force on that channel then.
struct MidiProgram {
    bool drums;
    uint8_t bankMsb, bankLsb, program;
    bool operator==(const MidiProgram&) const = default;
};
constexpr int MidiDrumChannel = 9;
// Every instrument the piece selects, each once, in the order the tracks first select them; none
// when the bytes are not a piece that can be played (as MidiFileLengthMs tells).
std::vector<MidiProgram> MidiProgramsUsed(const uint8_t* data, size_t size);

// Supplied by the backend. Only the main thread calls them, never while the sequencer's lock is
// held, so a backend may report MidiPieceEnded from inside any of them.
// Takes the file's bytes; false when it cannot be played (no audio device, unreadable piece).
bool MidiLoad(std::vector<uint8_t> file, int64_t lengthMs);
void MidiStart(uint32_t play);  // plays from the start
void MidiResume(uint32_t play); // plays on from where MidiPause left off
void MidiPause();
void MidiHalt(); // stops and rewinds
void MidiUnload();
// The piece at path cannot be played for the reason given (its file is missing or cannot be read,
// or it is not a standard MIDI file that can be played); the open that found it fails.
void MidiRefused(const char* path, const char* why);
// Queues MM_MCINOTIFY with the code (may be called with the sequencer's lock held).
void PostMidiNotify(uintptr_t code);

} // namespace plat::detail
