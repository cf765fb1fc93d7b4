// The sequencer's device state, the reading of a piece and its length. The backend only makes
// the sound; every rule about notifications lives here.
#include "platform/common/sequencer.h"
#include "platform/datafile.h"
#include "platform/messages.h"
#include "platform/midi.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <sys/stat.h>

namespace plat {
namespace detail {
namespace {

// The byte limit handed to ReadWholeDataFile for a piece: 16 << 20 bytes.
constexpr size_t MaxMidiFileBytes = 16u << 20;

// Where a stopped piece stands: Start after open or seek, Paused after a stop during play, End
// after the backend reports its end; SeqPlay starts, resumes or finishes at once by this.
enum class Where { Start, Paused, End };

struct Sequencer {
    std::mutex lock;
    bool open = false;
    bool playing = false;
    Where where = Where::Start;
    // Whether the current play owes the caller one MM_MCINOTIFY; EndPending posts it and clears
    // this, so each request yields one code.
    bool notifyPending = false;
    uint32_t play = 0; // the current play's number
};

// Never destroyed: the mixer thread may still report an end while the program exits.
Sequencer& Seq() {
    static Sequencer* s = new Sequencer;
    return *s;
}

bool ReadFile(const std::string& path, std::vector<uint8_t>& out) {
    return ReadWholeDataFile(path.c_str(), MaxMidiFileBytes, out);
}

// Ends a pending notification with code (under the lock).
void EndPending(Sequencer& s, uintptr_t code) {
    if (s.notifyPending) {
        s.notifyPending = false;
        PostMidiNotify(code);
    }
}

// Standard MIDI file reading for the length.

uint32_t Be32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// A variable-length number gives 7 bits a byte, with the high bit set on every byte but the last,
// e.g. 0x81 0x00 gives 128. It fails when the track ends first or a fourth byte still has its high
// bit; i is then past the bytes read.
bool ReadVarLen(const uint8_t* t, size_t n, size_t& i, uint32_t& value) {
    value = 0;
    for (int k = 0; k < 4; ++k) {
        if (i >= n)
            return false;
        uint8_t b = t[i++];
        value = (value << 7) | (b & 0x7F);
        if (!(b & 0x80))
            return true;
    }
    return false;
}

struct TempoChange {
    uint64_t tick;
    uint32_t microsPerQuarter;
};

struct TrackScan {
    bool whole = false; // the track reaches its end-of-track event
    uint64_t endTick = 0;
    uint64_t channelEvents = 0;
};

// Reads a track up to its end-of-track event and collects its tempo changes; each channel event
// goes to onEvent(status, its data bytes). A track that runs out or holds an event that cannot be
// read is not whole.
template <class OnEvent>
TrackScan ScanTrack(const uint8_t* t, size_t n, std::vector<TempoChange>& tempos, OnEvent&& onEvent) {
    TrackScan scan;
    size_t i = 0;
    uint64_t tick = 0;
    uint8_t running = 0;
    while (i < n) {
        uint32_t delta;
        // A delta with no event after it ends the scan with the track not whole.
        if (!ReadVarLen(t, n, i, delta) || i >= n)
            break;
        uint8_t b = t[i];
        // A meta event: FF, its type, a length and that many bytes. The tick moves on before a
        // tempo change is kept, so the change carries its own time.
        if (b == 0xFF) {
            if (i + 1 >= n)
                break;
            uint8_t type = t[i + 1];
            i += 2;
            uint32_t len;
            if (!ReadVarLen(t, n, i, len) || len > n - i)
                break;
            tick += delta;
            // A tempo event holds microseconds per quarter note in three bytes, high byte first; a
            // shorter one is skipped.
            if (type == 0x51 && len >= 3)
                tempos.push_back(
                    TempoChange{tick, uint32_t(t[i]) << 16 | uint32_t(t[i + 1]) << 8 | t[i + 2]});
            i += len;
            // Meta and system exclusive events cancel running status, so a data byte straight
            // after one breaks the scan.
            running = 0;
            if (type == 0x2F) {
                scan.whole = true;
                break;
            }
            continue;
        }
        // System exclusive (F0) and its F7 form: a length and that many bytes, skipped.
        if (b == 0xF0 || b == 0xF7) {
            ++i;
            uint32_t len;
            if (!ReadVarLen(t, n, i, len) || len > n - i)
                break;
            i += len;
            tick += delta;
            running = 0;
            continue;
        }
        // Running status: a byte without the high bit reuses the last channel status and is read
        // as data.
        uint8_t status = running;
        if (b & 0x80) {
            // F1 to FE (FF, F0 and F7 were handled above) carry no length to skip by, so the track
            // ends as not whole.
            if (b >= 0xF0)
                break;
            status = b;
            ++i;
        } else if (running == 0) {
            break;
        }
        // C0 to DF take one data byte, e.g. C3 (program change on channel 4); every other channel
        // status, e.g. B0, takes two.
        size_t dataBytes = (status & 0xE0) == 0xC0 ? 1 : 2; // program change and channel pressure
        if (n - i < dataBytes)
            break;
        onEvent(status, t + i);
        i += dataBytes;
        tick += delta;
        running = status;
        ++scan.channelEvents;
    }
    // endTick is where the scan stopped even when the track is not whole; callers refuse such
    // tracks.
    scan.endTick = tick;
    return scan;
}

// Milliseconds as a whole number, saturated at the longest piece (also for a result too large
// for a double to tell).
int64_t WholeMs(double ms) {
    // The negated test sends NaN and every value at or above the cap to MaxMidiLengthMs, e.g. 2^41
    // ms gives 2^40.
    if (!(ms < double(MaxMidiLengthMs)))
        return MaxMidiLengthMs;
    return int64_t(ms);
}

} // namespace

int64_t MidiFileLengthMs(const uint8_t* d, size_t n) {
    // 14 bytes hold the MThd tag, the header size and the header fields through the division.
    if (!d || n < 14 || std::memcmp(d, "MThd", 4) != 0)
        return -1;
    uint32_t headerSize = Be32(d + 4);
    // The header must fit in the file; n is at least 14 here, so n - 8 cannot wrap.
    if (headerSize < 6 || headerSize > n - 8)
        return -1;
    // The division is at bytes 12-13; the header's track count is not used, tracks are counted as
    // found.
    uint16_t division = uint16_t(d[12] << 8 | d[13]);
    std::vector<TempoChange> tempos;
    uint64_t endTick = 0;
    uint64_t channelEvents = 0;
    int tracks = 0;
    size_t pos = 8 + size_t(headerSize);
    // Chunks follow the header back to back; fewer than 8 trailing bytes are ignored, and chunks
    // other than MTrk are skipped by their size.
    while (n - pos >= 8) {
        size_t size = Be32(d + pos + 4);
        if (size > n - pos - 8)
            return -1; // a chunk cut short: the file was cut
        if (std::memcmp(d + pos, "MTrk", 4) == 0) {
            // Tempo changes of every track gather in one list, so a change in any track times all
            // of them.
            TrackScan scan = ScanTrack(d + pos + 8, size, tempos, [](uint8_t, const uint8_t*) {});
            if (!scan.whole)
                return -1;
            ++tracks;
            endTick = std::max(endTick, scan.endTick);
            channelEvents += scan.channelEvents;
        }
        pos += 8 + size;
    }
    if (tracks == 0 || channelEvents == 0)
        return -1;
    int64_t ms;
    // Frame-based division: the high byte is minus the frames per second, the low byte the ticks
    // per frame; 29 is taken as 29.97. E.g. 0xE728 gives 25 × 40 = 1000 ticks a second, one tick a
    // millisecond.
    if (division & 0x8000) {
        int framesPerSecond = -int(int8_t(division >> 8));
        int ticksPerFrame = division & 0xFF;
        if (framesPerSecond <= 0 || ticksPerFrame == 0)
            return -1;
        double ticksPerSecond = (framesPerSecond == 29 ? 29.97 : framesPerSecond) * ticksPerFrame;
        ms = WholeMs(double(endTick) * 1000.0 / ticksPerSecond);
    } else {
        if (division == 0)
            return -1;
        // The stable sort keeps file order among changes at one tick, so the last one listed holds
        // from that tick.
        std::stable_sort(tempos.begin(), tempos.end(),
                         [](const TempoChange& a, const TempoChange& b) { return a.tick < b.tick; });
        double micros = 0;
        uint64_t lastTick = 0;
        uint32_t tempo = 500000; // 120 beats a minute until the first change
        // Time adds up piecewise, ticks × microseconds per quarter / ticks per quarter: 960 ticks
        // at division 480 and tempo 500000 give 1,000,000 µs, 1000 ms. Changes at or after endTick
        // add nothing.
        for (const TempoChange& c : tempos) {
            if (c.tick >= endTick)
                break;
            micros += double(c.tick - lastTick) * tempo / division;
            lastTick = c.tick;
            tempo = c.microsPerQuarter;
        }
        micros += double(endTick - lastTick) * tempo / division;
        ms = WholeMs(micros / 1000.0);
    }
    return ms > 0 ? ms : -1; // a piece over as soon as it starts has nothing to play
}

std::vector<MidiProgram> MidiProgramsUsed(const uint8_t* d, size_t n) {
    std::vector<MidiProgram> used;
    if (MidiFileLengthMs(d, n) < 0)
        return used; // also proves every chunk and track below whole
    // Bank select bytes per channel, controller 0 (MSB) and 32 (LSB), zero until set; they are not
    // cleared between tracks.
    uint8_t msb[16] = {}, lsb[16] = {};
    std::vector<TempoChange> tempos;
    for (size_t pos = 8 + size_t(Be32(d + 4)); n - pos >= 8; pos += 8 + size_t(Be32(d + pos + 4))) {
        if (std::memcmp(d + pos, "MTrk", 4) != 0)
            continue;
        ScanTrack(d + pos + 8, Be32(d + pos + 4), tempos, [&](uint8_t status, const uint8_t* data) {
            const int channel = status & 0x0F;
            if ((status & 0xF0) == 0xB0 && data[0] == 0)
                msb[channel] = data[1];
            else if ((status & 0xF0) == 0xB0 && data[0] == 32)
                lsb[channel] = data[1];
            else if ((status & 0xF0) == 0xC0) {
                // The bank bytes are part of an entry, so one program under two banks gives two
                // entries.
                const MidiProgram p{channel == MidiDrumChannel, msb[channel], lsb[channel], data[0]};
                if (std::find(used.begin(), used.end(), p) == used.end())
                    used.push_back(p);
            }
        });
    }
    return used;
}

// E.g. 90000 ms at 44100 frames a second: 90000 × 44100 / 1000 = 3,969,000 frames. At both caps
// 2^40 × 2^20 = 2^60 fits in int64_t; a negative rate counts as 0 and gives 0 frames.
int64_t MidiLengthFrames(int64_t lengthMs, int rate) {
    if (lengthMs < 0)
        return -1;
    lengthMs = std::min(lengthMs, MaxMidiLengthMs);
    rate = std::clamp(rate, 0, MaxMidiRate);
    return lengthMs * rate / 1000; // at most 2^60
}

namespace {

// The backend's report that the playing piece stopped, by reaching its end or by failing.
void PieceStopped(uintptr_t how, uint32_t play) {
    std::lock_guard<std::mutex> g(Seq().lock);
    Sequencer& s = Seq();
    // Stop, seek and close raise s.play, so a report naming an earlier play is dropped here.
    if (!s.open || !s.playing || play != s.play)
        return;
    s.playing = false;
    s.where = Where::End;
    EndPending(s, how);
}

} // namespace

void MidiPieceEnded(uint32_t play) {
    PieceStopped(MCI_NOTIFY_SUCCESSFUL, play);
}

void MidiPieceFailed(uint32_t play) {
    PieceStopped(MCI_NOTIFY_FAILURE, play);
}

// play keeps counting and playing is false, so a late report of a play from before the reset is
// dropped.
void ResetSequencer() {
    std::lock_guard<std::mutex> g(Seq().lock);
    Sequencer& s = Seq();
    s.open = false;
    s.playing = false;
    s.where = Where::Start;
    s.notifyPending = false;
}

std::string MidiPath(const char* dir, const char* file) {
    return std::string(dir ? dir : "") + (file ? file : "");
}

// The lock is let go while the file is read and MidiLoad runs, as the backend may report from
// inside its calls; the state changes only once MidiLoad succeeds.
int SeqOpen(const char* dir, const char* file) {
    {
        std::lock_guard<std::mutex> g(Seq().lock);
        if (Seq().open)
            return MidiAlreadyOpen;
    }
    std::string path = MidiPath(dir, file);
    std::vector<uint8_t> bytes;
    if (!ReadFile(path, bytes)) {
        struct stat st;
        // stat tells a path that is missing or cannot be reached, named by errno's text, from one
        // that exists but ReadFile refused.
        MidiRefused(path.c_str(), stat(path.c_str(), &st) != 0 ? std::strerror(errno) : "cannot be read");
        return MidiCannotOpen;
    }
    // The length is checked before MidiLoad, so the backend only sees bytes that read as a
    // playable piece.
    int64_t length = MidiFileLengthMs(bytes.data(), bytes.size());
    if (length < 0) {
        MidiRefused(path.c_str(), "not a standard MIDI file that can be played");
        return MidiCannotOpen;
    }
    if (!MidiLoad(std::move(bytes), length))
        return MidiCannotOpen; // the backend has said why
    std::lock_guard<std::mutex> g(Seq().lock);
    Sequencer& s = Seq();
    s.open = true;
    s.playing = false;
    s.where = Where::Start;
    s.notifyPending = false;
    return MidiOk;
}

int SeqSeekToStart() {
    {
        std::lock_guard<std::mutex> g(Seq().lock);
        Sequencer& s = Seq();
        if (!s.open)
            return MidiNotOpen;
        EndPending(s, MCI_NOTIFY_ABORTED);
        s.playing = false;
        s.where = Where::Start;
        // Raising play makes a report of the halted play stale; MidiHalt runs only after the lock
        // is let go.
        ++s.play;
    }
    MidiHalt();
    return MidiOk;
}

int SeqPlay(bool notify) {
    enum class Action { None, Start, Resume } action = Action::None;
    uint32_t play = 0;
    {
        std::lock_guard<std::mutex> g(Seq().lock);
        Sequencer& s = Seq();
        if (!s.open)
            return MidiNotOpen;
        // A new play ends the previous request's pending notification as superseded, even when the
        // piece keeps playing.
        EndPending(s, MCI_NOTIFY_SUPERSEDED);
        if (s.where == Where::End) {
            // Nothing is left to play: the play is over at once.
            s.playing = false;
            if (notify)
                PostMidiNotify(MCI_NOTIFY_SUCCESSFUL);
        } else {
            // When already playing, only the notification request changes: the backend is not
            // called and the play number stays, so the running play's end still counts.
            s.notifyPending = notify;
            if (!s.playing) {
                action = s.where == Where::Paused ? Action::Resume : Action::Start;
                // The new number goes to the backend so that its later report matches s.play.
                play = ++s.play;
            }
            s.playing = true;
        }
    }
    if (action == Action::Start)
        MidiStart(play);
    else if (action == Action::Resume)
        MidiResume(play);
    return MidiOk;
}

int SeqStop() {
    bool pause = false;
    {
        std::lock_guard<std::mutex> g(Seq().lock);
        Sequencer& s = Seq();
        if (!s.open)
            return MidiNotOpen;
        EndPending(s, MCI_NOTIFY_ABORTED);
        // A stop while not playing leaves where as it is, so a piece at End still finishes at once
        // when played.
        if (s.playing) {
            s.playing = false;
            s.where = Where::Paused;
            ++s.play;
            pause = true;
        }
    }
    if (pause)
        MidiPause();
    return MidiOk;
}

int SeqClose() {
    {
        std::lock_guard<std::mutex> g(Seq().lock);
        Sequencer& s = Seq();
        if (!s.open)
            return MidiNotOpen;
        // where is left as it is here; SeqOpen sets it again. Halting and unloading run after the
        // lock is let go.
        EndPending(s, MCI_NOTIFY_ABORTED);
        s.open = false;
        s.playing = false;
        ++s.play;
    }
    MidiHalt();
    MidiUnload();
    return MidiOk;
}

int SeqStatus(bool& playing) {
    std::lock_guard<std::mutex> g(Seq().lock);
    // Close and ResetSequencer clear playing with open, so it reads false whenever the device is
    // not open.
    playing = Seq().playing;
    return Seq().open ? MidiOk : MidiNotOpen;
}

} // namespace detail
} // namespace plat
