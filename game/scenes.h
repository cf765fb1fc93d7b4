// The game's scenes as the engine runs them: their numbers, their frame functions, the key handler
// that works in every scene, and the table that hands all of it to the engine.
#pragma once

// Scene numbers.
constexpr int SceneTitle = 1;
constexpr int SceneStageOne = 2;
constexpr int SceneStageTwo = 3;
constexpr int SceneStageThree = 5;
constexpr int SceneEnding = 10;

void TitleScene();
void StageOneScene();
void StageTwoScene();
void StageThreeScene();
void EndingScene();
// Records the key for the scenes and acts on Esc, S and T in every scene.
void OnHotKey(int virtualKey);

// The title's play settings: keyboard control, no no-death start, no ship. Set on entering the
// title and by T.
void EnterTitleSettings();

// Hands the engine the game's table: the asset loader, OnHotKey and the scenes by number. The
// program calls it before WinMain.
void RegisterGame();

// Leaves the current scene behind the shaking-lines transition: the back buffer becomes the
// snapshot, the next scene takes over from the next pass and shows the old picture for `steps`
// presents.
void LeaveSceneWithTransition(int nextScene, int steps);
