// The small enemies: up to 15 at a time, each in a fixed slot. A stage scene spawns into a slot,
// moves every slot with a movement pattern and draws it with a kind, both chosen per slot; a hit
// turns the enemy into a 20-frame explosion that drops the slot's coin and frees the slot.
#pragma once
#include "state/small_enemies.h"

void ResetSmallEnemies();

// A new enemy at the top of the field, with a random column, speeds and explosion; nothing while
// the slot is in play.
void SpawnSmallEnemy(int slot);
// One step of movement pattern 0 to 10 for an active slot, then, active or not, the cull: a slot
// wholly off the screen is freed.
void MoveEnemy(int slot, int pattern);
// Draws the enemy with its look (kind 0 to 6) and engine flames; once hit, one frame of its
// explosion instead, which drops the slot's coin and frees the slot after 20 frames.
void DrawSmallEnemy(int slot, int kind);
