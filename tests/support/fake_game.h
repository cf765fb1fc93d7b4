// A stand-in for the game in engine tests: counts the calls the engine makes into the game and
// lets a test act inside a scene frame or a key handler.
#pragma once
#include <functional>

struct FakeGame {
    int loadAssetsCalls = 0;
    int sceneCalls[11] = {};     // by scene number
    int firstFrameSeen[11] = {}; // calls that saw firstFrame = 1
    int hotKeys = 0;
    std::function<void(int scene)> onScene; // runs inside every scene frame
    std::function<void(int vk)> onHotKey;   // runs inside OnHotKey after lastKey is stored
};

extern FakeGame fakeGame;
