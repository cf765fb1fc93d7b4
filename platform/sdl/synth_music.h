// The synthesiser's side of the music, apart from the mixer and the reading of the soundfont:
// which instruments stay in memory, how the synthesiser is set back between pieces, and the open
// piece's player with its end counted in mixed frames. The game's music and the fuzz target that
// plays pieces the way the game does share it. None of it locks: the caller keeps the mixer
// thread out.
#pragma once
#include "platform/common/sequencer.h"

#include <cstdint>
#include <fluidsynth.h>
#include <span>
#include <vector>

namespace plat::sdl {

// Selects on a spare channel every instrument of `programs` that `into` does not hold yet
// (reading its samples), and adds it to `into`. Past the last spare channel, nothing more is held.
void HoldPrograms(fluid_synth_t* s, std::vector<detail::MidiProgram>& into,
                  const std::vector<detail::MidiProgram>& programs);
// The same for every instrument the piece selects.
void HoldPiecePrograms(fluid_synth_t* s, std::vector<detail::MidiProgram>& into,
                       const std::vector<uint8_t>& bytes);

// The piece channels as a new synthesiser has them, for a new piece; the spare ones keep theirs.
void ResetPieceChannels(fluid_synth_t* s);

// Off the mixer thread: cuts every voice and renders until what rang on in the reverb and the
// chorus is silent, so that the next piece starts as on a new synthesiser.
void Settle(fluid_synth_t* s, int rate);

// The open piece's player, and where the piece stands against its end (its last event, in
// frames at the synthesiser's rate; negative when unknown).
struct PiecePlayer {
    fluid_player_t* player = nullptr;
    int64_t lengthFrames = 0;
    int64_t framesLeft = 0;
    bool counting = false; // playing towards its end
    // Stopped where it stands: not rendered, so its player, which follows the mix, waits.
    bool paused = false;
};

// Stops and deletes the player and lets the notes go (s may be null).
void HaltPiece(fluid_synth_t* s, PiecePlayer& p);
// Plays the piece from its start with a new player; a piece the player refuses never sounds and
// never ends.
void StartPiece(fluid_synth_t* s, PiecePlayer& p, std::span<const uint8_t> piece);
// Plays on from where PausePiece left the piece, or from its start when nothing is left of it.
void ResumePiece(fluid_synth_t* s, PiecePlayer& p, std::span<const uint8_t> piece);
void PausePiece(PiecePlayer& p);

enum class MixEnd { None, Ended, Failed };
// One mix of the music: `frames` frames of 16-bit stereo rendered into out (silence while
// paused), counted against the piece's end. Ended when the piece has reached it; Failed when the
// player gave up well before it (a piece it could not read, whose end would never come).
MixEnd MixPiece(fluid_synth_t* s, PiecePlayer& p, int16_t* out, int frames, int rate);

} // namespace plat::sdl
