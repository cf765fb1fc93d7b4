/*
 * Stands in for the game in engine tests: RegisterGame gives the engine a load step, a key handler
 * and five scenes, which only count their calls in fakeGame and forward the scene number or key to
 * a test's optional callback.
 */
#include "support/fake_game.h"
#include "engine/draw.h"
#include "engine/input.h"
#include "engine/system.h"
#include "layouts/layout.h"
#include "platform/messages.h"

#include <iterator>

FakeGame fakeGame;

void LoadAssets() {
    ++fakeGame.loadAssetsCalls;
    qeDraw::Screen(ScreenW, ScreenH, ScreenMemoryKind);
    qeDraw::SetFieldRect(FieldX0, 0, FieldX0 + 360, ScreenH);
    qeSystem::ChangeScene(SceneTitle);
}

namespace {

// One instance per scene number, so each table entry counts into its own slot.
template <int Number> void Frame() {
    ++fakeGame.sceneCalls[Number];
    if (firstFrame)
        ++fakeGame.firstFrameSeen[Number];
    if (fakeGame.onScene)
        fakeGame.onScene(Number);
}

void OnKeyDown(int vk) {
    ++fakeGame.hotKeys;
    lastKey = vk;
    if (fakeGame.onHotKey)
        fakeGame.onHotKey(vk);
}

constexpr GameScene Scenes[] = {
    {SceneTitle, Frame<SceneTitle>},       {SceneStageOne, Frame<SceneStageOne>},
    {SceneStageTwo, Frame<SceneStageTwo>}, {SceneStageThree, Frame<SceneStageThree>},
    {SceneEnding, Frame<SceneEnding>},
};

} // namespace

void RegisterGame() {
    qeSystem::SetGame({LoadAssets, OnKeyDown, Scenes, int(std::size(Scenes)), VK_ESCAPE});
}
