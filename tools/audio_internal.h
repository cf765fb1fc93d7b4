// Shared by the audio generator's files: the two file encoders, the song model
// and the small notation that the compositions are written in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// 16-bit mono PCM in the canonical 44-byte RIFF/WAVE layout.
std::vector<uint8_t> EncodeWav(int sampleRate, const std::vector<int16_t>& samples);

constexpr uint32_t kTicksPerQuarter = 480;
constexpr uint32_t kTicksPerStep = kTicksPerQuarter / 4; // a sixteenth
constexpr uint32_t kTicksPerBar = kTicksPerQuarter * 4;  // every piece is in 4/4

// One channel message or meta event at an absolute tick. Events at one tick are
// written by rank: note-offs, then set-up (meta, program, controllers), then
// note-ons, so that a note ending where the next one starts never cuts it.
struct MidiEvent {
    uint32_t tick;
    int rank;
    std::vector<uint8_t> bytes;
};

// One track; a fault is a mistake found in the written score (a bar that does
// not add up, an unknown chord), kept here and reported when the file is
// written.
struct MidiTrack {
    std::vector<MidiEvent> events;
    uint32_t endTick = 0;
    std::string fault;
};

// A format-1 standard MIDI file: track 0 holds name, metre, key and tempo; the
// others one channel each.
struct MidiSong {
    std::vector<MidiTrack> tracks;
};

// The standard MIDI file of a song; nothing, after a message naming the file, when a track is
// faulty or the piece does not end on a bar line.
std::vector<uint8_t> EncodeMidi(const std::string& name, const MidiSong& song);

// Track 0 of a song in 4/4: key as sharps (negative: flats) and minor flag.
MidiTrack ConductorTrack(const char* name, int bpm, int sharps, bool minor);
// Name, program, volume, pan, reverb and chorus at tick 0, so that every pass
// of the loop starts alike.
MidiTrack InstrumentTrack(const char* name, int channel, int program, int volume, int pan, int reverb,
                          int chorus);

// A chord progression: bars separated by '|', each bar holding one, two or four
// chord names that share it evenly ("Em | C D | Asus4 A"). Names: root, then m,
// 7, m7, maj7, sus4, 7sus4, sus2, add9, dim, m7b5, then an optional /bass.
struct Chord {
    int root;    // pitch class
    int bass;    // pitch class of the lowest note
    int mask;    // pitch classes of the chord, bit n = pitch class n
    uint32_t at; // start tick within the progression
};
struct Progression {
    std::vector<Chord> chords;
    uint32_t length = 0;
    std::string fault;
};
Progression ParseProgression(const char* text);

// A melody in a LilyPond-like line: "e5:4 b4:8 e5 g5:2 | f#5:2.~ f#5:8 r".
// Duration is 1, 2, 4, 8 or 16 with an optional dot and carries over to the
// following notes; '~' ties to the next note; '|' checks that a bar line falls
// there. Returns the tick where the line ends.
uint32_t AddMelody(MidiTrack& track, int channel, uint32_t at, const char* line, int velocity,
                   int transpose = 0);

// One sixteenth per character, over a progression, the pattern repeating until
// the progression ends:
//   '.' rest, '-' holds the note before,
//   'R' the bass (slash note or root) at or above floor, 'O' an octave above
//   it, 'F' the fifth above it, 'P' a power chord (root, fifth, octave) on the
//   root at or above floor,
//   '*' the chord in close position from floor up (one note per chord tone),
//   'a'...'h' the first, second, ... chord tone counting up from floor (an
//   arpeggio).
// Velocity gets a metric accent (downbeats strongest); gate is the sounding
// share of each note, above 1 letting notes ring on like a sustain pedal.
uint32_t AddPattern(MidiTrack& track, int channel, uint32_t at, const Progression& chords,
                    const char* pattern, int floor, int velocity, double gate);

// Percussion on channel 10: one row per instrument, a character per sixteenth
// ('x' hit, 'X' accent, 'o' ghost, '.' nothing), repeated for the given number
// of bars.
struct DrumRow {
    int note;
    const char* steps;
};
uint32_t AddDrums(MidiTrack& track, uint32_t at, int bars, const std::vector<DrumRow>& rows, int velocity);

MidiSong ComposeStageTheme();
MidiSong ComposeEndingTheme();
