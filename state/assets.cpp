/*
 * Defines each picture handle as 0 and each sound handle as -1 until loaded.
 */
#include "state/assets.h"

#define SKARDEN_DEFINE_PIC(name, path) int img##name = 0;
#define SKARDEN_DEFINE_SND(name, path) int snd##name = -1;
SKARDEN_ASSET_LIST(SKARDEN_DEFINE_PIC, SKARDEN_DEFINE_SND)
#undef SKARDEN_DEFINE_PIC
#undef SKARDEN_DEFINE_SND
