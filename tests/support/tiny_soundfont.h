// A soundfont of a few hundred bytes for tests and fuzz targets that need the synthesiser to
// sound without reading the 150 MB General MIDI one: a looped tone as program 0 of bank 0 (which
// every melodic program falls back to) and a two-sample kit as program 0 of the drum bank (which
// every drum kit falls back to).
#pragma once
#include "support/sound_files.h"

#include <cmath>
#include <cstring>

namespace sound_files {

namespace tiny_soundfont {

constexpr uint16_t GenVolEnvRelease = 38;
constexpr uint16_t GenKeyRange = 43;
constexpr uint16_t GenInstrument = 41;
constexpr uint16_t GenSampleId = 53;
constexpr uint16_t GenSampleModes = 54;
constexpr uint32_t SamplePad = 46; // zero points every sample is followed by

inline void PutName(Bytes& b, const char* name) {
    char field[20] = {};
    std::strncpy(field, name, sizeof field - 1);
    b.insert(b.end(), field, field + sizeof field);
}

inline void PutGen(Bytes& b, uint16_t oper, uint16_t amount) {
    Put16(b, oper);
    Put16(b, amount);
}

inline uint16_t Range(uint8_t low, uint8_t high) {
    return uint16_t(low | (high << 8));
}

inline Bytes List(const char* type, std::initializer_list<Bytes> chunks) {
    Bytes body;
    PutTag(body, type);
    for (const Bytes& c : chunks)
        body.insert(body.end(), c.begin(), c.end());
    return Chunk("LIST", body);
}

} // namespace tiny_soundfont

inline Bytes TinySoundFont() {
    using namespace tiny_soundfont;
    // Sample 0: one cycle of a sine, looped; sample 1: a short decaying click, played once.
    constexpr uint32_t ToneLength = 64, ClickLength = 48;
    Bytes smpl;
    for (uint32_t i = 0; i < ToneLength; ++i)
        Put16(smpl, uint16_t(int16_t(12000 * std::sin(2 * M_PI * double(i) / ToneLength))));
    for (uint32_t i = 0; i < SamplePad; ++i)
        Put16(smpl, 0);
    for (uint32_t i = 0; i < ClickLength; ++i)
        Put16(smpl, uint16_t(int16_t((i % 2 ? 1 : -1) * int(16000 - 300 * i))));
    for (uint32_t i = 0; i < SamplePad; ++i)
        Put16(smpl, 0);

    // Presets: the tone on bank 0 program 0, the kit on bank 128 program 0; one zone each.
    Bytes phdr;
    const struct {
        const char* name;
        uint16_t program, bank, bag;
    } presets[] = {{"Tone", 0, 0, 0}, {"Kit", 0, 128, 1}, {"EOP", 0, 0, 2}};
    for (const auto& p : presets) {
        PutName(phdr, p.name);
        Put16(phdr, p.program);
        Put16(phdr, p.bank);
        Put16(phdr, p.bag);
        Put32(phdr, 0);
        Put32(phdr, 0);
        Put32(phdr, 0);
    }
    Bytes pbag, pgen;
    for (uint16_t zone = 0; zone <= 2; ++zone) {
        Put16(pbag, zone); // generator index: one generator a zone
        Put16(pbag, 0);    // no modulators
    }
    PutGen(pgen, GenInstrument, 0);
    PutGen(pgen, GenInstrument, 1);
    PutGen(pgen, 0, 0);
    Bytes pmod(10, 0);

    // Instruments: the tone (one zone); the kit (the click below middle C, the tone above).
    Bytes inst;
    PutName(inst, "Tone");
    Put16(inst, 0);
    PutName(inst, "Kit");
    Put16(inst, 1);
    PutName(inst, "EOI");
    Put16(inst, 3);
    Bytes igen;
    std::vector<uint16_t> zoneStarts;
    auto zone = [&](std::initializer_list<std::pair<uint16_t, uint16_t>> gens) {
        zoneStarts.push_back(uint16_t(igen.size() / 4));
        for (const auto& [oper, amount] : gens)
            PutGen(igen, oper, amount);
    };
    zone({{GenVolEnvRelease, uint16_t(-2400)}, {GenSampleModes, 1}, {GenSampleId, 0}});
    zone({{GenKeyRange, Range(0, 59)}, {GenSampleId, 1}});
    zone({{GenKeyRange, Range(60, 127)}, {GenSampleModes, 1}, {GenSampleId, 0}});
    zoneStarts.push_back(uint16_t(igen.size() / 4));
    PutGen(igen, 0, 0);
    Bytes ibag;
    for (uint16_t start : zoneStarts) {
        Put16(ibag, start);
        Put16(ibag, 0);
    }
    Bytes imod(10, 0);

    Bytes shdr;
    const struct {
        const char* name;
        uint32_t start, end, loopStart, loopEnd;
    } samples[] = {{"Sine", 0, ToneLength, 0, ToneLength},
                   {"Click", ToneLength + SamplePad, ToneLength + SamplePad + ClickLength,
                    ToneLength + SamplePad + 8, ToneLength + SamplePad + 40},
                   {"EOS", 0, 0, 0, 0}};
    for (const auto& s : samples) {
        PutName(shdr, s.name);
        Put32(shdr, s.start);
        Put32(shdr, s.end);
        Put32(shdr, s.loopStart);
        Put32(shdr, s.loopEnd);
        Put32(shdr, s.end ? 44100 : 0);
        shdr.push_back(s.end ? 60 : 0); // original pitch
        shdr.push_back(0);              // pitch correction
        Put16(shdr, 0);                 // no linked sample
        Put16(shdr, s.end ? 1 : 0);     // mono
    }

    Bytes ifil;
    Put16(ifil, 2);
    Put16(ifil, 1);
    const char engine[] = "EMU8000", name[] = "Tones"; // names are of even length, with their zero
    return Riff({List("INFO", {Chunk("ifil", ifil), Chunk("isng", Bytes(engine, engine + sizeof engine)),
                               Chunk("INAM", Bytes(name, name + sizeof name))}),
                 List("sdta", {Chunk("smpl", smpl)}),
                 List("pdta", {Chunk("phdr", phdr), Chunk("pbag", pbag), Chunk("pmod", pmod),
                               Chunk("pgen", pgen), Chunk("inst", inst), Chunk("ibag", ibag),
                               Chunk("imod", imod), Chunk("igen", igen), Chunk("shdr", shdr)})},
                "sfbk");
}

} // namespace sound_files
