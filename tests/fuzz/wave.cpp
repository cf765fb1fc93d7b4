// Feeds arbitrary bytes to the WAV reader as a file, then hands what it reads to the check of
// playable formats and on to a sound buffer of the real backend (SDL_mixer on SDL's dummy audio
// driver, unless SDL_AUDIODRIVER names another): the sample is converted to the device's format
// as the game's own samples are, played and released. The converted chunk must lie inside its
// allocation and last as long as the sample; at the device's rate, each level must be kept.
#include "engine/sound.h"
#include "platform/audio.h"
#include "platform/common/sample_format.h"

#include <SDL_mixer.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sanitizer/allocator_interface.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// The input lives in an in-memory file, opened by path like any sample.
int InputFile(char* path, size_t size) {
    static int fd = memfd_create("wave", 0);
    std::snprintf(path, size, "/proc/self/fd/%d", fd);
    return fd;
}

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "fuzz_wave: %s\n", what);
    std::abort();
}

// A sample's level from -1 to 1, read as the format block says (a float may be anything).
double Level(const WaveFormatEx& format, const uint8_t* p) {
    uint16_t tag = format.formatTag;
    if (tag == plat::WaveFormatExtensible) // the sub-format's tag, behind the extensible fields
        tag = uint16_t(reinterpret_cast<const uint8_t*>(&format)[24] |
                       reinterpret_cast<const uint8_t*>(&format)[25] << 8);
    if (tag == plat::WaveFormatFloat) {
        float f;
        std::memcpy(&f, p, sizeof f);
        return f;
    }
    switch (format.bitsPerSample) {
    case 8:
        return (p[0] - 128) / 128.0;
    case 16:
        return int16_t(p[0] | p[1] << 8) / 32768.0;
    case 32:
        return int32_t(p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24) / 2147483648.0;
    }
    Fail("a sample format the check does not know");
}

// At the device's rate a sample of one or two channels is converted frame for frame: each
// channel's level kept (a mono sample on both), within rounding, and clipped to full scale.
void CheckLevels(const Mix_Chunk& chunk, const WaveFormatEx& format, const plat::detail::SampleLayout& from,
                 const uint8_t* samples, uint32_t size) {
    const uint32_t frames = size / from.frameBytes;
    if (chunk.alen != frames * 4)
        Fail("the chunk has not as many frames as the sample");
    const int width = format.bitsPerSample / 8;
    for (uint32_t i = 0; i < frames; ++i) {
        for (int channel = 0; channel < 2; ++channel) {
            const uint8_t* in = samples + i * from.frameBytes + (from.channels == 1 ? 0 : channel * width);
            const double level = Level(format, in);
            if (std::isnan(level))
                continue;
            int16_t out;
            std::memcpy(&out, chunk.abuf + 4 * i + 2 * channel, sizeof out);
            if (std::abs(out - std::clamp(level, -1.0, 1.0) * 32767) > 2)
                Fail("a sample's level changed in the conversion");
        }
    }
}

// The chunk the mixer plays for the buffer, against the sample it was made from.
void CheckChunk(int buffer, const WaveFormatEx& wave, const plat::detail::SampleLayout& from,
                const uint8_t* samples, uint32_t size) {
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (!Mix_QuerySpec(&rate, &format, &channels))
        Fail("the device closed");
    // The sample's pitch is kept: as many seconds as the sample, give or take the resampler's
    // filter. A sample shorter than that may come out empty, and the mixer does not start an
    // empty chunk (nor one of a frame's fraction: it trims a ragged end as it starts a chunk).
    constexpr double Slack = 0.002;
    const double in = double(size / from.frameBytes) / from.rate;
    const Mix_Chunk* chunk = Mix_GetChunk(buffer - 1);
    if (!chunk) {
        if (in > Slack)
            Fail("the buffer of a sample plays nothing");
        return;
    }
    const uint32_t frameBytes = uint32_t(channels) * SDL_AUDIO_BITSIZE(format) / 8;
    if (!chunk->abuf || chunk->alen > __sanitizer_get_allocated_size(chunk->abuf))
        Fail("the chunk is longer than its memory");
    const double out = double(chunk->alen / frameBytes) / rate;
    if (out < in - Slack || out > in * 1.001 + Slack)
        Fail("the chunk does not last as long as the sample");
    if (from.rate == rate && from.channels <= 2 && format == AUDIO_S16SYS && channels == 2)
        CheckLevels(*chunk, wave, from, samples, size);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (!plat::OpenSoundDevice())
        Fail("no sound device");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Each buffer keeps a mixer channel of its own for the whole run, as the game's few do; the
    // device is opened afresh now and then so that millions of samples do not need millions.
    static int made = 0;
    if (++made % 1024 == 0) {
        plat::CloseSoundDevice();
        if (!plat::OpenSoundDevice())
            Fail("no sound device");
    }
    char path[64];
    int fd = InputFile(path, sizeof path);
    if (fd < 0 || ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != ssize_t(size))
        return 0;
    WaveFormatEx* format = nullptr;
    uint8_t* samples = nullptr;
    uint32_t formatSize = 0, sampleSize = 0;
    if (qeSound::LoadWaveFile(path, &format, &formatSize, &samples, &sampleSize) == 0) {
        if (formatSize != sizeof(WaveFormatEx) + format->extraSize)
            std::abort();
        plat::detail::SampleLayout layout;
        const bool playable = plat::detail::DescribeSampleFormat(format, sampleSize, layout);
        const int buffer = plat::CreateSoundBuffer(format, samples, sampleSize);
        if (buffer != 0 && !playable)
            Fail("a buffer for a format the device refuses");
        if (buffer == 0 && playable && sampleSize >= layout.frameBytes)
            Fail("no buffer for a playable sample");
        if (buffer != 0) {
            plat::PlaySoundBuffer(buffer);
            CheckChunk(buffer, *format, layout, samples, sampleSize);
            plat::ReleaseSoundBuffer(buffer);
        }
    } else if (format || samples || formatSize || sampleSize) {
        std::abort();
    }
    std::free(format);
    std::free(samples);
    return 0;
}
