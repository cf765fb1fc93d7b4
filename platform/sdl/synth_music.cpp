#include "platform/sdl/synth_music.h"
#include "platform/sdl/synth_settings.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace plat::sdl {
namespace {

// A stopped piece rings on in the reverb for a second or two; after this much it is taken as
// gone whatever is left.
constexpr int MaxSettleSeconds = 10;
constexpr int SettleFrames = 512;
// Far below the least step of the 16-bit output, so that it cannot move the dither by a step.
constexpr float SilentLevel = 1.0f / (1 << 22);

} // namespace

// As the piece's channel will select it: the drum channel's kind, the bank select's bytes, then
// the program change. When the spare channels are all taken, the rest are read when the piece
// selects them.
void HoldPrograms(fluid_synth_t* s, std::vector<detail::MidiProgram>& into,
                  const std::vector<detail::MidiProgram>& programs) {
    for (const detail::MidiProgram& p : programs) {
        if (std::find(into.begin(), into.end(), p) != into.end())
            continue;
        const int channel = PieceChannels + int(into.size());
        if (channel >= SynthChannels)
            return;
        fluid_synth_set_channel_type(s, channel, p.drums ? CHANNEL_TYPE_DRUM : CHANNEL_TYPE_MELODIC);
        fluid_synth_cc(s, channel, 0, p.bankMsb);
        fluid_synth_cc(s, channel, 32, p.bankLsb);
        fluid_synth_program_change(s, channel, p.program);
        into.push_back(p);
    }
}

void HoldPiecePrograms(fluid_synth_t* s, std::vector<detail::MidiProgram>& into,
                       const std::vector<uint8_t>& bytes) {
    HoldPrograms(s, into, detail::MidiProgramsUsed(bytes.data(), bytes.size()));
}

// A piece that starts over keeps its channels as they are, as its last notes fade. A system reset
// would do this, but it resets the spare channels too and so lets go of the samples they hold.
void ResetPieceChannels(fluid_synth_t* s) {
    // A mode message on the first channel (mono, omni off) regroups every channel, and may leave
    // all but that one unable to play: one poly group of them all again, as a new synthesiser has.
    fluid_synth_reset_basic_channel(s, -1);
    fluid_synth_set_basic_channel(s, 0, FLUID_CHANNEL_MODE_OMNION_POLY, SynthChannels);
    for (int channel = 0; channel < PieceChannels; ++channel) {
        fluid_synth_cc(s, channel, 121, 0); // reset all controllers
        // and those that it leaves as they are
        const struct {
            int number, value;
        } controllers[] = {{0, 0},  {32, 0}, {7, 100}, {39, 0}, {10, 64}, {42, 0}, {8, 64}, {40, 0},
                           {91, 0}, {92, 0}, {93, 0},  {94, 0}, {95, 0},  {5, 0},  {37, 0}, {84, 0}};
        for (const auto& c : controllers)
            fluid_synth_cc(s, channel, c.number, c.value);
        for (int sound = 70; sound <= 79; ++sound)
            fluid_synth_cc(s, channel, sound, 64);
        fluid_synth_pitch_wheel_sens(s, channel, 2);
        fluid_synth_program_change(s, channel, 0);
    }
}

// The chorus's sweep is then set back to where a new synthesiser starts it.
void Settle(fluid_synth_t* s, int rate) {
    fluid_synth_all_sounds_off(s, -1);
    float scratch[SettleFrames * 2];
    for (int64_t rendered = 0; rendered < int64_t(MaxSettleSeconds) * rate; rendered += SettleFrames) {
        fluid_synth_write_float(s, SettleFrames, scratch, 0, 2, scratch, 1, 2);
        float peak = 0;
        for (float v : scratch)
            peak = std::max(peak, std::abs(v));
        if (peak < SilentLevel && fluid_synth_get_active_voice_count(s) == 0)
            break;
    }
    double speed = 0;
    if (fluid_synth_get_chorus_group_speed(s, 0, &speed) == FLUID_OK)
        fluid_synth_set_chorus_group_speed(s, -1, speed);
}

void HaltPiece(fluid_synth_t* s, PiecePlayer& p) {
    if (p.player) {
        fluid_player_stop(p.player);
        delete_fluid_player(p.player);
        p.player = nullptr;
    }
    p.counting = false;
    p.paused = false;
    if (s)
        fluid_synth_all_notes_off(s, -1);
}

void StartPiece(fluid_synth_t* s, PiecePlayer& p, std::span<const uint8_t> piece) {
    HaltPiece(s, p);
    for (int channel = 0; channel < PieceChannels; ++channel)
        fluid_synth_cc(s, channel, 121, 0); // reset all controllers, as at a piece's start
    p.player = new_fluid_player(s);
    if (!p.player || fluid_player_add_mem(p.player, piece.data(), piece.size()) != FLUID_OK ||
        fluid_player_play(p.player) != FLUID_OK) {
        if (p.player)
            delete_fluid_player(p.player);
        p.player = nullptr;
        return;
    }
    p.framesLeft = p.lengthFrames;
    p.counting = true;
}

// The player's own stop and play would pause it too, but with more than sixteen channels the
// library's player then writes past its end.
void ResumePiece(fluid_synth_t* s, PiecePlayer& p, std::span<const uint8_t> piece) {
    if (p.player && p.framesLeft > 0) {
        p.paused = false;
        p.counting = true;
    } else {
        StartPiece(s, p, piece);
    }
}

void PausePiece(PiecePlayer& p) {
    p.counting = false;
    p.paused = p.player != nullptr;
}

// The end is the time of the piece's last event, as a hardware sequencer reports it; the
// synthesiser lets the last notes fade on its own.
MixEnd MixPiece(fluid_synth_t* s, PiecePlayer& p, int16_t* out, int frames, int rate) {
    if (p.paused) {
        std::memset(out, 0, size_t(frames) * 4);
        return MixEnd::None;
    }
    fluid_synth_write_s16(s, frames, out, 0, 2, out, 1, 2);
    if (!p.counting)
        return MixEnd::None;
    p.framesLeft -= frames;
    if (p.framesLeft <= 0) {
        p.counting = false;
        return MixEnd::Ended;
    }
    // Near the end, the player's own rounding may finish it first.
    if (p.framesLeft > rate / 20 && fluid_player_get_status(p.player) == FLUID_PLAYER_DONE) {
        p.counting = false;
        return MixEnd::Failed;
    }
    return MixEnd::None;
}

} // namespace plat::sdl
