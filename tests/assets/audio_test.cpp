// The generated sounds and music, read back with readers of their own: the samples are PCM WAV files
// the sound loader accepts, and the two pieces are standard MIDI files that loop cleanly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Reads the whole file under the data directory; a missing file yields an empty vector, which the
// callers' size checks then report.
std::vector<uint8_t> ReadData(const std::string& name) {
    std::ifstream in(std::string(SKARDEN_DATA_DIR) + name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Little-endian: bytes 0x44 0xAC give 0xAC44, that is 44100. The bytes promote to int before
// shifting, so the high byte is not lost.
uint32_t Le16(const std::vector<uint8_t>& d, size_t at) {
    return d[at] | d[at + 1] << 8;
}
uint32_t Le32(const std::vector<uint8_t>& d, size_t at) {
    return Le16(d, at) | Le16(d, at + 2) << 16;
}
// Big-endian, as MIDI stores numbers: bytes 0x01 0xE0 give 480.
uint32_t Be16(const std::vector<uint8_t>& d, size_t at) {
    return d[at] << 8 | d[at + 1];
}
uint32_t Be32(const std::vector<uint8_t>& d, size_t at) {
    return Be16(d, at) << 16 | Be16(d, at + 2);
}
// The caller must make sure that four bytes remain at `at`.
std::string Tag(const std::vector<uint8_t>& d, size_t at) {
    return std::string(d.begin() + at, d.begin() + at + 4);
}

// ---- WAV ----

struct SampleCase {
    const char* name;
    const char* file;
    // The accepted range of the sample's playing time, in milliseconds.
    double minMs;
    double maxMs;
};

// Lets gtest name a failing case by its file path.
void PrintTo(const SampleCase& c, std::ostream* os) {
    *os << c.file;
}

class GeneratedSample : public testing::TestWithParam<SampleCase> {};

TEST_P(GeneratedSample, IsWellFormedAudiblePcmOfTheIntendedLength) {
    const SampleCase c = GetParam();
    const std::vector<uint8_t> d = ReadData(c.file);
    ASSERT_GE(d.size(), 12u) << c.file << " is missing or empty";
    ASSERT_EQ(Tag(d, 0), "RIFF");
    ASSERT_EQ(Tag(d, 8), "WAVE");
    // The RIFF size counts everything after its own 8-byte header.
    ASSERT_EQ(Le32(d, 4), d.size() - 8) << "RIFF size";

    // Walk the sub-chunks, each padded to an even length, exactly to the end of the file.
    size_t fmtAt = 0, fmtSize = 0, dataAt = 0, dataSize = 0;
    // Sub-chunks begin after the RIFF tag, its size and the WAVE tag.
    size_t at = 12;
    while (at < d.size()) {
        ASSERT_LE(at + 8, d.size()) << "chunk header past the end";
        const std::string tag = Tag(d, at);
        const size_t size = Le32(d, at + 4);
        ASSERT_LE(at + 8 + size, d.size()) << tag << " chunk past the end";
        if (tag == "fmt ") {
            fmtAt = at + 8;
            fmtSize = size;
        } else if (tag == "data") {
            dataAt = at + 8;
            dataSize = size;
        }
        // An odd-sized chunk is followed by one pad byte: a size of 7 advances 8 + 7 + 1 = 16
        // bytes.
        at += 8 + size + (size & 1);
    }
    // Landing exactly on the end means there are no stray bytes, and the last chunk's pad byte is
    // present.
    ASSERT_EQ(at, d.size());
    // A chunk body can never start at offset 0, so 0 means not found.
    ASSERT_NE(fmtAt, 0u) << "no fmt chunk";
    ASSERT_NE(dataAt, 0u) << "no data chunk";

    // Sixteen bytes is plain PCM with no extension fields.
    ASSERT_EQ(fmtSize, 16u);
    const uint32_t tag = Le16(d, fmtAt), channels = Le16(d, fmtAt + 2), rate = Le32(d, fmtAt + 4);
    const uint32_t bytesPerSecond = Le32(d, fmtAt + 8), blockAlign = Le16(d, fmtAt + 12);
    const uint32_t bits = Le16(d, fmtAt + 14);
    EXPECT_EQ(tag, 1u) << "PCM";
    EXPECT_TRUE(channels == 1 || channels == 2);
    EXPECT_TRUE(rate == 22050 || rate == 44100);
    EXPECT_EQ(bits, 16u);
    // Each frame is one 16-bit value per channel.
    ASSERT_EQ(blockAlign, channels * 2);
    EXPECT_EQ(bytesPerSecond, rate * blockAlign);
    ASSERT_EQ(dataSize % blockAlign, 0u);

    // Frames divided by rate: 44100 Hz mono with 7056 data bytes is 3528 frames, or 80 ms, inside
    // Shot's 60 to 120.
    const double ms = 1000.0 * (dataSize / blockAlign) / rate;
    EXPECT_GE(ms, c.minMs);
    EXPECT_LE(ms, c.maxMs);

    std::vector<int> samples;
    // Stereo values are interleaved; every value counts, whatever its channel. The int16_t cast
    // makes each value signed.
    for (size_t i = 0; i < dataSize; i += 2) {
        samples.push_back(static_cast<int16_t>(Le16(d, dataAt + i)));
    }
    int peak = 0;
    for (int s : samples) {
        peak = std::max(peak, std::abs(s));
    }
    EXPECT_GE(peak, 8000) << "too quiet to hear";
    // Reaching full scale counts as clipped.
    EXPECT_LT(peak, 32767) << "clipped";
    // Replaying a sample cuts it off and starts it again: both ends rest near zero so neither clicks.
    EXPECT_LT(std::abs(samples.front()), 512);
    EXPECT_LT(std::abs(samples.back()), 512);
}

// The third argument names each case after its name field, such as
// Sounds/GeneratedSample.IsWellFormedAudiblePcmOfTheIntendedLength/Shot.
INSTANTIATE_TEST_SUITE_P(Sounds, GeneratedSample,
                         testing::Values(SampleCase{"Shot", "SOUND/SHOT.WAV", 60, 120},
                                         SampleCase{"Explosion", "SOUND/BOM.WAV", 600, 1200}),
                         [](const testing::TestParamInfo<SampleCase>& p) { return p.param.name; });

// ---- MIDI ----

struct ChannelEvent {
    // Absolute tick from the start of the event's track; data2 is 0 for messages with one data
    // byte.
    uint32_t tick;
    uint8_t status;
    uint8_t data1;
    uint8_t data2;
};

struct Piece {
    // Ticks per quarter note, from the header; trackEnds holds each track's end-of-track tick in
    // file order.
    uint32_t division = 0;
    std::vector<uint32_t> trackEnds;
    std::map<uint32_t, uint32_t> tempos; // tick -> microseconds per quarter
    uint32_t barTicks = 0;               // from the first time signature
    std::vector<ChannelEvent> events;    // every channel message of every track
};

// Reads a standard MIDI file strictly: every chunk length must match its events, and every track must
// close with an end-of-track as its last event. Fails the test at the first fault.
void ReadPiece(const std::vector<uint8_t>& d, Piece& piece) {
    // Fourteen bytes is the whole MThd chunk: the tag, a length of 6, and the three 16-bit fields.
    ASSERT_GE(d.size(), 14u) << "missing or truncated";
    ASSERT_EQ(Tag(d, 0), "MThd");
    ASSERT_EQ(Be32(d, 4), 6u);
    const uint32_t format = Be16(d, 8), tracks = Be16(d, 10);
    piece.division = Be16(d, 12);
    ASSERT_TRUE(format == 0 || format == 1);
    // Format 0 allows just one track.
    ASSERT_TRUE(format == 1 || tracks == 1);
    ASSERT_GE(tracks, 1u);
    // A set top bit would mean SMPTE timing, which is rejected here.
    ASSERT_TRUE(piece.division > 0 && piece.division < 0x8000) << "ticks per quarter";

    size_t at = 14;
    for (uint32_t t = 0; t < tracks; ++t) {
        SCOPED_TRACE("track " + std::to_string(t));
        ASSERT_LE(at + 8, d.size());
        ASSERT_EQ(Tag(d, at), "MTrk");
        // The end is exclusive; every read below stays short of it.
        const size_t end = at + 8 + Be32(d, at + 4);
        ASSERT_LE(end, d.size()) << "track length past the end of the file";
        size_t p = at + 8;
        uint32_t tick = 0;
        // A value of 0 means that no status byte has been seen in this track yet.
        uint8_t running = 0;
        bool ended = false;
        // Reads at most four 7-bit groups, most significant first, while the high bit continues
        // the number: 0x81 0x40 gives 1 << 7 | 0x40 = 192. Because an ASSERT cannot return a value
        // from this lambda, it adds a failure and returns false so that the caller's ASSERT stops
        // the read.
        auto varLen = [&](uint32_t& v) {
            v = 0;
            for (int i = 0; i < 4 && p < end; ++i) {
                v = v << 7 | (d[p] & 0x7F);
                if (!(d[p++] & 0x80)) {
                    return true;
                }
            }
            ADD_FAILURE() << "bad variable-length number at byte " << p;
            return false;
        };
        while (p < end) {
            // This is checked at the top of each event, so any event after the end-of-track fails.
            ASSERT_FALSE(ended) << "events after the end-of-track";
            uint32_t delta = 0;
            ASSERT_TRUE(varLen(delta));
            tick += delta;
            ASSERT_LT(p, end);
            const uint8_t first = d[p];
            // A meta event is FF, a type byte, a variable-length size, then the data.
            if (first == 0xFF) {
                // This leaves room for the type and at least one length byte.
                ASSERT_LT(p + 2, end);
                const uint8_t type = d[p + 1];
                p += 2;
                uint32_t length = 0;
                ASSERT_TRUE(varLen(length));
                ASSERT_LE(p + length, end);
                if (type == 0x2F) {
                    ASSERT_EQ(length, 0u);
                    ended = true;
                } else if (type == 0x51) {
                    ASSERT_EQ(length, 3u);
                    // Three big-endian bytes of microseconds per quarter note; a second tempo at
                    // the same tick replaces the first.
                    piece.tempos[tick] = d[p] << 16 | d[p + 1] << 8 | d[p + 2];
                } else if (type == 0x58 && piece.barTicks == 0) {
                    ASSERT_EQ(length, 4u);
                    piece.barTicks = d[p] * piece.division * 4 >> d[p + 1];
                }
                p += length;
            } else if (first == 0xF0 || first == 0xF7) {
                ++p;
                uint32_t length = 0;
                ASSERT_TRUE(varLen(length));
                p += length;
            } else {
                // A status byte replaces the running status; a data byte first reuses the previous
                // status.
                if (first & 0x80) {
                    running = first;
                    ++p;
                }
                ASSERT_NE(running, 0) << "data byte without a status";
                const int kind = running & 0xF0;
                // Program change and channel pressure carry one data byte, and all other channel
                // messages carry two.
                const int bytes = (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
                ASSERT_LE(p + bytes, end);
                piece.events.push_back({tick, running, d[p], bytes == 2 ? d[p + 1] : uint8_t{0}});
                p += bytes;
            }
        }
        // The events must fill the declared track length exactly.
        ASSERT_EQ(p, end) << "events overrun the track length";
        ASSERT_TRUE(ended) << "no end-of-track";
        piece.trackEnds.push_back(tick);
        at = end;
    }
    // No bytes may follow the last track.
    ASSERT_EQ(at, d.size()) << "bytes after the last track";
    // The stable sort merges the tracks by tick and keeps file order among equal ticks, so a
    // note-off written before a note-on at the same tick is still counted first.
    std::stable_sort(piece.events.begin(), piece.events.end(),
                     [](const ChannelEvent& a, const ChannelEvent& b) { return a.tick < b.tick; });
}

// Sums each span between tempo changes as ticks * tempo / 1e6 / division. At division 480 with no
// tempo events, tick 1920 is 2.0 s. With 400000 set at tick 960, it is 1.0 + 0.8 = 1.8 s. A tempo
// change at or after the tick has no effect.
double Seconds(const Piece& piece, uint32_t tick) {
    double seconds = 0.0;
    uint32_t from = 0;
    uint32_t tempo = 500000; // the standard's default until a tempo event says otherwise
    for (const auto& [at, micros] : piece.tempos) {
        if (at >= tick) {
            break;
        }
        seconds += double(at - from) * tempo / 1e6 / piece.division;
        from = at;
        tempo = micros;
    }
    return seconds + double(tick - from) * tempo / 1e6 / piece.division;
}

// A note-on with velocity 0 counts as a note-off, as the standard allows.
bool IsNoteOn(const ChannelEvent& e) {
    return (e.status & 0xF0) == 0x90 && e.data2 > 0;
}
bool IsNoteOff(const ChannelEvent& e) {
    return (e.status & 0xF0) == 0x80 || ((e.status & 0xF0) == 0x90 && e.data2 == 0);
}

struct PieceCase {
    const char* name;
    const char* file;
    // The shortest accepted playing time, in seconds.
    double minSeconds;
};

void PrintTo(const PieceCase& c, std::ostream* os) {
    *os << c.file;
}

class GeneratedPiece : public testing::TestWithParam<PieceCase> {};

TEST_P(GeneratedPiece, IsAWellFormedPieceThatLoopsOnABarLine) {
    const PieceCase c = GetParam();
    Piece piece;
    ReadPiece(ReadData(c.file), piece);
    if (HasFatalFailure()) {
        return;
    }
    // At least one track exists whenever ReadPiece returned without a fatal failure.
    const uint32_t end = *std::max_element(piece.trackEnds.begin(), piece.trackEnds.end());
    EXPECT_GE(Seconds(piece, end), c.minSeconds);

    // The file starts over when it ends, so the end must fall on a bar line: a time signature is
    // given and every track ends there together.
    ASSERT_GT(piece.barTicks, 0u) << "no time signature";
    // With 1920 ticks to a bar, an end at 115200 is exactly 60 bars.
    EXPECT_EQ(end % piece.barTicks, 0u) << "the piece ends inside a bar";
    for (uint32_t trackEnd : piece.trackEnds) {
        EXPECT_EQ(trackEnd, end);
    }

    // Every channel that plays chooses its instrument and volume before its first note, so a restart
    // sounds like the first pass; every note ends; the last bar still sounds (no trailing silence).
    int program[16], volume[16], sounding[16][128] = {};
    // The program and volume arrays hold the tick of each channel's first program change and first
    // volume controller (controller 7), and -1 until one is seen; sounding counts the open notes
    // per channel and key.
    std::fill(std::begin(program), std::end(program), -1);
    std::fill(std::begin(volume), std::end(volume), -1);
    bool played[16] = {};
    bool lastBarSounds = false;
    for (const ChannelEvent& e : piece.events) {
        const int ch = e.status & 0x0F;
        if ((e.status & 0xF0) == 0xC0 && program[ch] < 0) {
            program[ch] = e.tick;
        } else if ((e.status & 0xF0) == 0xB0 && e.data1 == 7 && volume[ch] < 0) {
            volume[ch] = e.tick;
        } else if (IsNoteOn(e)) {
            // Only a channel's first note is checked; an earlier event at the same tick passes.
            if (!played[ch]) {
                EXPECT_GE(program[ch], 0) << "channel " << ch + 1 << " plays before its program change";
                EXPECT_GE(volume[ch], 0) << "channel " << ch + 1 << " plays before its volume";
                played[ch] = true;
            }
            ++sounding[ch][e.data1];
            // The last bar starts barTicks before the end: with an end of 115200 and bars of 1920,
            // any note from tick 113280 on counts.
            lastBarSounds = lastBarSounds || e.tick >= end - piece.barTicks;
        } else if (IsNoteOff(e)) {
            // Repeated note-ons of one key stack up, and each needs its own note-off.
            EXPECT_GT(sounding[ch][e.data1], 0) << "note-off without a note at tick " << e.tick;
            --sounding[ch][e.data1];
        }
        EXPECT_LE(e.tick, end);
    }
    // Any count left over is a note that is still sounding when the piece restarts.
    for (int ch = 0; ch < 16; ++ch) {
        for (int note = 0; note < 128; ++note) {
            EXPECT_EQ(sounding[ch][note], 0) << "channel " << ch + 1 << " note " << note << " never ends";
        }
    }
    EXPECT_TRUE(lastBarSounds) << "the last bar is silent";
    // At least four channels must play notes.
    EXPECT_GE(std::count(std::begin(played), std::end(played), true), 4) << "melody, bass, harmony, drums";
}

INSTANTIATE_TEST_SUITE_P(Music, GeneratedPiece,
                         testing::Values(PieceCase{"StageTheme", "MIDI/QRNB1.MID", 60.0},
                                         PieceCase{"EndingTheme", "MIDI/QRNBEND.MID", 45.0}),
                         [](const testing::TestParamInfo<PieceCase>& p) { return p.param.name; });

// Channel index 9 is MIDI channel 10, the General MIDI percussion channel.
TEST(GeneratedPiece, StageThemeHasDrumsOnTheGeneralMidiPercussionChannel) {
    Piece piece;
    ReadPiece(ReadData("MIDI/QRNB1.MID"), piece);
    if (HasFatalFailure()) {
        return;
    }
    const auto drums = std::count_if(piece.events.begin(), piece.events.end(), [](const ChannelEvent& e) {
        return IsNoteOn(e) && (e.status & 0x0F) == 9;
    });
    EXPECT_GT(drums, 100);
}

} // namespace
