// The WAV reader: a RIFF "WAVE" form with a "fmt " and a "data" chunk in either order. Every
// read is checked against the file, so a short or damaged file fails instead of reading past it.
#include "engine/sound.h"
#include "platform/datafile.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr uint32_t FourCC(const char (&s)[5]) {
    return uint32_t(uint8_t(s[0])) | uint32_t(uint8_t(s[1])) << 8 | uint32_t(uint8_t(s[2])) << 16 |
           uint32_t(uint8_t(s[3])) << 24;
}

uint16_t Le16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}
uint32_t Le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// A sample can hold at most plat::MaxSampleBytes; the file may carry its headers and other
// chunks besides. A larger file is refused before anything of it is read.
constexpr uint64_t MaxWaveFileBytes = uint64_t(plat::MaxSampleBytes) + (1u << 20);

class RiffFile {
  public:
    explicit RiffFile(const char* path) { plat::OpenDataFile(path, MaxWaveFileBytes, file_); }
    ~RiffFile() { plat::CloseDataFile(file_); }
    RiffFile(const RiffFile&) = delete;
    RiffFile& operator=(const RiffFile&) = delete;

    bool IsOpen() const { return file_.fd >= 0; }
    int64_t Size() const { return int64_t(file_.size); }
    int64_t Tell() const { return pos_; }
    bool Seek(int64_t pos) {
        if (pos < 0 || pos > Size())
            return false;
        pos_ = pos;
        return true;
    }
    // Reads exactly n bytes; false on a short read.
    bool Read(void* out, size_t n) {
        if (!plat::ReadDataFileAt(file_, uint64_t(pos_), out, n))
            return false;
        pos_ += int64_t(n);
        return true;
    }

  private:
    plat::DataFile file_;
    int64_t pos_ = 0;
};

struct Chunk {
    uint32_t id = 0;
    uint32_t size = 0;
    uint32_t formType = 0; // "RIFF" and "LIST" chunks only
    int64_t dataOffset = 0;
};

// Reads the chunk header at the current position, or with findId skips chunks (each padded to an
// even length) until one with that id; a search stays inside the parent chunk. Leaves the
// position at the chunk's data (behind the form type of a "RIFF" or "LIST" chunk).
bool Descend(RiffFile& f, Chunk& out, const Chunk* parent, uint32_t findId) {
    int64_t pos = f.Tell();
    for (;;) {
        if (parent && (pos < parent->dataOffset || pos >= parent->dataOffset + int64_t(parent->size)))
            return false;
        uint8_t header[8];
        if (!f.Seek(pos) || !f.Read(header, sizeof header))
            return false;
        out.id = Le32(header);
        out.size = Le32(header + 4);
        out.dataOffset = pos + 8;
        if (findId == 0 || out.id == findId)
            break;
        pos = out.dataOffset + (int64_t(out.size) + 1) / 2 * 2;
    }
    out.formType = 0;
    if (out.id == FourCC("RIFF") || out.id == FourCC("LIST")) {
        uint8_t type[4];
        if (!f.Read(type, sizeof type))
            return false;
        out.formType = Le32(type);
    }
    return true;
}

bool ReadWave(RiffFile& f, WaveFormatEx*& format, uint32_t& formatSize, uint8_t*& samples,
              uint32_t& sampleSize) {
    Chunk riff;
    if (!f.IsOpen() || !Descend(f, riff, nullptr, 0) || riff.id != FourCC("RIFF") ||
        riff.formType != FourCC("WAVE"))
        return false;

    Chunk fmt;
    if (!Descend(f, fmt, &riff, FourCC("fmt ")) || fmt.size < 16)
        return false;
    uint8_t pcm[16];
    if (!f.Read(pcm, sizeof pcm))
        return false;
    uint16_t formatTag = Le16(pcm);
    uint16_t extraSize = 0;
    // A non-PCM format carries the size of its extra bytes behind the first 16; a chunk of only
    // 16 bytes has none (the next chunk's name is not taken for a size), and extra bytes must lie
    // inside the chunk.
    if (formatTag != plat::WaveFormatPcm && fmt.size >= 18) {
        uint8_t size[2];
        if (!f.Read(size, sizeof size))
            return false;
        extraSize = Le16(size);
        if (extraSize > fmt.size - 18)
            return false;
    }
    formatSize = uint32_t(sizeof(WaveFormatEx)) + extraSize;
    format = static_cast<WaveFormatEx*>(std::malloc(formatSize));
    if (!format)
        return false;
    format->formatTag = formatTag;
    format->channels = Le16(pcm + 2);
    format->samplesPerSec = Le32(pcm + 4);
    format->avgBytesPerSec = Le32(pcm + 8);
    format->blockAlign = Le16(pcm + 12);
    format->bitsPerSample = Le16(pcm + 14);
    format->extraSize = extraSize;
    if (extraSize != 0 && !f.Read(reinterpret_cast<uint8_t*>(format) + sizeof(WaveFormatEx), extraSize))
        return false;

    // Search again from the form's first chunk, so "data" may come before or after "fmt ".
    Chunk data;
    if (!f.Seek(riff.dataOffset + 4) || !Descend(f, data, &riff, FourCC("data")))
        return false;
    // A chunk that claims more bytes than the file holds fails before anything is allocated.
    if (data.dataOffset + int64_t(data.size) > f.Size())
        return false;
    samples = static_cast<uint8_t*>(std::malloc(data.size == 0 ? 1 : data.size));
    if (!samples || !f.Read(samples, data.size))
        return false;
    sampleSize = data.size;
    return true;
}

} // namespace

namespace qeSound {

int LoadWaveFile(const char* path, WaveFormatEx** format, uint32_t* formatSize, uint8_t** samples,
                 uint32_t* sampleSize) {
    *format = nullptr;
    *formatSize = 0;
    *samples = nullptr;
    *sampleSize = 0;
    WaveFormatEx* fmt = nullptr;
    uint8_t* data = nullptr;
    uint32_t fmtSize = 0, dataSize = 0;
    RiffFile f(path);
    if (!ReadWave(f, fmt, fmtSize, data, dataSize)) {
        std::free(fmt);
        std::free(data);
        return 1;
    }
    *format = fmt;
    *formatSize = fmtSize;
    *samples = data;
    *sampleSize = dataSize;
    return 0;
}

} // namespace qeSound
