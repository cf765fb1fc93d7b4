// The collision and scoring pass: the ship picking up the power-up item and the coins, and the
// ship's shots (moved here) hitting small enemies and bosses. The pass only raises flags through the
// hit callbacks and adds points; the flagged objects act on the flags in their own code later.
#pragma once

// Once a frame, after the present and the ship's move.
void ResolveHits();

// Adds points while a game is being scored, caps the score at 999,999,999 and lets the high score
// follow it.
void AddScore(int points);

// The hit callbacks.
void OnPowerUpCollected();           // the item is settled by its next drawing
void OnCoinCollected_Drop(int coin); // the coin's sparkle starts
void OnEnemyHit(int enemy);          // the small enemy explodes from its next drawing on
void OnBossHit_B1();                 // the boss's hit flag
void OnBossHit_B2();
void OnBossHit_B3();
