// The headless backend: the window, clock, lock, message boxes and program path of the
// platform, all virtual and observable from tests.
#include "platform/headless.h"
#include "platform/clock.h"
#include "platform/common/queue.h"
#include "platform/headless_audio.h"
#include "platform/headless_display.h"
#include "platform/instance.h"
#include "platform/msgbox.h"
#include "platform/process.h"
#include "platform/window.h"

#include <cstring>
#include <unistd.h>

namespace {

// One record of everything this backend imitates, shared by the test controls in headless and the
// plat calls below. The clock is kept in microseconds, and the default frequency of 1000000 makes
// the performance counter equal to it.
struct State {
    headless::WindowRecord window;
    uint64_t timeUs = 0;
    uint64_t frequency = 1000000;
    uint32_t sleptMs = 0;
    int cursorX = 0, cursorY = 0;
    int desktopW = 1280, desktopH = 1024;
    bool noDisplay = false;
    int cursorCounter = 0;
    bool cursorClipped = false;
    bool imeEnabled = true;
    std::vector<std::string> boxes;
    int beeps = 0;
    std::vector<Message> passedToDefault;
    void (*pumpHook)() = nullptr;
    bool lockElsewhere = false;
    bool lockUnavailable = false;
    bool lockHeld = false;
    int activateRequests = 0;
    std::string modulePath;
};

// A function-local static, made on first use; every function here reads and writes the backend's
// state only through it.
State& S() {
    static State s;
    return s;
}

} // namespace

namespace headless {

// Replaces the whole record with its defaults (time 0, a 1280x1024 desktop, lock free, no boxes).
// It then clears the queue, the window procedure, audio and display, so each test starts from the
// same point.
void Reset() {
    S() = State{};
    plat::detail::ResetQueue();
    plat::detail::SetWindowProc(nullptr);
    ResetAudio();
    ResetDisplay();
}

// Sets the clock outright rather than advancing it: 1500 gives timeUs 1500000, so Milliseconds
// returns 1500.
void SetTimeMs(uint32_t ms) {
    S().timeUs = uint64_t(ms) * 1000;
}
void AdvanceMs(uint32_t ms) {
    S().timeUs += uint64_t(ms) * 1000;
}
void AdvanceUs(uint64_t us) {
    S().timeUs += us;
}
void SetPerformanceFrequency(uint64_t f) {
    S().frequency = f;
}
uint32_t SleptMs() {
    return S().sleptMs;
}

bool MessagesWaiting() {
    return !plat::detail::QueueEmpty();
}

void PostInput(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    plat::detail::PushInput(Message{message, wParam, lParam});
}
void PressKey(int vk) {
    // The lParam carries 1 in its low bits and no scan code or extended bit.
    PostInput(WM_KEYDOWN, uintptr_t(vk), 1);
}
void ReleaseKey(int vk) {
    // Sets the previous-down and transition-up bits, as a key-up message carries them.
    PostInput(WM_KEYUP, uintptr_t(vk), 1 | KEY_PREVIOUS_DOWN | KEY_TRANSITION_UP);
}
void SetCursorPos(int x, int y) {
    S().cursorX = x;
    S().cursorY = y;
}
void SetDesktopSize(int w, int h) {
    S().desktopW = w;
    S().desktopH = h;
}

const WindowRecord& Window() {
    return S().window;
}
int CursorShowCounter() {
    return S().cursorCounter;
}
bool CursorClipped() {
    return S().cursorClipped;
}
bool ImeEnabled() {
    return S().imeEnabled;
}
const std::vector<std::string>& MessageBoxes() {
    return S().boxes;
}
int BeepCount() {
    return S().beeps;
}
const std::vector<Message>& PassedToDefault() {
    return S().passedToDefault;
}
void ClearPassedToDefault() {
    S().passedToDefault.clear();
}
void SetPumpHook(void (*hook)()) {
    S().pumpHook = hook;
}
void SetNoDisplay(bool none) {
    S().noDisplay = none;
}
void SetLockHeldElsewhere(bool held) {
    S().lockElsewhere = held;
}
void SetLockUnavailable(bool unavailable) {
    S().lockUnavailable = unavailable;
}
bool LockHeld() {
    return S().lockHeld;
}
int ActivateRequests() {
    return S().activateRequests;
}
void SetModuleFileName(const char* path) {
    S().modulePath = path;
}

} // namespace headless

namespace plat {

namespace detail {
// The flag is ignored. The hook lets a test post input or move the clock from inside the program's
// own loop.
void PumpEvents(bool) {
    if (S().pumpHook)
        S().pumpHook();
}
} // namespace detail

// Refused when SetNoDisplay(true) was called. Otherwise the record starts fresh, so its counters
// restart. Full screen takes the desktop's size; a windowed one is centred: 640x480 on 1280x1024
// lands at x 320, y 272.
bool CreateMainWindow(const char* caption, int w, int h, bool fullScreen, WindowProcFn proc) {
    if (S().noDisplay)
        return false;
    auto& win = S().window;
    win = headless::WindowRecord{};
    win.exists = true;
    win.fullScreen = fullScreen;
    win.caption = caption;
    if (fullScreen) {
        win.width = S().desktopW;
        win.height = S().desktopH;
    } else {
        win.width = w;
        win.height = h;
        win.x = (S().desktopW - w) / 2;
        win.y = (S().desktopH - h) / 2;
    }
    // The procedure is installed first so that it receives the WM_MOVE, which packs x and y into
    // the lParam.
    detail::SetWindowProc(proc);
    detail::SendToWindow(WM_MOVE, 0, MakeLParam(win.x, win.y));
    return true;
}

bool MainWindowExists() {
    return S().window.exists;
}

void ShowMainWindow() {
    // Only the first show of an existing window sends WM_ACTIVATEAPP with wParam 1.
    if (!S().window.exists || S().window.shown)
        return;
    S().window.shown = true;
    detail::SendToWindow(WM_ACTIVATEAPP, 1, 0);
}

void DestroyMainWindow() {
    auto& win = S().window;
    if (!win.exists)
        return;
    ++win.destroyCount;
    // Sent while exists is still true, so the procedure sees the window as still there.
    detail::SendToWindow(WM_DESTROY, 0, 0);
    win.exists = false;
}

void MinimizeMainWindow() {
    ++S().window.minimizeCount;
}
void RaiseMainWindow() {
    ++S().window.raiseCount;
}
void DesktopSize(int& w, int& h) {
    w = S().desktopW;
    h = S().desktopH;
}

int ShowCursor(bool show) {
    // Returns the counter after the change: from 0, a hide gives -1 and a following show 0.
    return show ? ++S().cursorCounter : --S().cursorCounter;
}
void SetCursorNone() {}
void GetCursorPos(int& x, int& y) {
    x = S().cursorX;
    y = S().cursorY;
}
void ClipCursor(const int* rect) {
    // Only whether a rectangle was given is kept; its bounds are not.
    S().cursorClipped = rect != nullptr;
}
void SetImeEnabled(bool on) {
    S().imeEnabled = on;
}

intptr_t DefWindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    // Every message is recorded for PassedToDefault, and each one gets 0.
    S().passedToDefault.push_back(Message{message, wParam, lParam});
    return 0;
}

uint64_t PerformanceFrequency() {
    return S().frequency;
}
uint64_t PerformanceCounter() {
    // Multiplies before dividing, so fine frequencies keep precision: 2500 µs at 3000000 Hz gives
    // 7500. A zero frequency gives 0.
    return S().frequency == 0 ? 0 : S().timeUs * S().frequency / 1000000;
}
uint32_t Milliseconds() {
    return uint32_t(S().timeUs / 1000);
}
void Sleep(uint32_t ms) {
    // Sleeping advances the virtual clock by the same amount, so code that waits on Milliseconds
    // makes progress.
    S().sleptMs += ms;
    S().timeUs += uint64_t(ms) * 1000;
}
int64_t CalendarSeconds() {
    // A fixed base plus the whole seconds of the virtual clock, so calendar time moves only with
    // the clock.
    return 1000000000 + int64_t(S().timeUs / 1000000);
}
void BeginTimerPeriod(uint32_t) {}
void EndTimerPeriod(uint32_t) {}

InstanceLock TakeInstanceLock(const char*) {
    // Held-elsewhere is checked before unavailable, and each hand-over counts as one request to
    // activate. The name is ignored.
    if (S().lockElsewhere) {
        ++S().activateRequests;
        return InstanceLock::HandedOver;
    }
    if (S().lockUnavailable)
        return InstanceLock::Unavailable;
    S().lockHeld = true;
    return InstanceLock::Held;
}
void ReleaseInstanceLock() {
    S().lockHeld = false;
}

void ShowWarningBox(const char* caption, const char* text) {
    // Recorded as "caption|text" (("Error", "No disk") gives "Error|No disk"); nothing is written
    // to standard error.
    S().boxes.push_back(std::string(caption) + "|" + text);
}
void Beep() {
    ++S().beeps;
}

// Tests run in a process of their own choosing: signals keep their usual action.
void HandleQuitSignals() {}

size_t ModuleFileName(char* buf, size_t size) {
    if (size == 0)
        return 0;
    // Emptied first so that every later failure leaves buf empty.
    buf[0] = '\0';
    std::string path = S().modulePath;
    if (path.empty()) {
        char tmp[4096];
        // readlink writes no terminating NUL, so only its n bytes are taken.
        ssize_t n = readlink("/proc/self/exe", tmp, sizeof tmp - 1);
        if (n <= 0)
            return 0;
        path.assign(tmp, size_t(n));
    }
    // The path and its NUL must fit: a 10-character path needs size 11.
    if (path.size() + 1 > size)
        return 0;
    std::memcpy(buf, path.c_str(), path.size() + 1);
    return path.size();
}

} // namespace plat
