// Small WAV and MIDI files made by the tests themselves, and a temporary program directory to put
// them in.
#pragma once
#include "support/temp_dir.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

namespace sound_files {

using Bytes = std::vector<uint8_t>;

inline void Put16(Bytes& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
inline void Put32(Bytes& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
inline void PutTag(Bytes& b, const char* tag) {
    for (int i = 0; i < 4; ++i)
        b.push_back(uint8_t(tag[i]));
}

// A RIFF chunk; an odd-sized one is padded to an even length unless pad is false. size
// overrides the size field (to claim more bytes than follow).
inline Bytes Chunk(const char* id, const Bytes& data, bool pad = true, int64_t size = -1) {
    Bytes b;
    PutTag(b, id);
    Put32(b, size >= 0 ? uint32_t(size) : uint32_t(data.size()));
    b.insert(b.end(), data.begin(), data.end());
    if (pad && data.size() % 2)
        b.push_back(0);
    return b;
}

// A "RIFF" form of the given type around the chunks; riffSize overrides its size field.
inline Bytes Riff(std::initializer_list<Bytes> chunks, const char* form = "WAVE", int64_t riffSize = -1) {
    Bytes body;
    PutTag(body, form);
    for (const Bytes& c : chunks)
        body.insert(body.end(), c.begin(), c.end());
    Bytes b;
    PutTag(b, "RIFF");
    Put32(b, riffSize >= 0 ? uint32_t(riffSize) : uint32_t(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

// The 16 bytes that every "fmt " chunk starts with.
inline Bytes FmtBody(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits) {
    Bytes b;
    uint16_t align = uint16_t(channels * bits / 8);
    Put16(b, tag);
    Put16(b, channels);
    Put32(b, rate);
    Put32(b, rate * align);
    Put16(b, align);
    Put16(b, bits);
    return b;
}

inline Bytes Pcm(uint16_t channels, uint32_t rate, uint16_t bits) {
    return Chunk("fmt ", FmtBody(1, channels, rate, bits));
}

// A non-PCM format with its extra-size field and extra bytes.
inline Bytes FmtWithExtra(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, const Bytes& extra) {
    Bytes b = FmtBody(tag, channels, rate, bits);
    Put16(b, uint32_t(extra.size()));
    b.insert(b.end(), extra.begin(), extra.end());
    return Chunk("fmt ", b);
}

// The extensible form's extra bytes: valid bits, channel mask, and the sub-format of the tag.
inline Bytes ExtensibleExtra(uint16_t subTag, uint16_t validBits) {
    Bytes b;
    Put16(b, validBits);
    Put32(b, 0x4); // front centre
    Put16(b, subTag);
    const uint8_t tail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                              0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    b.insert(b.end(), tail, tail + 14);
    return b;
}

// A canonical 16-bit mono PCM WAV file of the samples.
inline Bytes Wave16(const std::vector<int16_t>& samples, uint32_t rate = 22050) {
    Bytes data;
    for (int16_t s : samples)
        Put16(data, uint16_t(s));
    return Riff({Pcm(1, rate, 16), Chunk("data", data)});
}

// A standard MIDI file of one track: one note of the given length in ticks (96 a quarter note,
// 120 beats a minute unless tempo is given, in microseconds a quarter note).
inline Bytes MidiNote(uint32_t ticks, uint8_t program = 80, uint32_t tempo = 0) {
    Bytes track;
    if (tempo) {
        const uint8_t t[] = {0x00,          0xFF, 0x51, 0x03, uint8_t(tempo >> 16), uint8_t(tempo >> 8),
                             uint8_t(tempo)};
        track.insert(track.end(), t, t + sizeof t);
    }
    const uint8_t on[] = {0x00, 0xC0, program, 0x00, 0x90, 0x3C, 0x64};
    track.insert(track.end(), on, on + sizeof on);
    // the delta time as a variable-length number
    uint8_t groups[4];
    int n = 0;
    do {
        groups[n++] = uint8_t(ticks & 0x7F);
        ticks >>= 7;
    } while (ticks && n < 4);
    for (int i = n - 1; i >= 0; --i)
        track.push_back(uint8_t(groups[i] | (i ? 0x80 : 0)));
    const uint8_t off[] = {0x80, 0x3C, 0x00, 0x00, 0xFF, 0x2F, 0x00};
    track.insert(track.end(), off, off + sizeof off);
    Bytes b;
    b.insert(b.end(), {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96});
    b.insert(b.end(), {'M', 'T', 'r', 'k'});
    uint32_t size = uint32_t(track.size());
    b.insert(b.end(), {uint8_t(size >> 24), uint8_t(size >> 16), uint8_t(size >> 8), uint8_t(size)});
    b.insert(b.end(), track.begin(), track.end());
    return b;
}

inline void WriteFile(const std::filesystem::path& path, const Bytes& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        std::abort();
    if (!bytes.empty())
        std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

using ::TempDir;

} // namespace sound_files
