// The standard MIDI file writer and the notation the two compositions are
// written in.
#include "audio_internal.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

// Order of events sharing a tick after EncodeMidi's sort: note-offs, then set-up, then note-ons.
constexpr int kRankOff = 0;
constexpr int kRankSetUp = 1;
constexpr int kRankOn = 2;

// Each event can extend the track's end; PutNote's note-off at the note's end is what makes a
// track as long as its last sounding note.
void Put(MidiTrack& track, uint32_t tick, int rank, std::vector<uint8_t> bytes) {
    track.events.push_back({tick, rank, std::move(bytes)});
    track.endTick = std::max(track.endTick, tick);
}

// Meta events are all placed at tick 0 with the set-up rank.
void PutMeta(MidiTrack& track, uint8_t type, std::vector<uint8_t> data) {
    std::vector<uint8_t> bytes{0xFF, type, static_cast<uint8_t>(data.size())};
    bytes.insert(bytes.end(), data.begin(), data.end());
    Put(track, 0, kRankSetUp, std::move(bytes));
}

// Meta type 0x03 is the standard MIDI track name.
void PutText(MidiTrack& track, const char* name) {
    const std::string_view text(name);
    PutMeta(track, 0x03, std::vector<uint8_t>(text.begin(), text.end()));
}

// Only the first fault is kept, so a report names the earliest mistake in the score.
void Fault(std::string& fault, const std::string& what) {
    if (fault.empty()) {
        fault = what;
    }
}

// Small deterministic jitter so repeated notes do not all strike alike.
int Jitter(uint32_t& state) {
    // Xorshift step with shifts 13, 17 and 5; state % 7 lies in 0..6, so the result is -3..+3.
    // Callers seed the state from channel and start tick, so a score gives the same jitter on
    // every run.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<int>(state % 7) - 3;
}

// Velocity 0 in a note-on means note-off in MIDI, hence the floor of 1.
int ClampVelocity(int v) {
    return std::clamp(v, 1, 127);
}

// Strongest on the downbeat, then beat 3, the other beats, the off-beat
// eighths, the sixteenths.
int MetricAccent(uint32_t tick) {
    // Examples within a bar: tick 0 → +10, 960 → +6, 480 → +3, 240 → -2, 120 → -8.
    const uint32_t inBar = tick % kTicksPerBar;
    if (inBar == 0) {
        return 10;
    }
    if (inBar == kTicksPerBar / 2) {
        return 6;
    }
    if (inBar % kTicksPerQuarter == 0) {
        return 3;
    }
    if (inBar % (kTicksPerQuarter / 2) == 0) {
        return -2;
    }
    return -8;
}

// A rejected note records a fault and writes no events at all, so no unmatched note-on is left
// behind.
void PutNote(MidiTrack& track, int channel, uint32_t at, uint32_t length, int pitch, int velocity) {
    if (pitch < 0 || pitch > 127 || length == 0) {
        Fault(track.fault, "note out of range at tick " + std::to_string(at));
        return;
    }
    const auto ch = static_cast<uint8_t>(channel);
    Put(track, at, kRankOn,
        {static_cast<uint8_t>(0x90 | ch), static_cast<uint8_t>(pitch),
         static_cast<uint8_t>(ClampVelocity(velocity))});
    // The note-off is pushed last, which AddPattern relies on when it records the index of size()
    // - 1.
    Put(track, at + length, kRankOff, {static_cast<uint8_t>(0x80 | ch), static_cast<uint8_t>(pitch), 64});
}

// Big-endian, as MIDI chunk lengths are.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<uint8_t>(v >> shift));
    }
}

// Splits v into 7-bit groups, writes them most significant first, and sets bit 7 on every group
// but the last. Example: 480 = 3 × 128 + 96 gives 0x83 0x60. Five groups are enough for 32 bits.
void PutVarLen(std::vector<uint8_t>& out, uint32_t v) {
    uint8_t groups[5];
    int n = 0;
    do {
        groups[n++] = static_cast<uint8_t>(v & 0x7F);
        v >>= 7;
    } while (v != 0);
    while (n > 1) {
        out.push_back(static_cast<uint8_t>(groups[--n] | 0x80));
    }
    out.push_back(groups[0]);
}

// Indexed by letter - 'a', so the caller must check IsNoteLetter first; C is pitch class 0.
int PitchClass(char letter) {
    static constexpr int kClasses[7] = {9, 11, 0, 2, 4, 5, 7}; // a b c d e f g
    return kClasses[std::tolower(static_cast<unsigned char>(letter)) - 'a'];
}

bool IsNoteLetter(char c) {
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower >= 'a' && lower <= 'g';
}

// Root letter and accidental at text[pos]; advances pos. -1 when there is no
// note name.
int ParsePitchClass(std::string_view text, size_t& pos) {
    if (pos >= text.size() || !IsNoteLetter(text[pos])) {
        return -1;
    }
    int pc = PitchClass(text[pos++]);
    if (pos < text.size() && text[pos] == '#') {
        pc += 1;
        ++pos;
    } else if (pos < text.size() && text[pos] == 'b') { // no chord suffix starts with b
        pc += 11;
        ++pos;
    }
    return pc % 12;
}

// Intervals are semitones above the root; ParseChord turns them into a pitch-class mask.
struct Quality {
    const char* suffix;
    std::vector<int> intervals;
};

// Longest suffixes first so that "m7b5" is not read as "m".
const std::vector<Quality>& Qualities() {
    // ParseChord compares the whole suffix for equality, so a name must match one entry exactly;
    // the empty suffix is the major triad.
    static const std::vector<Quality> kQualities = {
        {"m7b5", {0, 3, 6, 10}}, {"7sus4", {0, 5, 7, 10}}, {"maj7", {0, 4, 7, 11}}, {"sus4", {0, 5, 7}},
        {"sus2", {0, 2, 7}},     {"add9", {0, 2, 4, 7}},   {"dim", {0, 3, 6}},      {"m7", {0, 3, 7, 10}},
        {"7", {0, 4, 7, 10}},    {"m", {0, 3, 7}},         {"", {0, 4, 7}},
    };
    return kQualities;
}

// Example "A/C#": root 9, empty suffix → major {0, 4, 7} → pitch classes 9, 1, 4; bass 1, already
// in the mask. Returns false on a missing root, an unknown suffix, or text after the bass note;
// the chord may then be half filled, and callers drop it.
bool ParseChord(std::string_view name, Chord& chord) {
    size_t pos = 0;
    const int root = ParsePitchClass(name, pos);
    if (root < 0) {
        return false;
    }
    // The slash is searched for only after the root, so a root like "Bb" can't be taken for a
    // bass.
    const size_t slash = name.find('/', pos);
    const std::string_view suffix =
        name.substr(pos, slash == std::string_view::npos ? std::string_view::npos : slash - pos);
    const Quality* quality = nullptr;
    for (const Quality& q : Qualities()) {
        if (suffix == q.suffix) {
            quality = &q;
            break;
        }
    }
    if (quality == nullptr) {
        return false;
    }
    chord.root = root;
    chord.mask = 0;
    for (int interval : quality->intervals) {
        // Example Em7: root 4 with 0, 3, 7, 10 sets bits 4, 7, 11 and 2.
        chord.mask |= 1 << ((root + interval) % 12);
    }
    chord.bass = root;
    if (slash != std::string_view::npos) {
        size_t bassPos = slash + 1;
        chord.bass = ParsePitchClass(name, bassPos);
        if (chord.bass < 0 || bassPos != name.size()) {
            return false;
        }
        // A slash bass is also made a chord tone, so '*' and the arpeggio letters include it.
        chord.mask |= 1 << chord.bass;
    }
    return true;
}

// The last chord starting at or before tick; a linear scan that needs the chords in ascending
// order, as ParseProgression makes them.
const Chord& ChordAt(const Progression& chords, uint32_t tick) {
    size_t i = 0;
    while (i + 1 < chords.chords.size() && chords.chords[i + 1].at <= tick) {
        ++i;
    }
    return chords.chords[i];
}

// The lowest pitch at or above floor with the given pitch class.
int AtOrAbove(int floor, int pc) {
    // The double modulo keeps negative differences in range. Floor 50 (pc 2), pc 9: (9 - 50) % 12
    // = -5, +12 = 7, so 57.
    return floor + ((pc - floor) % 12 + 12) % 12;
}

// The n-th pitch at or above floor that belongs to the chord.
int ChordTone(const Chord& chord, int floor, int n) {
    // Counts upward from floor and ends because each mask from ParseChord holds at least the root.
    // Dadd9 from 50: 50, 52, 54, 57, then 62 for n = 4.
    for (int pitch = floor;; ++pitch) {
        if (chord.mask & (1 << (pitch % 12))) {
            if (n-- == 0) {
                return pitch;
            }
        }
    }
}

// An empty result marks an unknown step, which AddPattern reports. 'F' takes the root's fifth
// above the bass: D/F# from floor 33 puts F# at 42 and A at 45. 'P' ignores any slash bass.
std::vector<int> StepPitches(char step, const Chord& chord, int floor) {
    const int bass = AtOrAbove(floor, chord.bass);
    switch (step) {
    case 'R':
        return {bass};
    case 'O':
        return {bass + 12};
    case 'F':
        return {AtOrAbove(bass + 1, (chord.root + 7) % 12)};
    case 'P': {
        const int root = AtOrAbove(floor, chord.root);
        return {root, root + 7, root + 12};
    }
    case '*': {
        std::vector<int> notes;
        const int count = std::popcount(static_cast<unsigned>(chord.mask));
        for (int n = 0; n < count; ++n) {
            notes.push_back(ChordTone(chord, floor, n));
        }
        return notes;
    }
    default:
        if (step >= 'a' && step <= 'h') {
            return {ChordTone(chord, floor, step - 'a')};
        }
        return {};
    }
}

} // namespace

// Header: "MThd", length 6, format 1, a 16-bit track count, and 480 ticks per quarter. Every fault
// is checked before any track is written, so a faulty song yields an empty vector.
std::vector<uint8_t> EncodeMidi(const std::string& name, const MidiSong& song) {
    std::vector<uint8_t> file{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1};
    file.push_back(static_cast<uint8_t>(song.tracks.size() >> 8));
    file.push_back(static_cast<uint8_t>(song.tracks.size()));
    file.push_back(static_cast<uint8_t>(kTicksPerQuarter >> 8));
    file.push_back(static_cast<uint8_t>(kTicksPerQuarter));
    // Every track ends together, exactly on the last bar line, so the piece loops
    // without a gap.
    uint32_t songEnd = 0;
    for (const MidiTrack& track : song.tracks) {
        if (!track.fault.empty()) {
            std::fprintf(stderr, "audio: %s: %s\n", name.c_str(), track.fault.c_str());
            return {};
        }
        songEnd = std::max(songEnd, track.endTick);
    }
    // The longest track decides the end; the ending theme must reach 49920 = 26 × 1920.
    if (songEnd % kTicksPerBar != 0) {
        std::fprintf(stderr, "audio: %s: the piece does not end on a bar line (tick %u)\n", name.c_str(),
                     songEnd);
        return {};
    }
    for (const MidiTrack& track : song.tracks) {
        // A stable sort on a copy keeps insertion order among events with the same tick and rank.
        std::vector<MidiEvent> events = track.events;
        std::stable_sort(events.begin(), events.end(), [](const MidiEvent& a, const MidiEvent& b) {
            return a.tick != b.tick ? a.tick < b.tick : a.rank < b.rank;
        });
        std::vector<uint8_t> body;
        uint32_t now = 0;
        for (const MidiEvent& e : events) {
            // Delta times can't go negative, because the events are sorted by tick.
            PutVarLen(body, e.tick - now);
            body.insert(body.end(), e.bytes.begin(), e.bytes.end());
            now = e.tick;
        }
        // Each track is padded to the song's end before its end-of-track event, so all tracks last
        // equally long and the loop has no gap.
        PutVarLen(body, songEnd - now);
        body.insert(body.end(), {0xFF, 0x2F, 0x00});
        file.insert(file.end(), {'M', 'T', 'r', 'k'});
        PutU32(file, static_cast<uint32_t>(body.size()));
        file.insert(file.end(), body.begin(), body.end());
    }
    return file;
}

// Time signature 4/4 (denominator as a power of two, 24 clocks a click, 8 thirty-seconds a
// quarter). The sharps go through int8 so flats become two's complement. Tempo at 80 BPM:
// 60,000,000 / 80 = 750000 µs, written in three bytes as 0x0B 0x71 0xB0.
MidiTrack ConductorTrack(const char* name, int bpm, int sharps, bool minor) {
    MidiTrack track;
    PutText(track, name);
    PutMeta(track, 0x58, {4, 2, 24, 8});
    PutMeta(track, 0x59,
            {static_cast<uint8_t>(static_cast<int8_t>(sharps)), static_cast<uint8_t>(minor ? 1 : 0)});
    const uint32_t microsPerQuarter = 60000000u / static_cast<uint32_t>(bpm);
    PutMeta(track, 0x51,
            {static_cast<uint8_t>(microsPerQuarter >> 16), static_cast<uint8_t>(microsPerQuarter >> 8),
             static_cast<uint8_t>(microsPerQuarter)});
    return track;
}

// Everything is at tick 0 with the set-up rank, so it follows any note-off at tick 0 and precedes
// the first note-on.
MidiTrack InstrumentTrack(const char* name, int channel, int program, int volume, int pan, int reverb,
                          int chorus) {
    MidiTrack track;
    PutText(track, name);
    const auto status = static_cast<uint8_t>(0xB0 | channel);
    auto controller = [&](int number, int value) {
        Put(track, 0, kRankSetUp, {status, static_cast<uint8_t>(number), static_cast<uint8_t>(value)});
    };
    controller(121, 0); // reset controllers: no bend or modulation left over from
                        // the previous pass
    Put(track, 0, kRankSetUp, {static_cast<uint8_t>(0xC0 | channel), static_cast<uint8_t>(program)});
    // Standard controller numbers: 7 volume, 10 pan, 11 expression held at full, 91 reverb, 93
    // chorus.
    controller(7, volume);
    controller(10, pan);
    controller(11, 127);
    controller(91, reverb);
    controller(93, chorus);
    return track;
}

// Splits at '|' into bars and each bar at spaces into names. Chord i of n starts at barStart + i ×
// 1920 / n, e.g. "A7sus4 A7" as bar 8 gives 13440 and 14400. An empty bar, including one after a
// trailing '|', has no names and is a fault; parsing stops there with the chords read so far.
Progression ParseProgression(const char* text) {
    Progression result;
    std::string_view rest(text);
    uint32_t barStart = 0;
    while (true) {
        const size_t bar = rest.find('|');
        const std::string_view barText = rest.substr(0, bar);
        std::vector<std::string_view> names;
        size_t pos = 0;
        while (pos < barText.size()) {
            while (pos < barText.size() && barText[pos] == ' ') {
                ++pos;
            }
            // find gives npos when no space follows, and min clamps it to the bar's end.
            const size_t end = std::min(barText.find(' ', pos), barText.size());
            if (end > pos) {
                names.push_back(barText.substr(pos, end - pos));
            }
            pos = end;
        }
        if (names.size() != 1 && names.size() != 2 && names.size() != 4) {
            Fault(result.fault, "a bar needs 1, 2 or 4 chords: \"" + std::string(barText) + "\"");
            return result;
        }
        for (size_t i = 0; i < names.size(); ++i) {
            Chord chord{};
            if (!ParseChord(names[i], chord)) {
                Fault(result.fault, "unknown chord \"" + std::string(names[i]) + "\"");
                return result;
            }
            chord.at =
                barStart + static_cast<uint32_t>(i) * kTicksPerBar / static_cast<uint32_t>(names.size());
            result.chords.push_back(chord);
        }
        barStart += kTicksPerBar;
        if (bar == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(bar + 1);
    }
    result.length = barStart;
    return result;
}

// Bar checks count from at, not from absolute bar lines. The seed mixes channel and start tick, so
// the two flute entries get different jitter.
uint32_t AddMelody(MidiTrack& track, int channel, uint32_t at, const char* line, int velocity,
                   int transpose) {
    const std::string_view text(line);
    uint32_t now = at;
    uint32_t duration = kTicksPerQuarter;
    uint32_t state = 0x9E3779B9u ^ static_cast<uint32_t>(channel + 1) * 7919u ^ at;
    // A tied note keeps sounding into the next token; these hold it until it is
    // finally struck.
    int heldPitch = -1;
    uint32_t heldStart = 0;
    int heldVelocity = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        const char c = text[pos];
        if (c == ' ') {
            ++pos;
            continue;
        }
        if (c == '|') {
            if ((now - at) % kTicksPerBar != 0) {
                Fault(track.fault, "bar check fails at \"" + std::string(text.substr(0, pos)) + "\"");
                return now;
            }
            ++pos;
            continue;
        }
        int pitch = -1;
        if (c == 'r') {
            ++pos;
        } else {
            const int pc = ParsePitchClass(text, pos);
            if (pc < 0 || pos >= text.size() || !std::isdigit(static_cast<unsigned char>(text[pos]))) {
                Fault(track.fault, "bad note in \"" + std::string(text.substr(0, pos + 1)) + "\"");
                return now;
            }
            const int octave = text[pos++] - '0';
            // Only one octave digit is read: a4 = 5 × 12 + 9 = 69 and c#5 = 6 × 12 + 1 = 73.
            pitch = (octave + 1) * 12 + pc + transpose;
        }
        if (pos < text.size() && text[pos] == ':') {
            ++pos;
            int value = 0;
            while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
                value = value * 10 + (text[pos++] - '0');
            }
            if (value != 1 && value != 2 && value != 4 && value != 8 && value != 16) {
                Fault(track.fault, "bad duration in \"" + std::string(text.substr(0, pos)) + "\"");
                return now;
            }
            // 1920 / value, a dot adding half: "4." gives 480 + 240 = 720 and "2." gives 1440.
            // Without ':' the previous duration carries on, rests included.
            duration = kTicksPerBar / static_cast<uint32_t>(value);
            if (pos < text.size() && text[pos] == '.') {
                duration += duration / 2;
                ++pos;
            }
        }
        bool tie = false;
        if (pos < text.size() && text[pos] == '~') {
            tie = true;
            ++pos;
        }
        // A rest after '~' has pitch -1 and so also counts as joining different notes.
        if (heldPitch >= 0 && heldPitch != pitch) {
            Fault(track.fault, "a tie joins different notes at tick " + std::to_string(now));
            return now;
        }
        if (pitch >= 0) {
            if (heldPitch < 0) {
                heldPitch = pitch;
                heldStart = now;
                // Velocity and accent come from the first note of a tie chain; the tied
                // continuation strikes nothing.
                heldVelocity = velocity + MetricAccent(now) + Jitter(state);
            }
            if (!tie) {
                // Legato, with a breath before the next note.
                const uint32_t end = now + duration;
                // The breath is the smaller of 30 ticks and an eighth of the length: a quarter
                // sounds 480 - 30 = 450 ticks, a sixteenth 120 - 15 = 105.
                const uint32_t gap = std::min<uint32_t>(kTicksPerStep / 4, (end - heldStart) / 8);
                PutNote(track, channel, heldStart, end - heldStart - gap, heldPitch, heldVelocity);
                heldPitch = -1;
            }
        }
        // Rests and tied parts advance time as well.
        now += duration;
    }
    if (heldPitch >= 0) {
        Fault(track.fault, "a tie at the end of a line");
    }
    track.endTick = std::max(track.endTick, now);
    return now;
}

// A faulty progression passes its message on to the track. Steps run for the progression's length,
// not the pattern's: a 2-bar progression is 3840 / 120 = 32 steps, the pattern repeating modulo
// its size.
uint32_t AddPattern(MidiTrack& track, int channel, uint32_t at, const Progression& chords,
                    const char* pattern, int floor, int velocity, double gate) {
    if (!chords.fault.empty()) {
        Fault(track.fault, chords.fault);
        return at;
    }
    const size_t steps = std::strlen(pattern);
    if (steps == 0 || steps % 16 != 0) {
        Fault(track.fault, std::string("a pattern must fill whole bars: \"") + pattern + "\"");
        return at;
    }
    constexpr size_t kNone = SIZE_MAX;
    std::array<size_t, 128> noteOff; // index of each pitch's last note-off in track.events
    noteOff.fill(kNone);
    uint32_t state = 0x2545F491u ^ static_cast<uint32_t>(channel + 1) * 104729u ^ at;
    const uint32_t total = chords.length / kTicksPerStep;
    for (uint32_t i = 0; i < total; ++i) {
        const char step = pattern[i % steps];
        if (step == '.' || step == '-') {
            continue;
        }
        uint32_t length = 1;
        // The hold count may wrap into the pattern's next repeat but stops at the passage's end.
        while (i + length < total && pattern[(i + length) % steps] == '-') {
            ++length;
        }
        const uint32_t tick = i * kTicksPerStep;
        const Chord& chord = ChordAt(chords, tick);
        // The chord is taken at the note's first step; a held note keeps its pitches across a
        // chord change.
        const std::vector<int> pitches = StepPitches(step, chord, floor);
        if (pitches.empty()) {
            Fault(track.fault, std::string("unknown step '") + step + "' in \"" + pattern + "\"");
            return at;
        }
        // A note may ring over into the next (a sustain pedal) but never past the end of the passage.
        const auto sounding =
            std::min(static_cast<uint32_t>(std::lround(length * kTicksPerStep * gate)), chords.length - tick);
        const int v = velocity + MetricAccent(tick) + Jitter(state);
        for (int pitch : pitches) {
            // A pedalled note struck again is cut where it is struck again: a note-off would otherwise
            // silence the new note.
            if (pitch >= 0 && pitch < 128 && noteOff[pitch] != kNone &&
                track.events[noteOff[pitch]].tick > at + tick) {
                track.events[noteOff[pitch]].tick = at + tick;
            }
            // At least one tick, so a small gate never gives the zero length that PutNote rejects.
            PutNote(track, channel, at + tick, std::max<uint32_t>(sounding, 1), pitch, v);
            if (pitch >= 0 && pitch < 128) {
                noteOff[pitch] = track.events.size() - 1;
            }
        }
    }
    const uint32_t end = at + chords.length;
    track.endTick = std::max(track.endTick, end);
    return end;
}

// All hits go to channel 9 and last half a step (60 ticks). 'X' is velocity + 22 and 'o' velocity
// - 38, e.g. 60 → 22 before jitter. One jitter state, seeded from at, runs through all rows. A bad
// row stops the call, but the rows before it keep their notes.
uint32_t AddDrums(MidiTrack& track, uint32_t at, int bars, const std::vector<DrumRow>& rows, int velocity) {
    uint32_t state = 0x68E31DA4u ^ at;
    for (const DrumRow& row : rows) {
        const size_t steps = std::strlen(row.steps);
        if (steps == 0 || steps % 16 != 0) {
            Fault(track.fault, std::string("a drum row must fill whole bars: \"") + row.steps + "\"");
            return at;
        }
        for (uint32_t i = 0; i < static_cast<uint32_t>(bars) * 16; ++i) {
            const char step = row.steps[i % steps];
            int v = 0;
            switch (step) {
            case '.':
                continue;
            case 'x':
                v = velocity;
                break;
            case 'X':
                v = velocity + 22;
                break;
            case 'o':
                v = velocity - 38;
                break;
            default:
                Fault(track.fault, std::string("unknown drum step '") + step + "'");
                return at;
            }
            PutNote(track, 9, at + i * kTicksPerStep, kTicksPerStep / 2, row.note, v + Jitter(state));
        }
    }
    // The end comes from the bar count, not the last hit, so a passage ending in rests still fills
    // its bars.
    const uint32_t end = at + static_cast<uint32_t>(bars) * kTicksPerBar;
    track.endTick = std::max(track.endTick, end);
    return end;
}
