// The game's entry points for the benchmark program, which drives the engine itself.
#include "engine/game_entry.h"

void LoadAssets() {}
void TitleScene() {}
void StageOneScene() {}
void StageTwoScene() {}
void StageThreeScene() {}
void EndingScene() {}
void OnHotKey(int) {}
