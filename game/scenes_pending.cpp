// Scenes that are not built yet run nothing.
#include "game/scenes.h"

void StageOneScene() {}
void StageTwoScene() {}
void StageThreeScene() {}
