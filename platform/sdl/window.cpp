#include "platform/window.h"
#include "platform/common/queue.h"
#include "platform/sdl/sdl_internal.h"

namespace plat {
namespace {
SDL_Window* window = nullptr;
bool everShown = false;
int cursorCounter = 0;
} // namespace

namespace sdl {
SDL_Window* MainWindow() {
    return window;
}

bool InitVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO))
        return true;
    return SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
}
} // namespace sdl

bool CreateMainWindow(const char* caption, int w, int h, bool fullScreen, WindowProcFn proc) {
    if (!sdl::InitVideo())
        return false;
    Uint32 flags = SDL_WINDOW_HIDDEN;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    if (fullScreen) {
        DesktopSize(w, h);
        x = 0;
        y = 0;
        flags |= SDL_WINDOW_BORDERLESS;
    }
    window = SDL_CreateWindow(caption, x, y, w, h, flags);
    if (!window)
        return false;
    detail::SetWindowProc(proc);
    int wx = 0, wy = 0;
    SDL_GetWindowPosition(window, &wx, &wy);
    detail::SendToWindow(WM_MOVE, 0, MakeLParam(wx, wy));
    return true;
}

bool MainWindowExists() {
    return window != nullptr;
}

void ShowMainWindow() {
    if (!window || everShown)
        return;
    everShown = true;
    SDL_ShowWindow(window);
    SDL_RaiseWindow(window);
}

void DestroyMainWindow() {
    if (!window)
        return;
    detail::SendToWindow(WM_DESTROY, 0, 0);
    SDL_DestroyWindow(window);
    window = nullptr;
}

void MinimizeMainWindow() {
    if (window)
        SDL_MinimizeWindow(window);
}

void RaiseMainWindow() {
    if (!window)
        return;
    SDL_RestoreWindow(window);
    SDL_RaiseWindow(window);
}

void DesktopSize(int& w, int& h) {
    SDL_DisplayMode mode;
    if (sdl::InitVideo() && SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        w = mode.w;
        h = mode.h;
    } else {
        w = 0;
        h = 0;
    }
}

int ShowCursor(bool show) {
    cursorCounter += show ? 1 : -1;
    SDL_ShowCursor(cursorCounter >= 0 ? SDL_ENABLE : SDL_DISABLE);
    return cursorCounter;
}

void SetCursorNone() {
    SDL_ShowCursor(SDL_DISABLE);
}

void GetCursorPos(int& x, int& y) {
    SDL_GetGlobalMouseState(&x, &y);
}

void ClipCursor(const int* rect) {
    if (!window)
        return;
    if (!rect) {
        SDL_SetWindowMouseRect(window, nullptr);
        return;
    }
    int wx = 0, wy = 0;
    SDL_GetWindowPosition(window, &wx, &wy);
    SDL_Rect r{rect[0] - wx, rect[1] - wy, rect[2] - rect[0], rect[3] - rect[1]};
    SDL_SetWindowMouseRect(window, &r);
}

// SDL does the window system's default handling itself; nothing is left to do here.
intptr_t DefWindowProc(uint32_t, uintptr_t, intptr_t) {
    return 0;
}

void SetImeEnabled(bool on) {
    if (on)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

} // namespace plat
