// MIDI music: one piece at a time through the sequencer's command strings, looped on its end
// notification.
#include "platform/midi.h"
#include "engine/sound.h"
#include "engine/system.h"
#include "platform/messages.h"

int midiOpen = 0;
int midiLoop = 1;

namespace {

// The results are not looked at: a piece that cannot be opened plays nothing, silently.
void Send(const char* command) {
    plat::SendMidiCommand(command, nullptr, 0);
}

} // namespace

namespace qeSound {

int InitMidi() {
    midiOpen = 0;
    midiLoop = 1;
    return 1;
}

void PlayMidi(const char* file, int loop) {
    // The path is quoted, so a program directory with blanks works. One too long to fit is not
    // cut short into another name: it is not opened, like a missing file.
    char open[256];
    bool fits = qeSystem::FormatText_256(open, "open \"%s%s\" type sequencer alias midi",
                                         qeSystem::GetBaseDir(), file) >= 0;
    if (midiOpen == 1)
        StopMidi();
    if (fits)
        Send(open);
    Send("seek midi to start");
    Send("play midi notify");
    midiOpen = 1;
    midiLoop = loop;
}

void StopMidi() {
    if (midiOpen != 1)
        return;
    Send("stop midi");
    Send("close midi");
    midiOpen = 0;
}

void OnMidiNotify() {
    if (midiLoop == 1) {
        Send("seek midi to start");
        Send("play midi notify");
    } else {
        StopMidi();
    }
}

void HandleMciNotify(uintptr_t code) {
    if (code != MCI_NOTIFY_SUCCESSFUL || midiOpen != 1)
        return;
    char mode[32] = {};
    plat::SendMidiCommand("status midi mode", mode, sizeof mode);
    if (mode[0] == 's' && mode[1] == 't')
        OnMidiNotify();
}

} // namespace qeSound
