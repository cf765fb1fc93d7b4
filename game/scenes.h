// The scenes' frame functions and the game's key handler (OnHotKey records the key and acts on
// Esc, S and T in every scene).
#pragma once
#include "engine/game_entry.h"
