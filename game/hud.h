// The status line, the continue prompt and the ranking table.
#pragma once

// Score, high score, lives and power count along the top of the field.
void DrawStatus();
// With no lives left: shows the continue picture once, pauses the stage and stops the ship. The
// stage scene answers the prompt.
void PromptContinueAtGameOver();
// The seven-row ranking table, with the high score in place of the first row it reaches.
void DrawRanking();
