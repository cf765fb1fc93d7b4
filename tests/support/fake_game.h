// A stand-in for the game in engine tests: the same scene numbers and table shape as the game's,
// counting the calls the engine makes into it and letting a test act inside a scene frame or a key
// handler.
#pragma once
#include <functional>

constexpr int SceneTitle = 1;
constexpr int SceneStageOne = 2;
constexpr int SceneStageTwo = 3;
constexpr int SceneStageThree = 5;
constexpr int SceneEnding = 10;

struct FakeGame {
    int loadAssetsCalls = 0;
    int sceneCalls[11] = {};     // by scene number
    int firstFrameSeen[11] = {}; // calls that saw firstFrame = 1
    int hotKeys = 0;
    std::function<void(int scene)> onScene; // runs inside every scene frame
    std::function<void(int vk)> onHotKey;   // runs inside the key handler after lastKey is stored
};

extern FakeGame fakeGame;

// The stand-in's asset loader: the display set-up, then the title scene.
void LoadAssets();
// Hands the engine the stand-in's table.
void RegisterGame();
