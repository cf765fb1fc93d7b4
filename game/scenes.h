// The scenes' frame functions and the game's key handler (OnHotKey records the key and acts on
// Esc, S and T in every scene).
#pragma once
#include "engine/game_entry.h"

// Leaves the current scene behind the shaking-lines transition: the back buffer becomes the
// snapshot, the next scene takes over from the next pass and shows the old picture for `steps`
// presents.
void LeaveSceneWithTransition(int nextScene, int steps);
