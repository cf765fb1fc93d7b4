// Handles of every picture and sound of the game, loaded once at start-up by LoadAssets and kept for
// the whole run: img<file name> is a sprite slot (0 after a failed load), snd<file name> a sound
// slot (-1 after a failed load).
#pragma once
#include "state/asset_list.h"

#define SKARDEN_DECLARE_PIC(name, path) extern int img##name;
#define SKARDEN_DECLARE_SND(name, path) extern int snd##name;
SKARDEN_ASSET_LIST(SKARDEN_DECLARE_PIC, SKARDEN_DECLARE_SND)
#undef SKARDEN_DECLARE_PIC
#undef SKARDEN_DECLARE_SND
