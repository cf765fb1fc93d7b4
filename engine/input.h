// qeInput: polled key states with edges, the command key kept for the scenes, and the mouse.
#pragma once
#include <cstdint>

// KeyState values.
using KeyState = int32_t;
constexpr KeyState KeyUp = 0;
constexpr KeyState KeyPressed = 1;
constexpr KeyState KeyReleased = 2;
constexpr KeyState KeyHeld = 3;

extern int lastKey; // virtual key of the last key-down handled by OnHotKey; 0 when none is pending
extern int mouseX;
extern int mouseY;
extern int mouseLeftDown;
extern int mouseRightDown;
extern int sysKeyMode;

namespace qeInput {

// Advances one polled key: 0 up, 1 pressed this frame, 3 held, 2 released this frame. Every key
// reads as up while a screen transition runs.
void UpdateKeyState(int virtualKey, KeyState* state);
void ClearKeyCapture();
void SetSysKeyMode(int mode);
void InitJoystick();

// Window messages: key releases and the mouse.
void OnKeyUp(int virtualKey);
void OnMouseMessage(uint32_t message, intptr_t lParam);

} // namespace qeInput
