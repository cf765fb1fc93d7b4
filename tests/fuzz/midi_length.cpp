// Feeds arbitrary bytes to the standard MIDI file reader that times a piece's end, and the length
// it finds on to the frame count the real backend counts down while the piece plays, at every
// output rate a device may give.
#include "platform/common/sequencer.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace plat::detail;
    int64_t ms = MidiFileLengthMs(data, size);
    if (ms == 0 || ms < -1 || ms > MaxMidiLengthMs)
        std::abort();
    for (int rate : {8000, 22050, 44100, 48000, 96000, 192000, MaxMidiRate}) {
        int64_t frames = MidiLengthFrames(ms, rate);
        if (ms < 0 ? frames != -1 : frames < 0 || frames > ms * rate / 1000)
            std::abort();
    }
    return 0;
}
