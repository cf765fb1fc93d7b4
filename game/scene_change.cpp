#include "engine/draw.h"
#include "engine/system.h"
#include "game/scenes.h"
#include "layouts/layout.h"

void LeaveSceneWithTransition(int nextScene, int steps) {
    screenTransition.kind = 3;
    screenTransition.stepCount = steps;
    qeDraw::GrabScreenRect(1, 0, 0, ScreenW, ScreenH);
    scene = nextScene;
    previousScene = 0;
    screenTransition.counter = steps;
    screenTransition.direction = -1;
}
