// Scoring and the hit callbacks through which the ship's weapons flag what they touched; the flagged
// objects act on the flags in their own code on later frames.
#pragma once

// Adds points while a game is being scored, caps the score at 999,999,999 and lets the high score
// follow it.
void AddScore(int points);

// Small enemy i was hit: it explodes from its next drawing on.
void OnEnemyHit(int enemy);
