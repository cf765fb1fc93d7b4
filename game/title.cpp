// The title scene: the picture over the moving background, and the start keys.
#include "engine/draw.h"
#include "engine/input.h"
#include "engine/sound.h"
#include "engine/system.h"
#include "game/assets.h"
#include "game/backgrounds.h"
#include "game/scenes.h"
#include "game/state.h"
#include "layouts/layout.h"
#include "platform/messages.h"

// The title's first-frame defaults are keyboard on, mouse off and no-death off. Ship type 0 keeps
// DrawPlayerShots and RunRayBeam from drawing until a start sets type 1.
void EnterTitleSettings() {
    playerState.mouseControl = 0;
    playerState.keyboardControl = 1;
    playerState.noDeath = 0;
    playerState.shipType = 0;
}

namespace {

// A start from the title: full reset, play settings, and the shaking-lines transition.
void StartGame(int stageScene, int key) {
    playerState.shipType = 1;
    ResetBackgroundAndScore();
    // Runs after ResetBackgroundAndScore, so its ResetPowerUpItem(false) is the last of the two
    // calls; level is then raised from that reset's 0 to 1.
    ResetGameState();
    ResetEnemyObjects();
    playerState.level = 1;
    scoreState.scoringMode = 1;
    scoreState.scoringSubMode = 0;
    if (key == 'P')
        scoreState.lives = 999;
    if (key == 'O')
        playerState.noDeath = 1;
    LeaveSceneWithTransition(stageScene, 26);
    // Clearing the key keeps a later title frame from acting on it again.
    lastKey = 0;
}

} // namespace

void TitleScene() {
    if (firstFrame == 1)
        EnterTitleSettings();
    qeDraw::ClearBackBuffer();
    DrawBackgroundPlane_8();
    RunStarfield(200, 150);
    DrawBackgroundPlane_4();
    DrawBackgroundPlane_3();
    DrawHomeBase();
    // The 440 x 480 title cell sits 40 left of the field's edge and is centred vertically.
    qeDraw::DrawObject(FieldX0 - 40, (ScreenH - 480) / 2, imgTITLEC, 0, 0, 440, 480);
    qeDraw::SetVSync(1);
    qeDraw::PresentFrame();
    qeSystem::Sleep(5);

    // Return, F1, P and O start stage one, where P also sets 999 lives and O sets no-death. F2 and
    // F3 start stages two and three. M and K switch the control mode without starting.
    switch (lastKey) {
    case VK_RETURN:
    case VK_F1:
    case 'P':
    case 'O':
        StartGame(SceneStageOne, lastKey);
        break;
    case VK_F2:
        StartGame(SceneStageTwo, lastKey);
        break;
    case VK_F3:
        StartGame(SceneStageThree, lastKey);
        break;
    case 'M':
        playerState.mouseControl = 1;
        playerState.keyboardControl = 0;
        lastKey = 0;
        break;
    case 'K':
        playerState.mouseControl = 0;
        playerState.keyboardControl = 1;
        lastKey = 0;
        break;
    default:
        break;
    }
}
