// Handles of every picture, sound and piece of the asset table (state/assets.txt). Pictures and
// sounds are loaded once at start-up by LoadAssets and kept for the whole run: img<handle> is a
// sprite slot (0 after a failed load), snd<handle> a sound slot (-1 after a failed load);
// mid<handle> is a piece's path, played by name.
#pragma once
#include "state/asset_table.h"

#define SKARDEN_DECLARE_PIC(name, path) extern int img##name;
#define SKARDEN_DECLARE_SND(name, path) extern int snd##name;
SKARDEN_ASSET_LIST(SKARDEN_DECLARE_PIC, SKARDEN_DECLARE_SND)
#undef SKARDEN_DECLARE_PIC
#undef SKARDEN_DECLARE_SND

#define SKARDEN_DECLARE_PIECE(name, path) inline constexpr const char* mid##name = path;
SKARDEN_PIECES(SKARDEN_DECLARE_PIECE)
#undef SKARDEN_DECLARE_PIECE
