#include "support/fake_game.h"
#include "engine/draw.h"
#include "engine/game_entry.h"
#include "engine/input.h"
#include "engine/system.h"
#include "layouts/layout.h"

FakeGame fakeGame;

void LoadAssets() {
    ++fakeGame.loadAssetsCalls;
    qeDraw::Screen(ScreenW, ScreenH, ScreenMemoryKind);
    qeDraw::SetFieldRect(FieldX0, 0, FieldX0 + 360, ScreenH);
    scene = SceneTitle;
    previousScene = 0;
}

static void Frame(int number) {
    ++fakeGame.sceneCalls[number];
    if (firstFrame)
        ++fakeGame.firstFrameSeen[number];
    if (fakeGame.onScene)
        fakeGame.onScene(number);
}

void TitleScene() {
    Frame(SceneTitle);
}
void StageOneScene() {
    Frame(SceneStageOne);
}
void StageTwoScene() {
    Frame(SceneStageTwo);
}
void StageThreeScene() {
    Frame(SceneStageThree);
}
void EndingScene() {
    Frame(SceneEnding);
}

void OnHotKey(int vk) {
    ++fakeGame.hotKeys;
    // Kept in lastKey so tests can read the key the handler saw.
    lastKey = vk;
    if (fakeGame.onHotKey)
        fakeGame.onHotKey(vk);
}
