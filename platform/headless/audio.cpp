// The headless sound device and sequencer backend: nothing sounds, everything is recorded.
#include "platform/audio.h"
#include "platform/common/queue.h"
#include "platform/common/sample_format.h"
#include "platform/common/sequencer.h"
#include "platform/headless_audio.h"
#include "platform/messages.h"
#include "platform/midi.h"

#include <cstring>

namespace {

// All recorded audio state in one static. failAfter below 0 means no creation limit.
struct AudioState {
    bool noDevice = false;
    bool deviceOpen = false;
    int deviceCloses = 0;
    int failAfter = -1;
    int createdCount = 0;
    std::vector<headless::SoundBufferRecord> buffers;
    std::vector<int> plays;
    std::vector<std::string> midiCommands;
    bool midiLoaded = false;
    int64_t midiLengthMs = 0;
    bool midiSounding = false;
    int midiStarts = 0;
    int midiPrepares = 0;
    uint32_t midiPlay = 0; // the number of the play that sounds
    std::vector<std::string> midiPieces;
};

AudioState& A() {
    static AudioState a;
    return a;
}

// Handles are 1-based positions in buffers. The result is nullptr for a handle out of range, never
// created, or already released.
headless::SoundBufferRecord* Live(int buffer) {
    auto& buffers = A().buffers;
    if (buffer < 1 || size_t(buffer) > buffers.size())
        return nullptr;
    headless::SoundBufferRecord& r = buffers[size_t(buffer) - 1];
    return r.created && !r.released ? &r : nullptr;
}

} // namespace

namespace headless {

// Also resets the shared sequencer, so its state cannot outlive the records.
void ResetAudio() {
    A() = AudioState{};
    plat::detail::ResetSequencer();
}
void SetNoAudioDevice(bool none) {
    A().noDevice = none;
}
bool SoundDeviceOpen() {
    return A().deviceOpen;
}
int SoundDeviceCloses() {
    return A().deviceCloses;
}
// Restarts the count, so the limit counts from this call. FailSoundBuffersAfter(2) lets the next
// two creations succeed and refuses the third and every later one; -1 lifts the limit.
void FailSoundBuffersAfter(int count) {
    A().failAfter = count;
    A().createdCount = 0;
}
const std::vector<SoundBufferRecord>& SoundBuffers() {
    return A().buffers;
}
const std::vector<int>& SoundPlays() {
    return A().plays;
}
void ClearSoundPlays() {
    A().plays.clear();
}
int LiveSoundBuffers() {
    int n = 0;
    for (const auto& r : A().buffers)
        n += r.created && !r.released;
    return n;
}

const std::vector<std::string>& MidiCommands() {
    return A().midiCommands;
}
void ClearMidiCommands() {
    A().midiCommands.clear();
}
bool MidiLoaded() {
    return A().midiLoaded;
}
int64_t MidiLoadedLengthMs() {
    return A().midiLengthMs;
}
bool MidiSounding() {
    return A().midiSounding;
}
int MidiStarts() {
    return A().midiStarts;
}
int MidiPrepares() {
    return A().midiPrepares;
}
const std::vector<std::string>& MidiPreparedPieces() {
    return A().midiPieces;
}
// Acts only while a piece sounds, and reports the number of the play that is sounding.
void FailMidiPiece() {
    if (!A().midiSounding)
        return;
    A().midiSounding = false;
    plat::detail::MidiPieceFailed(A().midiPlay);
}
void FinishMidiPiece() {
    if (!A().midiSounding)
        return;
    A().midiSounding = false;
    plat::detail::MidiPieceEnded(A().midiPlay);
}
// The play number is captured now. Calling the function later reports the end of that play even
// after another has started, as a late completion would.
std::function<void()> LateMidiEnd() {
    return [play = A().midiPlay] { plat::detail::MidiPieceEnded(play); };
}

} // namespace headless

namespace plat {

bool OpenSoundDevice() {
    if (A().noDevice)
        return false;
    A().deviceOpen = true;
    return true;
}

// A close is counted only when the device was open.
void CloseSoundDevice() {
    if (!A().deviceOpen)
        return;
    A().deviceOpen = false;
    ++A().deviceCloses;
}

// Every call appends a record, even a refused one, so a handle is always that record's 1-based
// position and 0 means refused. A refusal comes from a closed device, a reached limit or a format
// that DescribeSampleFormat rejects; refusals do not count toward the limit.
int CreateSoundBuffer(const WaveFormatEx* format, const uint8_t* samples, uint32_t size) {
    headless::SoundBufferRecord r;
    if (format) {
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(format);
        // Copies the fixed header plus the extraSize bytes that follow it.
        r.format.assign(bytes, bytes + sizeof(WaveFormatEx) + format->extraSize);
    }
    if (samples)
        r.samples.assign(samples, samples + size);
    detail::SampleLayout layout;
    bool refused = A().failAfter >= 0 && A().createdCount >= A().failAfter;
    r.created = A().deviceOpen && !refused && detail::DescribeSampleFormat(format, size, layout);
    A().buffers.push_back(std::move(r));
    if (!A().buffers.back().created)
        return 0;
    ++A().createdCount;
    return int(A().buffers.size());
}

// A play is counted as a stop followed by a play; dead handles are ignored.
void PlaySoundBuffer(int buffer) {
    if (auto* r = Live(buffer)) {
        ++r->stops;
        ++r->plays;
        A().plays.push_back(buffer);
    }
}

// The record stays in the list marked released, so its handle keeps being refused.
void ReleaseSoundBuffer(int buffer) {
    if (auto* r = Live(buffer)) {
        ++r->stops;
        r->released = true;
    }
}

// Each call is recorded in the words of the original's sequencer commands.
void PrepareMidi(const char* dir, const char* const* pieces, int count) {
    ++A().midiPrepares;
    A().midiPieces.clear();
    for (int i = 0; pieces && i < count; ++i)
        A().midiPieces.push_back(detail::MidiPath(dir, pieces[i]));
}
bool MidiReady() {
    return true;
}
// Each command is recorded before the sequencer sees it, so a failed command still shows in the
// record.
int OpenMidi(const char* dir, const char* file) {
    A().midiCommands.push_back(std::string("open ") + (dir ? dir : "") + (file ? file : ""));
    return detail::SeqOpen(dir, file);
}
int SeekMidiToStart() {
    A().midiCommands.push_back("seek midi to start");
    return detail::SeqSeekToStart();
}
int PlayMidi(bool notify) {
    A().midiCommands.push_back(notify ? "play midi notify" : "play midi");
    return detail::SeqPlay(notify);
}
int StopMidi() {
    A().midiCommands.push_back("stop midi");
    return detail::SeqStop();
}
int CloseMidi() {
    A().midiCommands.push_back("close midi");
    return detail::SeqClose();
}
int MidiStatus(bool& playing) {
    A().midiCommands.push_back("status midi mode");
    return detail::SeqStatus(playing);
}

namespace detail {

// The data is ignored; loading fails only when no device is set.
bool MidiLoad(std::vector<uint8_t>, int64_t lengthMs) {
    if (A().noDevice)
        return false;
    A().midiLoaded = true;
    A().midiLengthMs = lengthMs;
    A().midiSounding = false;
    return true;
}
// A start counts toward midiStarts, but a resume does not.
void MidiStart(uint32_t play) {
    A().midiSounding = true;
    A().midiPlay = play;
    ++A().midiStarts;
}
void MidiResume(uint32_t play) {
    A().midiSounding = true;
    A().midiPlay = play;
}
void MidiPause() {
    A().midiSounding = false;
}
void MidiHalt() {
    A().midiSounding = false;
}
void MidiUnload() {
    A().midiLoaded = false;
    A().midiSounding = false;
}
// The notification arrives as an input message, with the code as its wParam.
void PostMidiNotify(uintptr_t code) {
    PushInput(Message{MM_MCINOTIFY, code, 0});
}
// Nothing is said here: a test reads what the sequencer did from the recorded commands.
void MidiRefused(const char*, const char*) {}

} // namespace detail

} // namespace plat
