// The game as the engine sees it.
#include "engine/system.h"
#include "game/assets.h"
#include "game/scenes.h"
#include "platform/messages.h"

#include <iterator>

namespace {

// Pairs each scene number from scenes.h with its frame function; a new scene needs a row here.
constexpr GameScene Scenes[] = {
    {SceneTitle, TitleScene},           {SceneStageOne, StageOneScene}, {SceneStageTwo, StageTwoScene},
    {SceneStageThree, StageThreeScene}, {SceneEnding, EndingScene},
};

// Keeps only the path of each SKARDEN_PIECES entry, so Pieces lists the files in the macro's
// order.
#define SKARDEN_PIECE_FILE(name, path) path,
constexpr const char* Pieces[] = {SKARDEN_PIECES(SKARDEN_PIECE_FILE)};
#undef SKARDEN_PIECE_FILE

} // namespace

void RegisterGame() {
    qeSystem::SetGame(
        {LoadAssets, OnHotKey, Scenes, int(std::size(Scenes)), VK_ESCAPE, Pieces, int(std::size(Pieces))});
}
