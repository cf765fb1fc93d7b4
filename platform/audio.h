// Sound output: one device, and sound buffers that each hold one copy of a sample and play on a
// channel of their own, so copies of one sample can overlap.
#pragma once
#include <cstddef>
#include <cstdint>

namespace plat {

// The format block of a WAV sample as the RIFF "fmt " chunk stores it, followed by extraSize
// bytes of format-specific data (kept for non-PCM formats). 18 bytes, little-endian fields.
#pragma pack(push, 1)
struct WaveFormatEx {
    uint16_t formatTag;
    uint16_t channels;
    uint32_t samplesPerSec;
    uint32_t avgBytesPerSec;
    uint16_t blockAlign;
    uint16_t bitsPerSample;
    uint16_t extraSize;
};
#pragma pack(pop)
static_assert(sizeof(WaveFormatEx) == 18);

constexpr uint16_t WaveFormatPcm = 1;
constexpr uint16_t WaveFormatFloat = 3;
constexpr uint16_t WaveFormatExtensible = 0xFFFE;
// The most sample bytes a sound buffer holds.
constexpr uint32_t MaxSampleBytes = 0x0FFFFFFF;

// Opens the sound output (a second call while it is open does nothing). False when there is no
// usable audio device: the program then stays silent.
bool OpenSoundDevice();
// Closes the output; buffers that were not released stop sounding.
void CloseSoundDevice();

// A playable copy of a sample: its own frequency, full volume, centre pan. format points to the
// format block with its extra bytes behind it. Returns the buffer (never 0), or 0 when the device
// is closed or cannot play the format: PCM of 8 or 16 bits, 32-bit float, or the extensible form
// of 8, 16 or 32-bit PCM or 32-bit float; 100 to 200,000 samples a second; at least 4 bytes.
int CreateSoundBuffer(const WaveFormatEx* format, const uint8_t* samples, uint32_t size);
// Stops the buffer, rewinds it and plays it once from the start.
void PlaySoundBuffer(int buffer);
// Stops and frees the buffer; later calls with it do nothing.
void ReleaseSoundBuffer(int buffer);

} // namespace plat
