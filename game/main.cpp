// The program entry of every deliverable: the timing start-up, the game handed to the engine, then
// WinMain. The command line is not used.
#include "engine/system.h"
#include "game/scenes.h"

int main(int, char**) {
    qeSystem::InitTiming();
    RegisterGame();
    return WinMain("", 1);
}
