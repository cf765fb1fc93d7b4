// The asset loader; the handles it fills are in state/assets.h.
#pragma once
#include "state/assets.h"

// Sets up the display, loads every picture and sound, sets the high score and selects the title.
void LoadAssets();
