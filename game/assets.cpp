#include "game/assets.h"
#include "engine/draw.h"
#include "engine/sound.h"
#include "engine/system.h"
#include "game/state.h"
#include "layouts/layout.h"

#define SKARDEN_DEFINE_PIC(name, path) int img##name = 0;
#define SKARDEN_DEFINE_SND(name, path) int snd##name = -1;
SKARDEN_ASSET_LIST(SKARDEN_DEFINE_PIC, SKARDEN_DEFINE_SND)
#undef SKARDEN_DEFINE_PIC
#undef SKARDEN_DEFINE_SND

void LoadAssets() {
    qeDraw::Screen(ScreenW, ScreenH, ScreenMemoryKind);
    qeDraw::SetFieldRect(FieldX0, 0, FieldX0 + 360, ScreenH);
    // Results are not tested: a failed load has shown its box and loading goes on.
#define SKARDEN_LOAD_PIC(name, path) img##name = qeDraw::LoadObject(path, 1);
#define SKARDEN_LOAD_SND(name, path) snd##name = qeSound::LoadObject(path, 1);
    SKARDEN_ASSET_LIST(SKARDEN_LOAD_PIC, SKARDEN_LOAD_SND)
#undef SKARDEN_LOAD_PIC
#undef SKARDEN_LOAD_SND
    scoreState.highScore = 500;
    ResetBackgroundAndScore();
    scene = SceneTitle;
    previousScene = 0;
}
