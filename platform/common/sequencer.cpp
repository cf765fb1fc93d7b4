#include "platform/common/sequencer.h"
#include "platform/datafile.h"
#include "platform/messages.h"
#include "platform/midi.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <strings.h>

namespace plat {
namespace detail {
namespace {

constexpr size_t MaxMidiFileBytes = 16u << 20;

enum class Where { Start, Paused, End };

struct Sequencer {
    std::mutex lock;
    bool open = false;
    std::string alias;
    bool playing = false;
    Where where = Where::Start;
    bool notifyPending = false;
};

// Never destroyed: the mixer thread may still report an end while the program exits.
Sequencer& Seq() {
    static Sequencer* s = new Sequencer;
    return *s;
}

struct Token {
    std::string text;
    bool quoted;
};

// Splits a command into words; a word in double quotes may hold blanks. False for an unclosed
// quote.
bool Tokenize(const char* command, std::vector<Token>& out) {
    const char* p = command;
    for (;;) {
        while (*p == ' ' || *p == '\t')
            ++p;
        if (*p == '\0')
            return true;
        if (*p == '"') {
            const char* end = std::strchr(p + 1, '"');
            if (!end)
                return false;
            out.push_back(Token{std::string(p + 1, end), true});
            p = end + 1;
        } else {
            const char* end = p;
            while (*end && *end != ' ' && *end != '\t')
                ++end;
            out.push_back(Token{std::string(p, end), false});
            p = end;
        }
    }
}

bool Is(const Token& t, const char* word) {
    return !t.quoted && strcasecmp(t.text.c_str(), word) == 0;
}

void Answer(char* answer, size_t size, const char* text) {
    if (answer && size > 0) {
        std::strncpy(answer, text, size - 1);
        answer[size - 1] = '\0';
    }
}

bool ReadFile(const std::string& path, std::vector<uint8_t>& out) {
    return ReadWholeDataFile(path.c_str(), MaxMidiFileBytes, out);
}

int Open(const std::vector<Token>& t) {
    if (t.size() < 2)
        return MidiUnknownCommand;
    std::string path = t[1].text;
    std::string alias = path;
    for (size_t i = 2; i < t.size(); i += 2) {
        if (i + 1 >= t.size())
            return MidiUnknownCommand;
        if (Is(t[i], "type")) {
            if (!Is(t[i + 1], "sequencer"))
                return MidiCannotOpen;
        } else if (Is(t[i], "alias")) {
            alias = t[i + 1].text;
        } else {
            return MidiUnknownCommand;
        }
    }
    {
        std::lock_guard<std::mutex> g(Seq().lock);
        if (Seq().open)
            return MidiAliasInUse; // one piece at a time
    }
    std::vector<uint8_t> file;
    if (!ReadFile(path, file))
        return MidiCannotOpen;
    int64_t length = MidiFileLengthMs(file.data(), file.size());
    if (length < 0 || !MidiLoad(std::move(file), length))
        return MidiCannotOpen;
    std::lock_guard<std::mutex> g(Seq().lock);
    Sequencer& s = Seq();
    s.open = true;
    s.alias = alias;
    s.playing = false;
    s.where = Where::Start;
    s.notifyPending = false;
    return MidiOk;
}

// Ends a pending notification with code (under the lock).
void EndPending(Sequencer& s, uintptr_t code) {
    if (s.notifyPending) {
        s.notifyPending = false;
        PostMidiNotify(code);
    }
}

enum class Action { None, Start, Resume, Pause, Halt, Close };

int Command(const std::vector<Token>& t, char* answer, size_t answerSize) {
    if (t.size() < 2)
        return MidiUnknownCommand;
    const Token& verb = t[0];
    Action action = Action::None;
    {
        std::lock_guard<std::mutex> g(Seq().lock);
        Sequencer& s = Seq();
        if (!s.open || strcasecmp(s.alias.c_str(), t[1].text.c_str()) != 0)
            return MidiNoSuchDevice;
        if (Is(verb, "seek")) {
            if (t.size() != 4 || !Is(t[2], "to") || !(Is(t[3], "start") || Is(t[3], "end")))
                return MidiUnknownCommand;
            EndPending(s, MCI_NOTIFY_ABORTED);
            s.playing = false;
            s.where = Is(t[3], "start") ? Where::Start : Where::End;
            action = Action::Halt;
        } else if (Is(verb, "play")) {
            bool notify = t.size() == 3 && Is(t[2], "notify");
            if (t.size() > 2 && !notify)
                return MidiUnknownCommand;
            EndPending(s, MCI_NOTIFY_SUPERSEDED);
            if (s.where == Where::End) {
                // Nothing is left to play: the play is over at once.
                s.playing = false;
                if (notify)
                    PostMidiNotify(MCI_NOTIFY_SUCCESSFUL);
            } else {
                s.notifyPending = notify;
                if (!s.playing)
                    action = s.where == Where::Paused ? Action::Resume : Action::Start;
                s.playing = true;
            }
        } else if (Is(verb, "stop")) {
            if (t.size() != 2)
                return MidiUnknownCommand;
            EndPending(s, MCI_NOTIFY_ABORTED);
            if (s.playing) {
                s.playing = false;
                s.where = Where::Paused;
                action = Action::Pause;
            }
        } else if (Is(verb, "close")) {
            if (t.size() != 2)
                return MidiUnknownCommand;
            EndPending(s, MCI_NOTIFY_ABORTED);
            s.open = false;
            s.playing = false;
            action = Action::Close;
        } else if (Is(verb, "status")) {
            if (t.size() != 3 || !Is(t[2], "mode"))
                return MidiUnknownCommand;
            Answer(answer, answerSize, s.playing ? "playing" : "stopped");
        } else {
            return MidiUnknownCommand;
        }
    }
    switch (action) {
    case Action::Start:
        MidiStart();
        break;
    case Action::Resume:
        MidiResume();
        break;
    case Action::Pause:
        MidiPause();
        break;
    case Action::Halt:
        MidiHalt();
        break;
    case Action::Close:
        MidiHalt();
        MidiUnload();
        break;
    case Action::None:
        break;
    }
    return MidiOk;
}

// Standard MIDI file reading for the length.

uint32_t Be32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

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

// The tick of the track's end (its end-of-track event, or its last whole event when the track is
// cut short); collects its tempo changes.
uint64_t ScanTrack(const uint8_t* t, size_t n, std::vector<TempoChange>& tempos) {
    size_t i = 0;
    uint64_t tick = 0;
    uint8_t running = 0;
    while (i < n) {
        uint32_t delta;
        if (!ReadVarLen(t, n, i, delta) || i >= n)
            break;
        uint8_t b = t[i];
        if (b == 0xFF) {
            if (i + 1 >= n)
                break;
            uint8_t type = t[i + 1];
            i += 2;
            uint32_t len;
            if (!ReadVarLen(t, n, i, len) || len > n - i)
                break;
            tick += delta;
            if (type == 0x51 && len >= 3)
                tempos.push_back(
                    TempoChange{tick, uint32_t(t[i]) << 16 | uint32_t(t[i + 1]) << 8 | t[i + 2]});
            i += len;
            running = 0;
            if (type == 0x2F)
                return tick;
            continue;
        }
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
        uint8_t status = running;
        if (b & 0x80) {
            if (b >= 0xF0)
                break;
            status = b;
            ++i;
        } else if (running == 0) {
            break;
        }
        size_t dataBytes = (status & 0xE0) == 0xC0 ? 1 : 2; // program change and channel pressure
        if (n - i < dataBytes)
            break;
        i += dataBytes;
        tick += delta;
        running = status;
    }
    return tick;
}

} // namespace

int64_t MidiFileLengthMs(const uint8_t* d, size_t n) {
    if (!d || n < 14 || std::memcmp(d, "MThd", 4) != 0)
        return -1;
    uint32_t headerSize = Be32(d + 4);
    if (headerSize < 6 || headerSize > n - 8)
        return -1;
    uint16_t division = uint16_t(d[12] << 8 | d[13]);
    std::vector<TempoChange> tempos;
    uint64_t endTick = 0;
    size_t pos = 8 + size_t(headerSize);
    while (n - pos >= 8) {
        size_t size = Be32(d + pos + 4);
        size_t avail = std::min(size, n - pos - 8);
        if (std::memcmp(d + pos, "MTrk", 4) == 0)
            endTick = std::max(endTick, ScanTrack(d + pos + 8, avail, tempos));
        if (size > n - pos - 8)
            break;
        pos += 8 + size;
    }
    if (division & 0x8000) {
        int framesPerSecond = -int(int8_t(division >> 8));
        int ticksPerFrame = division & 0xFF;
        if (framesPerSecond <= 0 || ticksPerFrame == 0)
            return -1;
        double ticksPerSecond = (framesPerSecond == 29 ? 29.97 : framesPerSecond) * ticksPerFrame;
        return int64_t(double(endTick) * 1000.0 / ticksPerSecond);
    }
    if (division == 0)
        return -1;
    std::stable_sort(tempos.begin(), tempos.end(),
                     [](const TempoChange& a, const TempoChange& b) { return a.tick < b.tick; });
    double micros = 0;
    uint64_t lastTick = 0;
    uint32_t tempo = 500000; // 120 beats a minute until the first change
    for (const TempoChange& c : tempos) {
        if (c.tick >= endTick)
            break;
        micros += double(c.tick - lastTick) * tempo / division;
        lastTick = c.tick;
        tempo = c.microsPerQuarter;
    }
    micros += double(endTick - lastTick) * tempo / division;
    return int64_t(micros / 1000.0);
}

int RunMidiCommand(const char* command, char* answer, size_t answerSize) {
    Answer(answer, answerSize, "");
    std::vector<Token> tokens;
    if (!command || !Tokenize(command, tokens) || tokens.empty())
        return MidiUnknownCommand;
    if (Is(tokens[0], "open"))
        return Open(tokens);
    return Command(tokens, answer, answerSize);
}

void MidiPieceEnded() {
    std::lock_guard<std::mutex> g(Seq().lock);
    Sequencer& s = Seq();
    if (!s.open || !s.playing)
        return;
    s.playing = false;
    s.where = Where::End;
    EndPending(s, MCI_NOTIFY_SUCCESSFUL);
}

void ResetSequencer() {
    std::lock_guard<std::mutex> g(Seq().lock);
    Sequencer& s = Seq();
    s.open = false;
    s.alias.clear();
    s.playing = false;
    s.where = Where::Start;
    s.notifyPending = false;
}

} // namespace detail
} // namespace plat
