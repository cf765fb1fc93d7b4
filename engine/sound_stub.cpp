// Placeholder sound until the samples and music land.
#include "engine/sound.h"

int midiOpen = 0;
int midiLoop = 1;

namespace qeSound {

int InitSound() {
    return 0;
}
void ReleaseSound() {}
int LoadObject(const char*, int) { return -1; }
void PlayObject(int, int) {}
int InitMidi() {
    midiOpen = 0;
    midiLoop = 1;
    return 1;
}
void PlayMidi(const char*, int) {}
void StopMidi() {}
void OnMidiNotify() {}
void HandleMciNotify(uintptr_t) {}

} // namespace qeSound
