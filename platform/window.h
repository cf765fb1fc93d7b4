// The one window of the program, its message queue, the key state and the mouse cursor.
// The window procedure given at creation receives every dispatched message and the messages
// that the window system sends on its own (WM_MOVE at creation, WM_DESTROY on destruction).
#pragma once
#include "platform/messages.h"
#include <cstdint>

namespace plat {

using WindowProcFn = intptr_t (*)(uint32_t message, uintptr_t wParam, intptr_t lParam);

// Creates the main window. Windowed: captioned, client area w x h, centred on the desktop.
// Full screen: a borderless window covering the desktop. Sends WM_MOVE with the client origin.
bool CreateMainWindow(const char* caption, int w, int h, bool fullScreen, WindowProcFn proc);
bool MainWindowExists();
void ShowMainWindow();
// Destroys the window once: the procedure receives WM_DESTROY; later calls do nothing.
void DestroyMainWindow();
void MinimizeMainWindow();
void RaiseMainWindow();
void DesktopSize(int& w, int& h);

// Message queue. PeekMessage takes posted messages first, then input, then WM_QUIT; taking a
// key message updates the key state that IsKeyDown reports.
bool PeekMessage(Message& out);
void WaitMessage();
void PostMessage(uint32_t message, uintptr_t wParam, intptr_t lParam);
void PostQuitMessage(int exitCode);
intptr_t DispatchMessage(const Message& m);
intptr_t DefWindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam);
// True when an input message with this message number and wParam waits in the queue, after the
// system's pending events have been taken in; nothing is taken out of the queue.
bool InputWaiting(uint32_t message, uintptr_t wParam);

// The key's down state as of the last key message taken from the queue.
bool IsKeyDown(int vk);

// Cursor: ShowCursor keeps a display counter like the original (shown while >= 0).
int ShowCursor(bool show);
// Draws no cursor over the window until the cursor is next shown (WM_SETCURSOR in full screen).
void SetCursorNone();
void GetCursorPos(int& x, int& y);
// Confines the cursor to a screen rectangle (left, top, right, bottom); nullptr releases it.
void ClipCursor(const int* rect);

// Input method (text input) on or off.
void SetImeEnabled(bool on);

} // namespace plat
