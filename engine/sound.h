// qeSound: sound samples in a 70-slot table, each with up to ten copies that can sound at once,
// and one MIDI piece at a time that can loop.
#pragma once
#include "platform/audio.h"
#include <cstdint>

using WaveFormatEx = plat::WaveFormatEx;

constexpr int SoundSlotCount = 70;
constexpr int SoundMaxMix = 10;
constexpr int SoundNameMax = 30;

// SoundObject: the sound table as parallel arrays; a sound handle is a slot number.
struct SoundObject {
    int copies[SoundSlotCount][SoundMaxMix]; // sound buffers; only the first mixCount are made
    int32_t used[SoundSlotCount];            // 1 once a sample is loaded; never freed again
    int32_t mixCount[SoundSlotCount];        // 1 to 10
    int32_t currentCopy[SoundSlotCount];     // the copy the next play uses
    char name[SoundSlotCount][SoundNameMax + 1];
};
extern SoundObject soundTable;
extern int soundEnabled; // 0: no sound device, every sample operation does nothing

extern int midiOpen; // 1 while a piece is open under the alias "midi"
extern int midiLoop; // 1 when the piece starts over at its end

namespace qeSound {

// Opens the sound device: 1, or 0 when there is none (the game then stays silent).
int InitSound();
// Frees every slot of the sound table (the display set-up calls it after InitSound).
void ClearSoundTable();
// Loads "<program directory><name>" with |mix| playable copies (1 to 10): the sound handle, or
// -1 after an error box. -1 without a box when there is no sound device.
int LoadObject(const char* name, int mix);
// Reads a WAV file: 0 on success with the format block (18 bytes and its extra bytes) and the
// samples in blocks the caller frees with std::free; 1 on failure with every output 0.
int LoadWaveFile(const char* path, WaveFormatEx** format, uint32_t* formatSize, uint8_t** samples,
                 uint32_t* sampleSize);
// Plays a sample. The game always passes copy -1: play the slot's current copy from the start and
// move on to the next, so up to mixCount plays overlap and the next one cuts off the oldest.
void PlayObject(int handle, int copy);
// Releases every copy and closes the sound device (once, at shutdown).
void ReleaseSound();

// The files of every piece the game plays; InitMidi hands them to the synthesiser, which gets
// their instruments ready while it reads its soundfont.
void SetPieces(const char* const* files, int count);
int InitMidi();
// Opens "<program directory><file>" and plays it; with loop 1 it starts over at its end.
void PlayMidi(const char* file, int loop);
void StopMidi();
void OnMidiNotify();
// The sequencer's notification (MM_MCINOTIFY) as the window procedure receives it.
void HandleMciNotify(uintptr_t code);

} // namespace qeSound
