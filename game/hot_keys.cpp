// The keys that work in every scene: Esc quits, S pauses, T returns to the title.
#include "engine/input.h"
#include "engine/sound.h"
#include "engine/system.h"
#include "game/scenes.h"
#include "game/state.h"
#include "platform/messages.h"

void OnHotKey(int virtualKey) {
    lastKey = virtualKey;
    switch (virtualKey) {
    case VK_ESCAPE:
        qeSound::StopMidi();
        qeSystem::SetWait(1, 1000);
        qeSystem::Shutdown();
        break;
    case 'S':
        if (scoreState.continuePrompt != 1)
            scoreState.paused = 1 - scoreState.paused;
        break;
    case 'T':
        qeSound::StopMidi();
        ResetBackgroundAndScore();
        ResetGameState();
        ResetEnemyObjects();
        EnterTitleSettings();
        qeSystem::ChangeScene(SceneTitle);
        break;
    default:
        break;
    }
}
