// The ending theme, "QRNBEND": D major, 80 BPM, 26 bars (78 s), looping.
//   intro (2 bars): piano arpeggios over a warm pad;
//   A (8 bars): the flute sings over a descending I-V6-vi-iii-IV-I6-ii7-V7
//   ground; B (8 bars): the strings take a wider tune over IV and vi colours,
//   brushes come in; A' (8 bars): the flute's tune again with the strings'
//   falling counter-line; its last bar, on the dominant seventh, climbs to the
//   leading tone that resolves onto the intro's first chord.
#include "audio_internal.h"

namespace {

// Tempo for the conductor track; at 80 quarters a minute a 4/4 bar lasts 3 s, so the 26 bars below
// give 78 s.
constexpr int kBpm = 80;

// Zero-based MIDI channels, one per instrument track; 9 is the percussion channel, the one
// AddDrums always writes to.
enum Channel { kFlute = 0, kStrings = 1, kPiano = 2, kPad = 3, kBass = 4, kDrums = 9 };

// General MIDI percussion key numbers, struck on channel 9.
enum Drum { kKick = 36, kSideStick = 37, kLowTom = 45, kHighMidTom = 48, kRide = 51, kRideBell = 53 };

// Start tick of zero-based bar n, e.g. Bar(10) = 10 × 1920 = 19200.
constexpr uint32_t Bar(int n) {
    return static_cast<uint32_t>(n) * kTicksPerBar;
}

// First bar of each section: intro 2 bars, then A, B and A' at 8 bars each, so the last section
// ends at bar 26 (tick 49920), the bar line EncodeMidi requires.
constexpr int kIntroAt = 0;
constexpr int kAAt = 2;
constexpr int kBAt = 10;
constexpr int kA2At = 18;

// Parsed by ParseProgression; a bar with two names, as "A7sus4 A7", splits into halves of 960
// ticks each.
const char* const kIntroChords = "Dadd9 | Gmaj7";
const char* const kAChords = "D | A/C# | Bm | F#m | G | D/F# | Em7 | A7sus4 A7";
const char* const kBChords = "Gmaj7 | A | F#m7 | Bm7 | Gmaj7 | F#m7 | Em7 | A7sus4 A7";

// Only the first seven bars of the A tune; the eighth is added separately at Bar(kAAt + 7) or
// Bar(kA2At + 7), so A and A' can end differently. The first bar adds up as 720 + 240 + 480 + 480
// = 1920 ticks, which each '|' bar check requires.
const char* const kTuneHead = "f#5:4. e5:8 d5:4 a4 | e5:2 c#5:4 a4 | d5:4. c#5:8 b4:4 f#4 | a4:2. f#4:8 "
                              "a4 |"
                              "b4:4. d5:8 g5:4 f#5:8 e5 | f#5:4. a5:8 d5:2 | e5:4 g5 b5 a5:8 g5 |";
const char* const kTuneEndA = "a5:2 g5:4 e5 |";
const char* const kTuneEndA2 = "a5:4 g5 e5 c#5 |";

// Eight bars for the strings in B; each '|' must land on a multiple of 1920 ticks from the line's
// start.
const char* const kTuneB = "b5:2. a5:8 f#5 | e5:2. c#5:8 e5 | a5:2 f#5:4 e5 | d5:2. f#5:8 a5 |"
                           "d6:2. b5:8 a5 | a5:2 c#6:4 a5 | g5:4. f#5:8 e5:4 d5 | e5:1 |";

// Held notes under the flute in A', mostly one whole note per bar.
const char* const kCounterA2 = "d5:1 | c#5:1 | b4:1 | a4:1 | b4:1 | a4:1 | b4:2 g4 | a4:2 g4 |";

// One bar of sixteenths per row; AddDrums repeats it for the number of bars asked.
const std::vector<DrumRow> kBrushes = {
    {kKick, "x.........x....."},
    {kSideStick, "........x......."},
    {kRide, "x...x..xx...x..x"},
};
// The last bar of B and A' ends in a tom fill; 'o' is a ghost stroke, 38 below the given velocity.
const std::vector<DrumRow> kBrushesTurn = {
    {kKick, "x.........x....."},       {kSideStick, "........x......."}, {kRide, "x...x..x........"},
    {kHighMidTom, "............x.o."}, {kLowTom, ".............x.x"},
};
// A single bell stroke on the first downbeat, laid over the first brush bar.
const std::vector<DrumRow> kBell = {{kRideBell, "x..............."}};

} // namespace

// Track 0 must be the conductor; every other track is pushed in order. Score mistakes are only
// collected in each track's fault and surface when EncodeMidi is given the song.
MidiSong ComposeEndingTheme() {
    MidiSong song;
    // Key of D major: two sharps, not minor.
    song.tracks.push_back(ConductorTrack("QRNBEND", kBpm, 2, false));

    // Arguments after the channel: program, volume, pan, reverb and chorus, all written at tick 0.
    MidiTrack flute = InstrumentTrack("Flute", kFlute, 73, 78, 58, 80, 10);
    AddMelody(flute, kFlute, Bar(kAAt), kTuneHead, 84);
    // kTuneHead ends exactly at bar 9, so the closing bar starts where it stops.
    AddMelody(flute, kFlute, Bar(kAAt + 7), kTuneEndA, 84);
    AddMelody(flute, kFlute, Bar(kA2At), kTuneHead, 88);
    AddMelody(flute, kFlute, Bar(kA2At + 7), kTuneEndA2, 88);
    song.tracks.push_back(flute);

    MidiTrack strings = InstrumentTrack("Strings", kStrings, 49, 75, 72, 90, 30);
    AddMelody(strings, kStrings, Bar(kBAt), kTuneB, 88);
    AddMelody(strings, kStrings, Bar(kA2At), kCounterA2, 70);
    song.tracks.push_back(strings);

    // Program 0 on a General MIDI channel is the acoustic grand piano.
    MidiTrack piano = InstrumentTrack("Piano", kPiano, 0, 98, 80, 70, 0);
    // Each letter is an eighth (a letter plus one hold), running up and back through the first
    // five chord tones above the floor. With gate 1.9 an eighth of 240 ticks sounds for lround(2 ×
    // 120 × 1.9) = 456 ticks.
    const char* const arpeggio = "a-b-c-d-e-d-c-b-";
    AddPattern(piano, kPiano, Bar(kIntroAt), ParseProgression(kIntroChords), arpeggio, 50, 72, 1.9);
    AddPattern(piano, kPiano, Bar(kAAt), ParseProgression(kAChords), arpeggio, 50, 68, 1.9);
    AddPattern(piano, kPiano, Bar(kBAt), ParseProgression(kBChords), arpeggio, 50, 66, 1.9);
    AddPattern(piano, kPiano, Bar(kA2At), ParseProgression(kAChords), arpeggio, 50, 70, 1.9);
    song.tracks.push_back(piano);

    MidiTrack pad = InstrumentTrack("Warm pad", kPad, 89, 49, 44, 90, 50);
    // '*' strikes the whole chord in close position from pitch 57 up: once a bar in the intro,
    // twice a bar from A on.
    AddPattern(pad, kPad, Bar(kIntroAt), ParseProgression(kIntroChords), "*---------------", 57, 62, 1.0);
    AddPattern(pad, kPad, Bar(kAAt), ParseProgression(kAChords), "*-------*-------", 57, 58, 1.0);
    AddPattern(pad, kPad, Bar(kBAt), ParseProgression(kBChords), "*-------*-------", 57, 64, 1.0);
    AddPattern(pad, kPad, Bar(kA2At), ParseProgression(kAChords), "*-------*-------", 57, 60, 1.0);
    song.tracks.push_back(pad);

    MidiTrack bass = InstrumentTrack("Bass", kBass, 35, 76, 64, 40, 0);
    // The intro holds the bass for a whole bar from floor 38. Later bars strike the bass at steps
    // 0 and 6 and the fifth at step 12; gate 0.95 turns a 720-tick note into 684 ticks.
    AddPattern(bass, kBass, Bar(kIntroAt), ParseProgression(kIntroChords), "R---------------", 38, 78, 1.0);
    AddPattern(bass, kBass, Bar(kAAt), ParseProgression(kAChords), "R-----R-----F---", 33, 80, 0.95);
    AddPattern(bass, kBass, Bar(kBAt), ParseProgression(kBChords), "R-----R-----F---", 33, 84, 0.95);
    AddPattern(bass, kBass, Bar(kA2At), ParseProgression(kAChords), "R-----R-----F---", 33, 82, 0.95);
    song.tracks.push_back(bass);

    MidiTrack drums = InstrumentTrack("Brushes", kDrums, 40, 84, 64, 60, 0);
    // Drums play only in B and A': one bell bar, seven brush bars from the same start, then the
    // fill on the section's eighth bar.
    AddDrums(drums, Bar(kBAt), 1, kBell, 60);
    AddDrums(drums, Bar(kBAt), 7, kBrushes, 58);
    AddDrums(drums, Bar(kBAt + 7), 1, kBrushesTurn, 60);
    AddDrums(drums, Bar(kA2At), 1, kBell, 62);
    AddDrums(drums, Bar(kA2At), 7, kBrushes, 60);
    AddDrums(drums, Bar(kA2At + 7), 1, kBrushesTurn, 58);
    song.tracks.push_back(drums);
    return song;
}
