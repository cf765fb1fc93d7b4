// The stage theme, "QRNB1": E minor, 150 BPM, 52 bars (83.2 s), looping.
//   intro (4 bars): bass, guitar and drums wind up on Em Em C D;
//   A (16 bars): the saw lead states the theme over i-VI-VII and i-VI-iv-V;
//   B (16 bars): the brass doubles a broader tune in the relative major's
//   colours, an arpeggio runs; A' (16 bars): the theme again under a brass
//   counter-line, its last bar a dominant fill whose bass and toms fall onto
//   the intro's first beat, so the end of the file leads straight back to its
//   start.
#include "audio_internal.h"

namespace {

constexpr int kBpm = 150;

enum Channel { kLead = 0, kBrass = 1, kGuitar = 2, kPad = 3, kBass = 4, kArp = 5, kDrums = 9 };

// General MIDI percussion.
enum Drum {
    kKick = 36,
    kSnare = 38,
    kClap = 39,
    kFloorTom = 41,
    kClosedHat = 42,
    kLowTom = 45,
    kOpenHat = 46,
    kMidTom = 47,
    kHighMidTom = 48,
    kCrash = 49,
    kHighTom = 50,
    kRide = 51,
};

constexpr uint32_t Bar(int n) {
    return static_cast<uint32_t>(n) * kTicksPerBar;
}

constexpr int kIntroAt = 0;
constexpr int kAAt = 4;
constexpr int kBAt = 20;
constexpr int kA2At = 36;

const char* const kIntroChords = "Em | Em | C | D";
const char* const kAChords = "Em | C | D | Em | Em | C | Am | B | Em | C | D | Bm | C | D | B | Em";
const char* const kBChords = "C | D | Bm | Em | Am | D | G | B | C | D | Bm | Em | Am | C | B | B";
const char* const kA2Chords = "Em | C | D | Em | Em | C | Am | B | Em | C | D | Bm | C | D | C | B";

// The theme's first fourteen bars, shared by A and A'.
const char* const kThemeHead = "e5:4 b4:8 e5 g5:4 f#5:8 e5 | g5:4. f#5:8 e5:4 d5:8 e5 | f#5:4. e5:8 d5:4 "
                               "a4 |"
                               "b4:2 r:8 b4 d5 e5 | g5:4 f#5:8 e5 b5:4 a5:8 g5 | a5:4. g5:8 e5:4 c5:8 e5 |"
                               "a5:4 g5:8 f#5 e5:4 c5 | f#5:4 d#5 b4:2 | e5:4 b4:8 e5 g5:4 f#5:8 g5 |"
                               "a5:4. g5:8 e5:4 g5:8 c6 | b5:4. a5:8 f#5:4 d5 | f#5:2 d5:8 b4 d5 f#5 |"
                               "e5:4. g5:8 c6:4 b5:8 a5 | a5:4. f#5:8 d5:4 e5:8 f#5 |";
const char* const kThemeEndA = "d#5:4. f#5:8 b5:4 a5 | g5:4 f#5:8 e5 e5:2 |";
const char* const kThemeEndA2 = "e5:4. g5:8 c6:4 e6 | d#6:4. b5:8 f#5:4 d#5 |";

const char* const kTuneB = "g5:2 e5:4 g5 | a5:2 f#5:4 a5 | b5:2. a5:8 f#5 | g5:2 e5 |"
                           "c6:2 b5:4 a5 | a5:4. g5:8 f#5:2 | g5:4 d5 g5 b5 | a5:2 f#5:4 d#5 |"
                           "e6:2 d6:4 c6 | d6:2 c6:4 a5 | b5:2. d6:8 b5 | g5:2 b5 |"
                           "c6:4. b5:8 a5:4 e5 | g5:4. f#5:8 e5:4 g5 | f#5:2 d#5 | f#5:1 |";

const char* const kCounterA2 = "b4:1 | c5:1 | a4:1 | b4:1 | g4:2 b4 | c5:2 e5 | c5:2 a4 | b4:2 d#5 |"
                               "e5:1 | e5:1 | d5:1 | d5:2 f#5 | e5:1 | f#5:1 | g5:1 | f#5:2 d#5 |";

// The bass's last bar walks down the dominant onto the low E that opens the
// piece.
const char* const kBassTurnaround = "b1:8 b1 b2 b1 a2 f#2 d#2 b1 |";

const std::vector<DrumRow> kIntroOpen = {
    {kCrash, "X..............................."},
    {kKick, "X.......x.......X.......x......."},
    {kClosedHat, "..x...x...x...x...x...x...x...x."},
};
const std::vector<DrumRow> kIntroBuild = {
    {kKick, "X.....x.X.x....."},
    {kSnare, "....X.......X..."},
    {kClosedHat, "x.x.x.x.x.x.x.x."},
};
const std::vector<DrumRow> kIntroRoll = {
    {kKick, "X.....x.X......."},
    {kSnare, "....X...o.x.xxXX"},
    {kClosedHat, "x.x.x.x........."},
};

const std::vector<DrumRow> kCrashIn = {{kCrash, "X..............."}};

const std::vector<DrumRow> kGrooveA = {
    {kKick, "X.....x.X.x....."},
    {kSnare, "....X.......X..o"},
    {kClosedHat, "x.xox.x.x.xox.x."},
};
const std::vector<DrumRow> kFillA = {
    {kKick, "X.....x.X......."},   {kSnare, "....X...X.o....."},    {kHighTom, "..........X.x..."},
    {kMidTom, "............x.x."}, {kFloorTom, "..............xX"},
};

const std::vector<DrumRow> kGrooveB = {
    {kKick, "X...x...X...x..."},      {kSnare, "....X.......X..."},   {kClap, "....x.......x..."},
    {kClosedHat, "x...x...x...x..."}, {kOpenHat, "..x...x...x...x."},
};
// Two bars: the groove, then a snare roll swelling into A'.
const std::vector<DrumRow> kFillB = {
    {kKick, "X...x...X...x...X.......X......."},    {kSnare, "....X.......X...o.o.x.x.xxxxXXXX"},
    {kClap, "....x.......x..................."},    {kClosedHat, "x...x...x...x..................."},
    {kOpenHat, "..x...x...x...x................."},
};

const std::vector<DrumRow> kGrooveA2 = {
    {kKick, "X.....x.X.x...x."},
    {kSnare, "....X.......X..o"},
    {kRide, "x.x.x.x.x.x.x.x."},
};
// The loop's last bar: toms tumbling down onto the intro's crash.
const std::vector<DrumRow> kFillLoop = {
    {kKick, "X.......X......."},       {kSnare, "X..xX.x........."},  {kHighTom, "........XX......"},
    {kHighMidTom, "..........XX...."}, {kLowTom, "............XX.."}, {kFloorTom, "..............XX"},
};

// An eight-bar phrase of a groove: crash on its first beat, the fill in its
// last bar.
uint32_t Phrase(MidiTrack& drums, uint32_t at, const std::vector<DrumRow>& groove,
                const std::vector<DrumRow>& fill) {
    AddDrums(drums, at, 1, kCrashIn, 96);
    AddDrums(drums, at, 7, groove, 92);
    return AddDrums(drums, at + Bar(7), 1, fill, 96);
}

} // namespace

MidiSong ComposeStageTheme() {
    MidiSong song;
    song.tracks.push_back(ConductorTrack("QRNB1", kBpm, 1, true));

    MidiTrack lead = InstrumentTrack("Lead", kLead, 81, 35, 64, 50, 12);
    AddMelody(lead, kLead, Bar(kAAt), kThemeHead, 98);
    AddMelody(lead, kLead, Bar(kAAt + 14), kThemeEndA, 98);
    AddMelody(lead, kLead, Bar(kBAt), kTuneB, 100);
    AddMelody(lead, kLead, Bar(kA2At), kThemeHead, 100);
    AddMelody(lead, kLead, Bar(kA2At + 14), kThemeEndA2, 104);
    song.tracks.push_back(lead);

    MidiTrack brass = InstrumentTrack("Brass", kBrass, 61, 59, 46, 60, 20);
    AddMelody(brass, kBrass, Bar(kBAt), kTuneB, 92, -12);
    AddMelody(brass, kBrass, Bar(kA2At), kCounterA2, 84);
    song.tracks.push_back(brass);

    MidiTrack guitar = InstrumentTrack("Guitar", kGuitar, 29, 50, 86, 30, 0);
    AddPattern(guitar, kGuitar, Bar(kIntroAt + 2), ParseProgression("C | D"), "P.P.P.P.P.P.PPPP", 40, 88,
               0.8);
    AddPattern(guitar, kGuitar, Bar(kAAt), ParseProgression(kAChords), "P.P.P.P.P.P.P.P.", 40, 86, 0.8);
    AddPattern(guitar, kGuitar, Bar(kBAt), ParseProgression(kBChords), "P-------P-------", 40, 80, 0.95);
    AddPattern(guitar, kGuitar, Bar(kA2At), ParseProgression(kA2Chords), "P--P--P-P--P--P-", 40, 88, 0.8);
    song.tracks.push_back(guitar);

    MidiTrack pad = InstrumentTrack("Strings", kPad, 50, 23, 38, 80, 40);
    AddPattern(pad, kPad, Bar(kIntroAt), ParseProgression(kIntroChords), "*---------------", 55, 70, 1.0);
    AddPattern(pad, kPad, Bar(kAAt), ParseProgression(kAChords), "*---------------", 55, 72, 1.0);
    AddPattern(pad, kPad, Bar(kBAt), ParseProgression(kBChords), "*---------------", 59, 78, 1.0);
    AddPattern(pad, kPad, Bar(kA2At), ParseProgression(kA2Chords), "*---------------", 55, 76, 1.0);
    song.tracks.push_back(pad);

    MidiTrack bass = InstrumentTrack("Bass", kBass, 38, 56, 64, 20, 0);
    AddPattern(bass, kBass, Bar(kIntroAt), ParseProgression(kIntroChords), "R-R-R-R-R-R-R-R-", 28, 96, 0.7);
    AddPattern(bass, kBass, Bar(kAAt), ParseProgression(kAChords), "R-R-O-R-R-O-R-O-", 28, 98, 0.8);
    AddPattern(bass, kBass, Bar(kBAt), ParseProgression(kBChords), "R--R--R-O-R-F-O-", 28, 98, 0.85);
    AddPattern(bass, kBass, Bar(kA2At),
               ParseProgression("Em | C | D | Em | Em | C | Am | B | Em | C | D | Bm | C | D | C"),
               "R-R-O-R-R-O-R-O-", 28, 100, 0.8);
    AddMelody(bass, kBass, Bar(kA2At + 15), kBassTurnaround, 104);
    song.tracks.push_back(bass);

    MidiTrack arp = InstrumentTrack("Arpeggio", kArp, 80, 31, 96, 70, 30);
    AddPattern(arp, kArp, Bar(kBAt), ParseProgression(kBChords), "abcdbcdecdefedcb", 64, 70, 0.6);
    AddPattern(arp, kArp, Bar(kA2At + 8), ParseProgression("Em | C | D | Bm | C | D | C | B"),
               "abcdbcdecdefedcb", 64, 64, 0.6);
    song.tracks.push_back(arp);

    MidiTrack drums = InstrumentTrack("Drums", kDrums, 16, 60, 64, 40, 0);
    AddDrums(drums, Bar(kIntroAt), 2, kIntroOpen, 90);
    AddDrums(drums, Bar(kIntroAt + 2), 1, kIntroBuild, 90);
    AddDrums(drums, Bar(kIntroAt + 3), 1, kIntroRoll, 92);
    Phrase(drums, Bar(kAAt), kGrooveA, kGrooveA);
    Phrase(drums, Bar(kAAt + 8), kGrooveA, kFillA);
    Phrase(drums, Bar(kBAt), kGrooveB, kGrooveB);
    AddDrums(drums, Bar(kBAt + 8), 1, kCrashIn, 96);
    AddDrums(drums, Bar(kBAt + 8), 6, kGrooveB, 94);
    AddDrums(drums, Bar(kBAt + 14), 2, kFillB, 96);
    Phrase(drums, Bar(kA2At), kGrooveA2, kFillA);
    Phrase(drums, Bar(kA2At + 8), kGrooveA2, kFillLoop);
    song.tracks.push_back(drums);
    return song;
}
