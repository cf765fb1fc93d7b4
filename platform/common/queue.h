// What the queue shares with the two backends (SDL and headless).
#pragma once
#include "platform/window.h"

namespace plat::detail {

// Appends an input message (keys, mouse, activation, closing, notifications).
void PushInput(const Message& m);
// Supplied by the backend: move pending system events into the queue; with wait, block until
// at least one arrives.
void PumpEvents(bool wait);
bool QueueEmpty();
void SetWindowProc(WindowProcFn proc);
// Calls the window procedure directly, as the window system does for sent messages.
intptr_t SendToWindow(uint32_t message, uintptr_t wParam, intptr_t lParam);
// Empties the queue and the key state (start of a test, destruction of the window).
void ResetQueue();

} // namespace plat::detail
