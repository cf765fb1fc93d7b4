// The WAV reader: chunk order, padding, extra format bytes, and files that must be refused.
#include "engine/sound.h"
#include "support/sound_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

using namespace sound_files;

// The loader's result, together with copies of whatever format and sample blocks it returned and
// the sizes it reported.
struct Loaded {
    int result = -1;
    Bytes format; // the whole format block
    Bytes samples;
    uint32_t formatSize = 0;
    uint32_t sampleSize = 0;
};

Loaded Load(const std::string& path) {
    // The output pointers start at 1 and the sizes at 99, so a failed load is seen to reset every
    // output rather than leave it untouched.
    WaveFormatEx* format = reinterpret_cast<WaveFormatEx*>(1);
    uint8_t* samples = reinterpret_cast<uint8_t*>(1);
    Loaded out;
    out.formatSize = 99;
    out.sampleSize = 99;
    out.result = qeSound::LoadWaveFile(path.c_str(), &format, &out.formatSize, &samples, &out.sampleSize);
    if (format)
        out.format.assign(reinterpret_cast<uint8_t*>(format),
                          reinterpret_cast<uint8_t*>(format) + out.formatSize);
    if (samples)
        out.samples.assign(samples, samples + out.sampleSize);
    // On failure both pointers must come back null; on success, the blocks are copied and then
    // released with std::free.
    if (out.result != 0) {
        EXPECT_EQ(format, nullptr);
        EXPECT_EQ(samples, nullptr);
    }
    std::free(format);
    std::free(samples);
    return out;
}

// Writes the bytes to a fresh temporary directory and loads them from there.
Loaded LoadBytes(const Bytes& file) {
    TempDir dir;
    WriteFile(dir.File("x.wav"), file);
    return Load(dir.File("x.wav"));
}

// Samples has an even length; the 3 bytes of OddSamples make a chunk that needs a pad byte.
const Bytes Samples = {1, 2, 3, 4, 5, 6};
const Bytes OddSamples = {9, 8, 7};

struct GoodCase {
    const char* what;
    Bytes file;
    Bytes format; // expected format block
    Bytes samples;
};

// The expected format block is the first 16 bytes of the chunk body, then a 16-bit extra size,
// then the extra bytes; pcm16 with extra size 0 gives 18 bytes.
Bytes Block(const Bytes& fmtBody, uint16_t extraSize, const Bytes& extra = {}) {
    Bytes b(fmtBody.begin(), fmtBody.begin() + 16);
    Put16(b, extraSize);
    b.insert(b.end(), extra.begin(), extra.end());
    return b;
}

std::vector<GoodCase> GoodCases() {
    const Bytes pcm16 = FmtBody(1, 2, 22050, 16);
    const Bytes pcm8 = FmtBody(1, 1, 11025, 8);
    const Bytes adpcm = FmtBody(2, 1, 22050, 4);
    // Eight extra bytes, so the expected block carries extraSize 8 and is 26 bytes long.
    const Bytes adpcmExtra = {0xF4, 0x01, 0x07, 0x00, 0xAA, 0xBB, 0xCC, 0xDD};
    const Bytes ext = FmtBody(0xFFFE, 1, 44100, 16);
    const Bytes extExtra = ExtensibleExtra(1, 16);
    const Bytes float32 = FmtBody(3, 1, 48000, 32);
    Bytes pcm18 = pcm16;
    Put16(pcm18, 0x1234); // a PCM chunk's size field is not read
    // Cases cover chunk order, odd chunks and their pad bytes, a missing final pad, extra format
    // bytes, and an empty data chunk.
    return {
        {"canonical", Riff({Chunk("fmt ", pcm16), Chunk("data", Samples)}), Block(pcm16, 0), Samples},
        {"data before fmt", Riff({Chunk("data", Samples), Chunk("fmt ", pcm16)}), Block(pcm16, 0), Samples},
        {"odd chunks are padded",
         Riff({Chunk("LIST", {'I', 'N', 'F', 'O', 'x'}), Chunk("fmt ", pcm8), Chunk("junk", {1}),
               Chunk("data", OddSamples)}),
         Block(pcm8, 0), OddSamples},
        {"odd data chunk at the end without its pad byte",
         Riff({Chunk("fmt ", pcm8), Chunk("data", OddSamples, false)}), Block(pcm8, 0), OddSamples},
        {"non-PCM keeps its extra bytes",
         Riff({FmtWithExtra(2, 1, 22050, 4, adpcmExtra), Chunk("data", Samples)}),
         Block(adpcm, 8, adpcmExtra), Samples},
        {"extensible keeps its extra bytes",
         Riff({FmtWithExtra(0xFFFE, 1, 44100, 16, extExtra), Chunk("data", Samples)}),
         Block(ext, 22, extExtra), Samples},
        {"16-byte non-PCM chunk has no extra bytes", Riff({Chunk("fmt ", float32), Chunk("data", Samples)}),
         Block(float32, 0), Samples},
        {"18-byte PCM chunk", Riff({Chunk("fmt ", pcm18), Chunk("data", Samples)}), Block(pcm16, 0), Samples},
        {"empty data chunk", Riff({Chunk("fmt ", pcm16), Chunk("data", {})}), Block(pcm16, 0), {}},
    };
}

TEST(WaveFile, ReadsFormatAndSamples) {
    for (const GoodCase& c : GoodCases()) {
        SCOPED_TRACE(c.what);
        Loaded got = LoadBytes(c.file);
        ASSERT_EQ(got.result, 0);
        EXPECT_EQ(got.formatSize, c.format.size());
        EXPECT_EQ(got.format, c.format);
        EXPECT_EQ(got.sampleSize, c.samples.size());
        EXPECT_EQ(got.samples, c.samples);
    }
}

// The ADPCM chunk has 2 channels at 4 bits: 2 × 4 / 8 gives a block align of 1 and 44100 average
// bytes a second.
TEST(WaveFile, FormatFieldsAreTheChunksValues) {
    Loaded got = LoadBytes(Riff({FmtWithExtra(2, 2, 44100, 4, {7, 7}), Chunk("data", Samples)}));
    ASSERT_EQ(got.result, 0);
    WaveFormatEx f;
    std::memcpy(&f, got.format.data(), sizeof f);
    EXPECT_EQ(f.formatTag, 2);
    EXPECT_EQ(f.channels, 2);
    EXPECT_EQ(f.samplesPerSec, 44100u);
    EXPECT_EQ(f.avgBytesPerSec, 44100u * 1);
    EXPECT_EQ(f.blockAlign, 1);
    EXPECT_EQ(f.bitsPerSample, 4);
    EXPECT_EQ(f.extraSize, 2);
}

struct BadCase {
    const char* what;
    Bytes file;
};

std::vector<BadCase> BadCases() {
    const Bytes fmt = Pcm(1, 22050, 16);
    const Bytes pcmBody = FmtBody(1, 1, 22050, 16);
    const Bytes data = Chunk("data", Samples);
    Bytes shortFmt = fmt;
    // The fmt chunk is cut to its 8-byte header and 10 of its 16 body bytes.
    shortFmt.resize(8 + 10);
    Bytes cutHeader = Riff({fmt, data});
    // Ten bytes end inside the 12-byte RIFF header.
    cutHeader.resize(10);
    Bytes badExtra = FmtBody(2, 1, 22050, 4);
    Put16(badExtra, 40); // claims 40 extra bytes in a 22-byte chunk
    badExtra.insert(badExtra.end(), {1, 2, 3, 4});
    Bytes extraPastEighteen = FmtBody(3, 1, 48000, 32);
    Put16(extraPastEighteen, 2); // claims 2 extra bytes in an 18-byte chunk
    return {
        {"empty file", {}},
        {"cut inside the RIFF header", cutHeader},
        {"not RIFF",
         [&] {
             Bytes b = Riff({fmt, data});
             // The form tag is overwritten so that the file no longer starts with "RIFF".
             std::memcpy(b.data(), "RIFX", 4);
             return b;
         }()},
        {"RIFF of another form", Riff({fmt, data}, "AVI ")},
        {"no fmt chunk", Riff({data})},
        {"fmt chunk of 15 bytes", Riff({Chunk("fmt ", Bytes(pcmBody.begin(), pcmBody.begin() + 15)), data})},
        {"file ends inside the fmt chunk",
         [&] {
             Bytes b;
             PutTag(b, "RIFF");
             // The header claims 100 bytes, but the file ends 10 bytes into the fmt chunk body.
             Put32(b, 100);
             PutTag(b, "WAVE");
             b.insert(b.end(), shortFmt.begin(), shortFmt.end());
             return b;
         }()},
        {"extra bytes beyond the fmt chunk", Riff({Chunk("fmt ", badExtra), data})},
        {"extra bytes beyond an 18-byte fmt chunk", Riff({Chunk("fmt ", extraPastEighteen), data})},
        {"no data chunk", Riff({fmt})},
        {"data chunk longer than the file", Riff({fmt, Chunk("data", Samples, true, 1000)})},
        {"data chunk of 4 GB", Riff({fmt, Chunk("data", Samples, true, 0xFFFFFFFF)})},
        {"chunks past the end of the form are not its own", Riff({fmt, data}, "WAVE", 4)},
        {"data past the end of the form",
         [&] {
             // The form size is rewritten in its two low bytes to cover "WAVE" and the fmt chunk
             // only, so the data chunk lies outside the form.
             Bytes b = Riff({fmt, data});
             uint32_t size = uint32_t(4 + fmt.size()); // the form ends before "data"
             b[4] = uint8_t(size);
             b[5] = uint8_t(size >> 8);
             return b;
         }()},
    };
}

// Each damaged file returns 1 and sets both sizes from 99 back to 0; Load checks that the pointers
// are null.
TEST(WaveFile, RefusesDamagedFilesWithEveryOutputZero) {
    for (const BadCase& c : BadCases()) {
        SCOPED_TRACE(c.what);
        Loaded got = LoadBytes(c.file);
        EXPECT_EQ(got.result, 1);
        EXPECT_EQ(got.formatSize, 0u);
        EXPECT_EQ(got.sampleSize, 0u);
    }
}

// A path that does not exist and a path to a directory are both refused.
TEST(WaveFile, RefusesMissingFilesAndDirectories) {
    TempDir dir;
    EXPECT_EQ(Load(dir.File("missing.wav")).result, 1);
    EXPECT_EQ(Load(dir.Path().string()).result, 1);
}

// Started with its standard input closed, the program gets descriptor 0 for the first file it
// opens: a sample read through it loads like any other.
TEST(WaveFile, LoadsThroughDescriptorZero) {
    TempDir dir;
    WriteFile(dir.File("x.wav"), Riff({Pcm(1, 22050, 16), Chunk("data", Samples)}));
    // Keeps a copy of standard input on descriptor 3 or above, so that 0 can be freed and later
    // restored.
    const int savedInput = fcntl(0, F_DUPFD_CLOEXEC, 3); // -1: standard input is closed already
    if (savedInput >= 0)
        close(0);
    // The probe confirms that 0 is the lowest free descriptor, which the file opened by the loader
    // then takes.
    const int probe = open("/dev/null", O_RDONLY | O_CLOEXEC);
    const bool zeroIsNext = probe == 0;
    if (probe >= 0)
        close(probe);
    const Loaded got = zeroIsNext ? Load(dir.File("x.wav")) : Loaded{};
    // Standard input is restored before any assertion, so that a failure does not leave it closed
    // for the tests that follow.
    if (savedInput >= 0) {
        dup2(savedInput, 0);
        close(savedInput);
    }
    ASSERT_TRUE(zeroIsNext) << "descriptor 0 was not the next one free";
    EXPECT_EQ(got.result, 0);
    EXPECT_EQ(got.samples, Samples);
}

// Every prefix of a file with an odd LIST chunk and four extra format bytes, from 0 bytes up to
// one byte short, must be refused; only the whole file loads.
TEST(WaveFile, EveryCutOfAGoodFileIsRefusedSafely) {
    Bytes whole = Riff(
        {Chunk("LIST", {'a', 'b', 'c'}), FmtWithExtra(2, 1, 8000, 4, {1, 2, 3, 4}), Chunk("data", Samples)});
    TempDir dir;
    for (size_t n = 0; n < whole.size(); ++n) {
        WriteFile(dir.File("cut.wav"), Bytes(whole.begin(), whole.begin() + long(n)));
        EXPECT_EQ(Load(dir.File("cut.wav")).result, 1) << n << " bytes";
    }
    WriteFile(dir.File("cut.wav"), whole);
    EXPECT_EQ(Load(dir.File("cut.wav")).result, 0);
}

} // namespace
