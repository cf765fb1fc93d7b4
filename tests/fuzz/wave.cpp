// Feeds arbitrary bytes to the WAV reader as a file, then hands what it reads to the check of
// playable formats.
#include "engine/sound.h"
#include "platform/common/sample_format.h"

#include <cstdio>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// The input lives in an in-memory file, opened by path like any sample.
int InputFile(char* path, size_t size) {
    static int fd = memfd_create("wave", 0);
    std::snprintf(path, size, "/proc/self/fd/%d", fd);
    return fd;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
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
        plat::detail::DescribeSampleFormat(format, sampleSize, layout);
    } else if (format || samples || formatSize || sampleSize) {
        std::abort();
    }
    std::free(format);
    std::free(samples);
    return 0;
}
