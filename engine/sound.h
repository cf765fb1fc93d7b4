// qeSound: sound samples and MIDI music.
#pragma once
#include <cstdint>

extern int midiOpen;
extern int midiLoop;

namespace qeSound {

int InitSound();
void ReleaseSound();
int InitMidi();
void PlayMidi(const char* file, int loop);
void StopMidi();
void OnMidiNotify();
// The sequencer's notification (MM_MCINOTIFY) as the window procedure receives it.
void HandleMciNotify(uintptr_t code);

} // namespace qeSound
