// Clocks, message boxes and the program path on SDL and Linux.
#include "platform/clock.h"
#include "platform/msgbox.h"
#include "platform/process.h"
#include "platform/sdl/sdl_internal.h"
#include "platform/sdl/warning_box.h"
#include "platform/window.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <unistd.h>

namespace plat {

uint64_t PerformanceFrequency() {
    return SDL_GetPerformanceFrequency();
}
uint64_t PerformanceCounter() {
    return SDL_GetPerformanceCounter();
}
uint32_t Milliseconds() {
    return SDL_GetTicks();
}
void Sleep(uint32_t ms) {
    SDL_Delay(ms);
}
int64_t CalendarSeconds() {
    return int64_t(std::time(nullptr));
}
void BeginTimerPeriod(uint32_t) {}
void EndTimerPeriod(uint32_t) {}

namespace {
// A driver that shows nothing (dummy, offscreen) can show no box that anyone could answer.
bool BoxesCanShow() {
    return sdl::InitVideo() && !sdl::DriverShowsNothing();
}
} // namespace

void ShowWarningBox(const char* caption, const char* text) {
    // Once the program is asked to end, no box holds it up: the report goes to standard error.
    if (InputWaiting(WM_CLOSE, 0)) {
        std::fprintf(stderr, "%s: %s\n", caption, text);
        return;
    }
    // Trying for a box takes a good part of a second where none can be shown; after the first
    // failure the reports go straight to standard error, so a run of failures does not stall.
    static bool boxesWork = true;
    if (boxesWork && BoxesCanShow()) {
        if (sdl::RunWarningBox(caption, text) != sdl::BoxEnd::Failed)
            return;
        // No font to draw with: SDL's own box, which draws with the X server's fonts.
        if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, caption, text, sdl::MainWindow()) == 0)
            return;
    }
    boxesWork = false;
    std::fprintf(stderr, "%s: %s\n", caption, text);
}

void Beep() {
    if (isatty(STDERR_FILENO))
        std::fputc('\a', stderr);
}

size_t ModuleFileName(char* buf, size_t size) {
    if (size == 0)
        return 0;
    buf[0] = '\0';
    ssize_t n = readlink("/proc/self/exe", buf, size);
    if (n <= 0 || size_t(n) >= size) {
        buf[0] = '\0';
        return 0;
    }
    buf[n] = '\0';
    return size_t(n);
}

} // namespace plat
