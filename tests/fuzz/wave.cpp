// Feeds arbitrary bytes to the WAV reader as a file, then hands what it reads to the check of
// playable formats and on to a sound buffer of the real backend (SDL_mixer on SDL's dummy audio
// driver, unless SDL_AUDIODRIVER names another): the sample is converted to the device's format
// as the game's own samples are, played and released. The converted chunk must lie inside its
// allocation and last as long as the sample.
#include "engine/sound.h"
#include "platform/audio.h"
#include "platform/common/sample_format.h"

#include <SDL_mixer.h>
#include <cstdio>
#include <cstdlib>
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

// The chunk the mixer plays for the buffer, against the sample it was made from.
void CheckChunk(int buffer, const plat::detail::SampleLayout& from, uint32_t size) {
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
    volatile uint8_t sink = 0;
    for (uint32_t i = 0; i < chunk->alen; ++i)
        sink = sink + chunk->abuf[i];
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
            CheckChunk(buffer, layout, sampleSize);
            plat::ReleaseSoundBuffer(buffer);
        }
    } else if (format || samples || formatSize || sampleSize) {
        std::abort();
    }
    std::free(format);
    std::free(samples);
    return 0;
}
