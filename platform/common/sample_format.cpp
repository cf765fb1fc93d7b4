/*
 * Checks a wave format block and a buffer size against the encodings, channel counts, rates and
 * sizes a sound buffer accepts, and on success fills a SampleLayout with SDL's encoding and the
 * bytes per frame. An extensible block is first reduced to its plain format tag through its
 * sub-format.
 */
#include "platform/common/sample_format.h"

#include <cstring>

namespace plat::detail {
namespace {

constexpr uint32_t MinRate = 100;
constexpr uint32_t MaxRate = 200000;
constexpr uint32_t MinBytes = 4;

// The sub-format of an extensible format block: its first two bytes are the plain format tag,
// the other fourteen are the same for every standard sub-format.
constexpr uint8_t SubFormatTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                       0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
constexpr size_t ExtensibleExtraSize = 22; // valid bits (2), channel mask (4), sub-format (16)

} // namespace

bool DescribeSampleFormat(const WaveFormatEx* format, uint32_t size, SampleLayout& out) {
    if (!format)
        return false;
    uint16_t tag = format->formatTag;
    int maxChannels = 2;
    if (tag == WaveFormatExtensible) {
        // The extra bytes must cover valid bits, channel mask and the whole sub-format before any
        // of them is read.
        if (format->extraSize < ExtensibleExtraSize)
            return false;
        const uint8_t* extra = reinterpret_cast<const uint8_t*>(format) + sizeof(WaveFormatEx);
        // The extra bytes follow the WaveFormatEx header: valid bits (2) and channel mask (4) come
        // first, so the sub-format starts 6 bytes in.
        const uint8_t* subFormat = extra + 6;
        if (std::memcmp(subFormat + 2, SubFormatTail, sizeof SubFormatTail) != 0)
            return false;
        // The sub-format's first two bytes, low byte first, stand in for the tag, so an extensible
        // block is judged as its plain format but may have up to 8 channels.
        tag = uint16_t(subFormat[0] | (subFormat[1] << 8));
        maxChannels = 8;
    }
    uint16_t bits = format->bitsPerSample;
    SDL_AudioFormat sdlFormat;
    if (tag == WaveFormatPcm && bits == 8)
        sdlFormat = AUDIO_U8;
    else if (tag == WaveFormatPcm && bits == 16)
        sdlFormat = AUDIO_S16LSB;
    else if (tag == WaveFormatPcm && bits == 32 && format->formatTag == WaveFormatExtensible)
        sdlFormat = AUDIO_S32LSB;
    else if (tag == WaveFormatFloat && bits == 32)
        sdlFormat = AUDIO_F32LSB;
    else
        return false;
    int channels = format->channels;
    if (channels < 1 || channels > maxChannels)
        return false;
    // blockAlign must be exactly one frame, e.g. 2 channels of 16 bits give 4 bytes.
    uint32_t frameBytes = uint32_t(channels) * bits / 8;
    if (format->blockAlign != frameBytes)
        return false;
    if (format->samplesPerSec < MinRate || format->samplesPerSec > MaxRate)
        return false;
    if (size < MinBytes || size > MaxSampleBytes)
        return false;
    // out is written only here, so a refused format leaves it untouched.
    out = SampleLayout{sdlFormat, channels, int(format->samplesPerSec), frameBytes};
    return true;
}

} // namespace plat::detail
