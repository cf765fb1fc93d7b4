// The two sound effects, synthesised from oscillators and seeded noise, and the
// entry point that writes all four audio files.
#include "audio.h"
#include "audio_internal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kTwoPi = 6.283185307179586;

// xorshift32: our own generator, so the noise (and so the file) is the same on
// every libc.
struct Noise {
    uint32_t state;
    double Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<double>(state) / 2147483648.0 - 1.0;
    }
};

// A one-pole low-pass; cheap and smooth enough for effects.
struct LowPass {
    double y = 0.0;
    double Step(double x, double cutoffHz) {
        const double a = 1.0 - std::exp(-kTwoPi * cutoffHz / kRate);
        y += a * (x - y);
        return y;
    }
};

// Scales the signal to the given peak and converts it to 16-bit samples.
std::vector<int16_t> ToPcm(const std::vector<double>& signal, double peak) {
    double top = 1e-9;
    for (double s : signal) {
        top = std::max(top, std::fabs(s));
    }
    std::vector<int16_t> pcm(signal.size());
    for (size_t i = 0; i < signal.size(); ++i) {
        pcm[i] = static_cast<int16_t>(std::lround(signal[i] / top * peak * 32767.0));
    }
    return pcm;
}

// A bright downward "pew": a band-limited saw sweeping 1700 -> 520 Hz with a
// soft second voice a fifth up, a tiny noise tick for the attack, and a quick
// exponential decay. 85 ms, so volleys several times a second never pile up,
// and rolled off at the top so that hearing it for a whole stage does not tire.
std::vector<int16_t> SynthesiseShot() {
    const int length = kRate * 85 / 1000;
    std::vector<double> out(length);
    Noise noise{0x5107u};
    LowPass tone;
    LowPass tick;
    double phase = 0.0;
    double phaseFifth = 0.0;
    for (int i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double sweep = std::exp(-t / 0.030);
        const double freq = 520.0 + 1180.0 * sweep;
        phase += freq / kRate;
        phaseFifth += freq * 1.5 / kRate;
        phase -= std::floor(phase);
        phaseFifth -= std::floor(phaseFifth);
        double saw = 0.0;
        for (int h = 1; h <= 6; ++h) {
            saw += std::sin(kTwoPi * h * phase) / h;
        }
        const double fifth = std::sin(kTwoPi * phaseFifth);
        const double attack = std::min(1.0, t / 0.0015);
        const double release = std::min(1.0, (length - 1 - i) / (kRate * 0.012));
        const double env = attack * release * std::exp(-t / 0.028);
        const double body = tone.Step(saw * 0.8 + fifth * 0.25, 6500.0) * env;
        const double click = (noise.Next() - tick.Step(noise.Next(), 2000.0)) * std::exp(-t / 0.004) * 0.35;
        out[i] = body + click * attack;
    }
    // Mixed with the explosion and the music, the sum must stay clear of full scale.
    return ToPcm(out, 0.32);
}

// An explosion: a sine thump falling 110 -> 38 Hz for the punch, low-passed noise whose cutoff closes
// from 4.8 kHz to 300 Hz for the roar, and sparse crackles in the first half; soft-clipped and decaying
// to silence at 1.0 s. While the ship explodes the game starts it again every frame, so only its first
// frame is heard then, over and over: that start rises gently instead of hitting at full strength.
std::vector<int16_t> SynthesiseBom() {
    const int length = kRate;
    std::vector<double> out(length);
    Noise noise{0xB0Bu};
    LowPass roar1;
    LowPass roar2;
    LowPass crackleTone;
    double phase = 0.0;
    double crackle = 0.0;
    for (int i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double attack = std::min(1.0, t / 0.012);
        const double tail = std::min(1.0, (length - 1 - i) / (kRate * 0.15));

        phase += (38.0 + 72.0 * std::exp(-t / 0.09)) / kRate;
        phase -= std::floor(phase);
        const double thump = std::sin(kTwoPi * phase) * std::exp(-t / 0.15) * 0.95;

        const double cutoff = 300.0 + 4500.0 * std::exp(-t / 0.16);
        const double n = noise.Next();
        // Low-passed noise loses power as the cutoff closes; give part of it back so the roar carries.
        const double roar = roar2.Step(roar1.Step(n, cutoff), cutoff) * std::pow(4800.0 / cutoff, 0.3) *
                            std::exp(-t / 0.28) * 2.4;

        if (t < 0.5 && noise.Next() > 0.9965) {
            crackle = noise.Next() > 0.0 ? 1.0 : -1.0;
        }
        crackle *= 0.93;
        const double sparks = crackleTone.Step(crackle, 3000.0) * std::exp(-t / 0.25) * 0.6;

        out[i] = std::tanh((thump + roar + sparks) * 1.2) * attack * attack * tail;
    }
    return ToPcm(out, 0.45);
}

} // namespace

std::vector<uint8_t> EncodeWav(int sampleRate, const std::vector<int16_t>& samples) {
    std::vector<uint8_t> file;
    auto u16 = [&](uint32_t v) {
        file.push_back(static_cast<uint8_t>(v));
        file.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto u32 = [&](uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    auto tag = [&](const char* fourCc) {
        for (int i = 0; i < 4; ++i) {
            file.push_back(static_cast<uint8_t>(fourCc[i]));
        }
    };
    const auto dataSize = static_cast<uint32_t>(samples.size() * 2); // always even: no pad byte
    const auto rate = static_cast<uint32_t>(sampleRate);
    tag("RIFF");
    u32(36 + dataSize);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(rate);
    u32(rate * 2); // bytes per second
    u16(2);        // block alignment
    u16(16);       // bits per sample
    tag("data");
    u32(dataSize);
    for (int16_t s : samples) {
        u16(static_cast<uint16_t>(s));
    }
    return file;
}

std::vector<uint8_t> ShotSound() {
    return EncodeWav(kRate, SynthesiseShot());
}

std::vector<uint8_t> BombSound() {
    return EncodeWav(kRate, SynthesiseBom());
}

std::vector<uint8_t> StageTheme() {
    return EncodeMidi("MIDI/QRNB1.MID", ComposeStageTheme());
}

std::vector<uint8_t> EndingTheme() {
    return EncodeMidi("MIDI/QRNBEND.MID", ComposeEndingTheme());
}
