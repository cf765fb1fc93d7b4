// Controls of the headless platform, for tests: a virtual clock, a message queue that tests
// fill, a virtual window, and records of what the program asked of the platform.
#pragma once
#include "platform/messages.h"
#include <cstdint>
#include <string>
#include <vector>

namespace headless {

struct WindowRecord {
    bool exists = false;
    bool shown = false;
    bool fullScreen = false;
    int width = 0;
    int height = 0;
    int x = 0; // client origin on the virtual desktop
    int y = 0;
    std::string caption;
    int raiseCount = 0;
    int minimizeCount = 0;
    int destroyCount = 0;
};

// A fresh platform: empty queue and key state, clock at 0, no window, no lock, no records.
void Reset();

// Virtual clock. The millisecond clock and the performance counter run from the same time.
void SetTimeMs(uint32_t ms);
void AdvanceMs(uint32_t ms);
void AdvanceUs(uint64_t us);
// 0 means there is no performance counter. Default 1,000,000 ticks per second.
void SetPerformanceFrequency(uint64_t ticksPerSecond);
uint32_t SleptMs(); // total of all plat::Sleep calls

// Input, as if from the user: appended to the input queue.
void PostInput(uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0);
void PressKey(int vk);   // WM_KEYDOWN
void ReleaseKey(int vk); // WM_KEYUP
void SetCursorPos(int x, int y);
// Whether the program's next peek finds a message (input, posted or quit).
bool MessagesWaiting();
void SetDesktopSize(int w, int h);
// No display answers: the program's window cannot be made.
void SetNoDisplay(bool none);

const WindowRecord& Window();
int CursorShowCounter();
bool CursorClipped();
bool ImeEnabled();

// Message boxes shown ("caption|text") and beeps sounded.
const std::vector<std::string>& MessageBoxes();
int BeepCount();

// The messages the window procedure passed on to the default procedure, which handles them as
// the window system would and returns 0; a message the procedure refused never appears here.
const std::vector<Message>& PassedToDefault();
void ClearPassedToDefault();

// Called whenever the program looks for new messages (each look of the main loop), so that a test
// can act between passes of a loop it does not drive itself.
void SetPumpHook(void (*hook)());

// Single-instance lock: held elsewhere is a copy of the same user on the same display (a start
// hands over to it); unavailable is a lock that cannot be had (a start plays without it).
void SetLockHeldElsewhere(bool held);
void SetLockUnavailable(bool unavailable);
bool LockHeld();
int ActivateRequests();

void SetModuleFileName(const char* path);

} // namespace headless
