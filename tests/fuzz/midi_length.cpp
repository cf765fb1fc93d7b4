// Feeds arbitrary bytes to the standard MIDI file reader that times a piece's end.
#include "platform/common/sequencer.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (plat::detail::MidiFileLengthMs(data, size) < -1)
        std::abort();
    return 0;
}
