// Entry points of the game that are not built yet: the scenes run nothing.
#include "engine/draw.h"
#include "engine/game_entry.h"
#include "engine/input.h"
#include "engine/sound.h"
#include "engine/system.h"
#include "layouts/layout.h"
#include "platform/messages.h"

void LoadAssets() {
    qeDraw::Screen(ScreenW, ScreenH, ScreenMemoryKind);
    qeDraw::SetFieldRect(FieldX0, 0, FieldX0 + 360, ScreenH);
    scene = SceneTitle;
    previousScene = 0;
}

void TitleScene() {}
void StageOneScene() {}
void StageTwoScene() {}
void StageThreeScene() {}
void EndingScene() {}

void OnHotKey(int virtualKey) {
    lastKey = virtualKey;
    if (virtualKey == VK_ESCAPE) {
        qeSound::StopMidi();
        qeSystem::SetWait(1, 1000);
        qeSystem::Shutdown();
    }
}
