// What a sound buffer accepts: the sample encodings, channel counts, rates and sizes that both
// backends take, and everything around their edges that they refuse.
#include "platform/common/sample_format.h"
#include "support/sound_files.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

// A format block: the 18-byte header, and for the extensible kind its 22 extra bytes naming a
// plain tag as its sub-format (with `extraSize` as the size the header gives them).
sound_files::Bytes Format(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, uint16_t subTag = 0,
                          uint16_t extraSize = 22, bool standardTail = true) {
    // The plain kinds get a zero extra-size field after the body, so their header ends there with
    // no extra bytes.
    sound_files::Bytes bytes = sound_files::FmtBody(tag, channels, rate, bits);
    if (tag != plat::WaveFormatExtensible) {
        sound_files::Put16(bytes, 0);
        return bytes;
    }
    // The extra bytes are appended whatever `extraSize` says, so 21 makes the header claim one
    // byte fewer than follows; the ExtensibleExtraCut case expects that to be refused.
    sound_files::Put16(bytes, extraSize);
    const sound_files::Bytes extra = sound_files::ExtensibleExtra(subTag, bits);
    bytes.insert(bytes.end(), extra.begin(), extra.end());
    // Flipping the low bit of the last extra byte changes the tail that the
    // ExtensibleOtherSubFormat case expects to be refused.
    if (!standardTail)
        bytes.back() ^= 1;
    return bytes;
}

// One row per format: the bytes, the data size handed to the check, and whether it must pass; the
// last three fields are compared only for accepted rows.
struct Case {
    const char* name;
    std::vector<uint8_t> format;
    uint32_t size;
    bool accepted;
    SDL_AudioFormat encoding = 0; // when accepted
    int channels = 0;
    uint32_t frameBytes = 0;
};

TEST(SampleFormat, EachFormatIsTakenOrRefusedAtItsEdges) {
    using plat::WaveFormatExtensible, plat::WaveFormatPcm, plat::WaveFormatFloat;
    // Rows come in pairs across each edge: rates 100 and 200000 pass while 99 and 200001 fail, and
    // eight extensible channels pass while nine fail. `frameBytes` is channels times bytes per
    // sample, so eight 16-bit channels give 8 × 2 = 16.
    const Case cases[] = {
        {"Pcm16Mono", Format(WaveFormatPcm, 1, 22050, 16), 4, true, AUDIO_S16LSB, 1, 2},
        {"Pcm8Stereo", Format(WaveFormatPcm, 2, 11025, 8), 4, true, AUDIO_U8, 2, 2},
        {"Float32Stereo", Format(WaveFormatFloat, 2, 44100, 32), 8, true, AUDIO_F32LSB, 2, 8},
        {"ThreeBytes", Format(WaveFormatPcm, 1, 22050, 8), 3, false},
        {"LargestSize", Format(WaveFormatPcm, 1, 22050, 8), plat::MaxSampleBytes, true, AUDIO_U8, 1, 1},
        {"OverTheLargestSize", Format(WaveFormatPcm, 1, 22050, 8), plat::MaxSampleBytes + 1, false},
        {"RateBelow100", Format(WaveFormatPcm, 1, 99, 16), 4, false},
        {"Rate100", Format(WaveFormatPcm, 1, 100, 16), 4, true, AUDIO_S16LSB, 1, 2},
        {"Rate200000", Format(WaveFormatPcm, 1, 200000, 16), 4, true, AUDIO_S16LSB, 1, 2},
        {"RateOver200000", Format(WaveFormatPcm, 1, 200001, 16), 4, false},
        {"NoChannels", Format(WaveFormatPcm, 0, 22050, 16), 4, false},
        {"ThreePlainChannels", Format(WaveFormatPcm, 3, 22050, 16), 12, false},
        {"Pcm24", Format(WaveFormatPcm, 1, 22050, 24), 6, false},
        {"PlainPcm32", Format(WaveFormatPcm, 1, 22050, 32), 4, false},
        {"ExtensiblePcm32", Format(WaveFormatExtensible, 1, 22050, 32, WaveFormatPcm), 4, true, AUDIO_S32LSB,
         1, 4},
        {"ExtensibleEightChannels", Format(WaveFormatExtensible, 8, 22050, 16, WaveFormatPcm), 16, true,
         AUDIO_S16LSB, 8, 16},
        {"ExtensibleNineChannels", Format(WaveFormatExtensible, 9, 22050, 16, WaveFormatPcm), 18, false},
        {"ExtensibleExtraCut", Format(WaveFormatExtensible, 1, 22050, 16, WaveFormatPcm, 21), 4, false},
        {"ExtensibleOtherSubFormat", Format(WaveFormatExtensible, 1, 22050, 16, WaveFormatPcm, 22, false), 4,
         false},
        {"Adpcm", Format(2, 1, 22050, 4), 4, false},
    };
    for (const Case& c : cases) {
        plat::detail::SampleLayout layout{};
        const auto* format = reinterpret_cast<const plat::WaveFormatEx*>(c.format.data());
        // ASSERT ends the test at the first row whose verdict differs, and the row's name is
        // printed with it.
        ASSERT_EQ(plat::detail::DescribeSampleFormat(format, c.size, layout), c.accepted) << c.name;
        if (c.accepted) {
            // Packing the four fields into one array prints them all on a mismatch; int64_t holds
            // the unsigned 32-bit rate without a sign change.
            EXPECT_EQ(
                (std::array<int64_t, 4>{layout.format, layout.channels, layout.rate, layout.frameBytes}),
                (std::array<int64_t, 4>{c.encoding, c.channels, int64_t(format->samplesPerSec),
                                        c.frameBytes}))
                << c.name;
        }
    }
    // A block whose alignment is not its channels times its sample size.
    std::vector<uint8_t> skewed = Format(WaveFormatPcm, 2, 22050, 16);
    // Stereo 16-bit needs 2 × 2 = 4 here, so 2 disagrees with the channels even though the size of
    // 4 is one whole frame.
    reinterpret_cast<plat::WaveFormatEx*>(skewed.data())->blockAlign = 2;
    plat::detail::SampleLayout layout{};
    EXPECT_FALSE(plat::detail::DescribeSampleFormat(
        reinterpret_cast<const plat::WaveFormatEx*>(skewed.data()), 4, layout));
}

} // namespace
