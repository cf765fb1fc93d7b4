#include "game/assets.h"
#include "engine/draw.h"
#include "engine/sound.h"
#include "engine/system.h"
#include "game/scenes.h"
#include "game/state.h"
#include "layouts/layout.h"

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
    qeSystem::ChangeScene(SceneTitle);
}
