// The game's entry points that the engine calls: the asset loader, the scene frame functions and
// the key handler. The game library defines them.
#pragma once

void LoadAssets();
void TitleScene();
void StageOneScene();
void StageTwoScene();
void StageThreeScene();
void EndingScene();
void OnHotKey(int virtualKey);
