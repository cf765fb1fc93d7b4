/*
 * Keeps input state for the scenes: polled keys move through up, pressed, held and released,
 * lastKey clears when its key is released, and mouse messages set the position and button flags.
 */
#include "engine/input.h"
#include "engine/draw.h"
#include "platform/messages.h"
#include "platform/window.h"

int lastKey = 0;
int mouseX = 0;
int mouseY = 0;
int mouseLeftDown = 0;
int mouseRightDown = 0;
int sysKeyMode = 0;

namespace qeInput {

void UpdateKeyState(int virtualKey, KeyState* state) {
    bool down = plat::IsKeyDown(virtualKey);
    switch (*state) {
    case KeyUp:
        *state = down ? KeyPressed : KeyUp;
        break;
    case KeyPressed:
    case KeyHeld:
        *state = down ? KeyHeld : KeyReleased;
        break;
    default:
        *state = down ? KeyHeld : KeyUp;
        break;
    }
    // Applied after the switch, so a key pressed during a transition stays up and reads as pressed
    // on the first poll after the transition ends.
    if (screenTransition.counter != 0)
        *state = KeyUp;
}

void ClearKeyCapture() {
    lastKey = 0;
}
void SetSysKeyMode(int mode) {
    sysKeyMode = mode;
}

// The joystick is read by nothing in the game, so it is not opened.
void InitJoystick() {}

void OnKeyUp(int virtualKey) {
    if (virtualKey == lastKey)
        lastKey = 0;
}

void OnMouseMessage(uint32_t message, intptr_t lParam) {
    switch (message) {
    case WM_MOUSEMOVE:
        // x is the low 16 bits and y the next 16, both unsigned: lParam 0x00300020 gives x 32, y
        // 48.
        mouseX = int(lParam & 0xFFFF);
        mouseY = int((lParam >> 16) & 0xFFFF);
        break;
    case WM_LBUTTONDOWN:
        mouseLeftDown = 1;
        break;
    case WM_LBUTTONUP:
        mouseLeftDown = 0;
        break;
    case WM_RBUTTONDOWN:
        mouseRightDown = 1;
        break;
    case WM_RBUTTONUP:
        mouseRightDown = 0;
        break;
    default:
        break;
    }
}

} // namespace qeInput
