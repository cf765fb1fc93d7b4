// Controls and records of the headless sound and music, for tests: the device can be missing,
// buffer creation can be made to fail, and every buffer, play and sequencer call is recorded.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace headless {

// One call to plat::CreateSoundBuffer; a created buffer's number is its index + 1.
struct SoundBufferRecord {
    bool created = false;        // false when the call was refused
    std::vector<uint8_t> format; // the format block as given: 18 bytes and its extra bytes
    std::vector<uint8_t> samples;
    int plays = 0;
    int stops = 0;
    bool released = false;
};

// Back to a working device with no buffers, no records and a closed sequencer.
void ResetAudio();

// With true, opening the sound device fails and loading a MIDI piece fails, as on a machine
// without sound.
void SetNoAudioDevice(bool none);
bool SoundDeviceOpen();
int SoundDeviceCloses();
// The next `count` buffers are created normally and every one after them is refused; -1 (the
// default) never refuses a playable format.
void FailSoundBuffersAfter(int count);
const std::vector<SoundBufferRecord>& SoundBuffers();
// Buffer numbers in the order they were played.
const std::vector<int>& SoundPlays();
void ClearSoundPlays();
int LiveSoundBuffers();

// Every call to the sequencer of platform/midi.h, in the words of the original's commands:
// "open <dir><file>", "seek midi to start", "play midi notify" (or "play midi"), "stop midi",
// "close midi", "status midi mode".
const std::vector<std::string>& MidiCommands();
void ClearMidiCommands();
// The sequencer's backend: a loaded piece (its length in ms) and whether it is sounding.
bool MidiLoaded();
int64_t MidiLoadedLengthMs();
bool MidiSounding();
int MidiStarts();
// How often plat::PrepareMidi was called, and the paths of the pieces its last call named.
int MidiPrepares();
const std::vector<std::string>& MidiPreparedPieces();
// The sounding piece reaches its end.
void FinishMidiPiece();
// The synthesiser gives up on the sounding piece before its end.
void FailMidiPiece();
// The end of the play that sounds now, as the mixer thread sees it: the report is made when the
// returned function is called, which may be later, after that play was stopped and another
// started.
std::function<void()> LateMidiEnd();

} // namespace headless
