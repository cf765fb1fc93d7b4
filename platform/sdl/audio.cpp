// Sound buffers on SDL_mixer: each buffer is a chunk converted to the device's format (which keeps
// the sample's pitch) with a mixer channel of its own.
#include "platform/audio.h"
#include "platform/common/sample_format.h"
#include "platform/sdl/mixer.h"

#include <SDL_mixer.h>
#include <cstring>
#include <vector>

namespace plat {
namespace {

bool deviceOpen = false;
// A released buffer's slot is set to null rather than erased, so the numbers of later buffers stay
// the same. The vector is cleared only when the device closes.
std::vector<Mix_Chunk*> chunks; // buffer n is chunks[n - 1] on channel n - 1

// Null for a closed device, a number outside 1 to the count, or a released buffer.
Mix_Chunk* Chunk(int buffer) {
    if (!deviceOpen || buffer < 1 || size_t(buffer) > chunks.size())
        return nullptr;
    return chunks[size_t(buffer) - 1];
}

// The samples in the device's format, as a chunk that Mix_FreeChunk frees.
Mix_Chunk* Convert(const detail::SampleLayout& from, const uint8_t* samples, uint32_t size) {
    int rate = 0, channels = 0;
    SDL_AudioFormat format = 0;
    sdl::MixerSpec(rate, format, channels);
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, from.format, Uint8(from.channels), from.rate, format, Uint8(channels), rate) <
        0)
        return nullptr;
    // A trailing partial frame is dropped: 1001 bytes of 4-byte frames keeps 1000. Nothing is kept
    // when no whole frame remains, or when the converted size would pass the int range of cvt.len.
    uint32_t whole = size - size % from.frameBytes;
    if (whole == 0 || uint64_t(whole) * uint64_t(cvt.len_mult) > 0x7FFFFFFF)
        return nullptr;
    cvt.len = int(whole);
    // len_mult sizes the buffer so that the conversion can be done in place.
    cvt.buf = static_cast<Uint8*>(SDL_malloc(size_t(whole) * size_t(cvt.len_mult)));
    if (!cvt.buf)
        return nullptr;
    std::memcpy(cvt.buf, samples, whole);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        SDL_free(cvt.buf);
        return nullptr;
    }
    int length = cvt.needed ? cvt.len_cvt : cvt.len;
    auto* chunk = static_cast<Mix_Chunk*>(SDL_malloc(sizeof(Mix_Chunk)));
    if (!chunk) {
        SDL_free(cvt.buf);
        return nullptr;
    }
    // Marked allocated so that Mix_FreeChunk frees the samples along with the chunk.
    chunk->allocated = 1;
    chunk->abuf = cvt.buf;
    chunk->alen = Uint32(length);
    chunk->volume = MIX_MAX_VOLUME;
    return chunk;
}

} // namespace

bool OpenSoundDevice() {
    // Opening again while open keeps the single hold on the mixer; the result is whether the
    // device is open.
    if (!deviceOpen && sdl::HoldMixer(sdl::MixerSamples))
        deviceOpen = true;
    return deviceOpen;
}

void CloseSoundDevice() {
    if (!deviceOpen)
        return;
    for (Mix_Chunk*& chunk : chunks) {
        if (chunk) {
            // The channel is the slot's index. It is halted before the free so that the mixer
            // stops reading the chunk.
            Mix_HaltChannel(int(&chunk - chunks.data()));
            Mix_FreeChunk(chunk);
            chunk = nullptr;
        }
    }
    chunks.clear();
    deviceOpen = false;
    sdl::LetGoMixer(sdl::MixerSamples);
}

int CreateSoundBuffer(const WaveFormatEx* format, const uint8_t* samples, uint32_t size) {
    detail::SampleLayout layout;
    if (!deviceOpen || !samples || !detail::DescribeSampleFormat(format, size, layout))
        return 0;
    Mix_Chunk* chunk = Convert(layout, samples, size);
    if (!chunk)
        return 0;
    // Each buffer gets a channel of its own, numbered by the count of slots; released slots are
    // not reused. The third buffer gets channel 2 and is returned as number 3, and 0 means
    // failure.
    int channel = int(chunks.size());
    if (Mix_AllocateChannels(-1) < channel + 1)
        Mix_AllocateChannels(channel + 1);
    Mix_Volume(channel, MIX_MAX_VOLUME);
    chunks.push_back(chunk);
    return channel + 1;
}

void PlaySoundBuffer(int buffer) {
    if (Mix_Chunk* chunk = Chunk(buffer))
        Mix_PlayChannel(buffer - 1, chunk, 0); // a channel that is still playing starts over
}

void ReleaseSoundBuffer(int buffer) {
    if (Mix_Chunk* chunk = Chunk(buffer)) {
        // Halted before it is freed. The slot is then set to null, so this number stays invalid
        // and the other buffers keep their numbers.
        Mix_HaltChannel(buffer - 1);
        Mix_FreeChunk(chunk);
        chunks[size_t(buffer) - 1] = nullptr;
    }
}

} // namespace plat
