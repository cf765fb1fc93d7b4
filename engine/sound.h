// qeSound: sound samples and MIDI music.
#pragma once
#include <cstdint>

extern int midiOpen;
extern int midiLoop;

namespace qeSound {

int InitSound();
// Loads a WAV sample with 1 to 10 playable copies: the sound handle, or -1.
int LoadObject(const char* name, int mix);
// Plays a sample; copy -1 plays the current copy and moves on to the next.
void PlayObject(int handle, int copy);
void ReleaseSound();
int InitMidi();
void PlayMidi(const char* file, int loop);
void StopMidi();
void OnMidiNotify();
// The sequencer's notification (MM_MCINOTIFY) as the window procedure receives it.
void HandleMciNotify(uintptr_t code);

} // namespace qeSound
