// Frame pacing at 60 frames per second, the frame time step, the wait slots, and the timing
// start-up that runs before WinMain.
#include "engine/draw.h"
#include "engine/input.h"
#include "engine/system.h"
#include "platform/clock.h"

#include <cstdlib>

float dt = 0;
int useCounter = 0;
int64_t counterFrequency = 0;
int64_t ticksPerFrame = 0;
int64_t lastDueTick = 0;
int frameLimiter = 0;
uint32_t lastFrameMs = 0;
int32_t waitSlots[WaitSlotCount + 1] = {};

namespace {

// The pacer's clock: the high-resolution counter when there is one, else the millisecond clock.
int64_t PacerNow() {
    // Counter ticks and milliseconds are different units; ticksPerFrame and lastDueTick are kept
    // in whichever unit is chosen here.
    if (useCounter)
        return int64_t(plat::PerformanceCounter());
    return int64_t(plat::Milliseconds());
}

} // namespace

namespace qeSystem {

// Asks for a 1 ms timer period, paces at 60 fps with the limiter on and vsync off.
void InitTiming() {
    plat::BeginTimerPeriod(1);
    InitFrameTimer(60);
    frameLimiter = 1;
    qeDraw::SetVSync(0);
    // The static local registers EndTiming only once, even if InitTiming runs again.
    static const bool endRegistered = std::atexit(EndTiming) == 0;
    (void)endRegistered;
}

void EndTiming() {
    plat::EndTimerPeriod(1);
}

int InitFrameTimer(int fps) {
    counterFrequency = int64_t(plat::PerformanceFrequency());
    if (counterFrequency != 0) {
        useCounter = 1;
        // With a 10,000,000 Hz counter, 60 fps gives 166666 ticks; fps 0 gives 0, so every call is
        // due.
        ticksPerFrame = fps == 0 ? 0 : counterFrequency / fps;
    } else {
        useCounter = 0;
        // The millisecond fallback truncates: 1000 / 60 gives 16 ms, about 62.5 frames per second.
        ticksPerFrame = fps == 0 ? 0 : 1000 / fps;
    }
    lastDueTick = PacerNow();
    lastFrameMs = plat::Milliseconds();
    return 1;
}

int IsFrameDue() {
    int64_t now = PacerNow();
    int64_t elapsed = now - lastDueTick;
    // The clock went backwards: resynchronise and skip this frame.
    if (elapsed < 0) {
        lastDueTick = now;
        return 0;
    }
    if (frameLimiter && elapsed < ticksPerFrame)
        return 0;
    lastDueTick = now;
    uint32_t ms = plat::Milliseconds();
    // dt is always measured in milliseconds, whichever pacer clock is used; the unsigned
    // difference survives a wrap of the millisecond clock.
    dt = float(ms - lastFrameMs) / 1000.0f;
    lastFrameMs = plat::Milliseconds();
    return 1;
}

void RestartFrameClock() {
    // Only clears dt; the next due frame still measures from lastFrameMs.
    dt = 0;
}

int InitWaits() {
    for (int slot = 1; slot <= WaitSlotCount; ++slot)
        waitSlots[slot] = 999999999;
    qeInput::ClearKeyCapture();
    qeInput::SetSysKeyMode(0);
    if (fullScreen)
        ConfineCursorToWindow();
    return 1;
}

int SetWait(int slot, int milliseconds) {
    if (slot < 1 || slot > WaitSlotCount)
        return ShowError("qeSystem::SetWait", "ウェイトNoが範囲外です");
    // The deadline is the current millisecond clock plus the delay, computed in uint32_t (so it
    // wraps) and stored as int32_t.
    waitSlots[slot] = int32_t(plat::Milliseconds() + uint32_t(milliseconds));
    return 1;
}

void Sleep(uint32_t ms) {
    plat::Sleep(ms);
}

int64_t TimeSeconds() {
    return plat::CalendarSeconds();
}

} // namespace qeSystem
