// The game's run-time state (the records in state/game_state.h) and its resets.
#pragma once
#include "state/game_state.h"

// A new life for the player's side: reseed, then ship, shots, missiles, drops, stars, particles,
// small enemies and their shots, clocks and pause.
void ResetGameState();
// Background planes, the ship's start position and the score, lives and power count.
void ResetBackgroundAndScore();
// The enemy side: bosses, their counters, warning pictures and explosions, stage coins and every
// boss bullet pool.
void ResetEnemyObjects();
