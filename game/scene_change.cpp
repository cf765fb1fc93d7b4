/*
 * Starts the shaking-lines transition, then asks the engine for nextScene.
 */
#include "engine/draw.h"
#include "engine/system.h"
#include "game/scenes.h"

void LeaveSceneWithTransition(int nextScene, int steps) {
    qeDraw::StartTransition(TransitionShakingLines, steps);
    qeSystem::ChangeScene(nextScene);
}
