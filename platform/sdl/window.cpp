#include "platform/window.h"
#include "platform/common/queue.h"
#include "platform/sdl/say.h"
#include "platform/sdl/sdl_internal.h"
#include "platform/sdl/warning_box.h"

#include <algorithm>
#include <string>

namespace plat {
namespace {
SDL_Window* window = nullptr;
SDL_Renderer* renderer = nullptr; // made with the window, before it shows
bool everShown = false;
int cursorCounter = 0;
// The rectangle the cursor is kept in (screen coordinates: left, top, right, bottom), if any.
bool clipped = false;
int clipRect[4] = {};
SDL_Rect held{};          // where the cursor is held, on the screen, while the window has input focus
std::string videoFailure; // why the display could not be opened

// SDL's renderers that draw through OpenGL need a window made for it, and make anew (destroy and
// create again, showing it twice) any window that is not. So the window is made for OpenGL
// whenever the system offers it, unless the software renderer is asked for by name.
bool WantsOpenGl() {
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    return !(asked && SDL_strcasecmp(asked, "software") == 0);
}

SDL_Renderer* MakeRenderer() {
    // A window drawn in software keeps its pixels in plain memory: otherwise SDL would put an
    // OpenGL renderer of its own under it, and make the window anew for that.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
    SDL_Renderer* made = nullptr;
    if (SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL)
        made = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!made)
        made = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    return made;
}
} // namespace

namespace sdl {
SDL_Window* MainWindow() {
    return window;
}

void PresentBlack(SDL_Renderer* renderer) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
}

SDL_Renderer* MainRenderer() {
    if (window && !renderer)
        renderer = MakeRenderer();
    return renderer;
}

// The cursor is kept in by the X server's pointer barriers (SDL's mouse rectangle), not by a
// pointer grab: a grab would keep every other program from taking the pointer (a window manager's
// switcher, a menu) while the game is active, and SDL retries a grab for seconds, waiting, while the
// window cannot take one (minimised during start-up). The barriers hold the cursor only while the
// window has input focus, and are let go when focus leaves; so the rectangle is asked for again
// whenever focus comes back, and whenever the window moves or changes size under it.
void ApplyCursorClip() {
    if (!window)
        return;
    if (!clipped || sdl::ShownWarningBox()) { // a box lets the cursor go until it closes
        SDL_SetWindowMouseRect(window, nullptr);
        return;
    }
    held = SDL_Rect{};
    int wx = 0, wy = 0, ww = 0, wh = 0;
    SDL_GetWindowPosition(window, &wx, &wy);
    SDL_GetWindowSize(window, &ww, &wh);
    float left = float(clipRect[0] - wx), top = float(clipRect[1] - wy);
    float right = float(clipRect[2] - wx), bottom = float(clipRect[3] - wy);
    SDL_Rect r{int(left), int(top), int(right - left), int(bottom - top)};
    // Where the picture is scaled into a larger display, the rectangle is scaled with it.
    if (SDL_Renderer* renderer = SDL_GetRenderer(window)) {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        SDL_RenderLogicalToWindow(renderer, left, top, &x0, &y0);
        SDL_RenderLogicalToWindow(renderer, right, bottom, &x1, &y1);
        r = SDL_Rect{x0, y0, x1 - x0, y1 - y0};
    }
    SDL_SetWindowMouseRect(window, &r);
    // The part of the screen the barriers hold the cursor in (within the window, as they are); the
    // right and bottom edges are outside, as they are for the barriers.
    held = SDL_Rect{wx + std::max(r.x, 0), wy + std::max(r.y, 0), 0, 0};
    held.w = wx + std::min(r.x + r.w, ww) - held.x;
    held.h = wy + std::min(r.y + r.h, wh) - held.y;
    KeepCursorInside();
}

// Barriers stop a cursor that moves across them, by the relative moves of a mouse; they leave one
// that is outside where it is, and let a pointer that jumps (a tablet, a remote desktop's) pass.
// Such a cursor is brought to the nearest point inside, as long as the window has input focus.
void KeepCursorInside() {
    if (!window || !clipped || sdl::ShownWarningBox() || held.w <= 0 || held.h <= 0 ||
        !(SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS))
        return;
    int px = 0, py = 0;
    sdl::PointerOnScreen(window, px, py);
    const int nx = std::clamp(px, held.x, held.x + held.w - 1),
              ny = std::clamp(py, held.y, held.y + held.h - 1);
    if (nx != px || ny != py)
        SDL_WarpMouseGlobal(nx, ny);
}

bool DriverShowsNothing() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
}

// When no display answers, SDL falls back on a driver that shows nothing (offscreen, dummy): the
// game would then run unseen for ever. Such a driver is taken only when it was asked for by name.
bool InitVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO))
        return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        videoFailure = SDL_GetError();
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (DriverShowsNothing() && !(asked && SDL_strstr(asked, driver))) {
        const char* display = SDL_getenv("DISPLAY");
        videoFailure = std::string("no display answered (DISPLAY ") +
                       (display ? std::string("\"") + display + "\"" : std::string("not set")) +
                       "); SDL offered only its \"" + driver + "\" video driver, which shows nothing";
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    StartMessageEvents();
    return true;
}
} // namespace sdl

bool CreateMainWindow(const char* caption, int w, int h, bool fullScreen, WindowProcFn proc) {
    if (!sdl::InitVideo()) {
        sdl::Say("no window could be made: " + videoFailure);
        return false;
    }
    Uint32 flags = SDL_WINDOW_HIDDEN;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    if (fullScreen) {
        DesktopSize(w, h);
        x = 0;
        y = 0;
        flags |= SDL_WINDOW_BORDERLESS;
    }
    if (WantsOpenGl())
        window = SDL_CreateWindow(caption, x, y, w, h, flags | SDL_WINDOW_OPENGL);
    if (!window)
        window = SDL_CreateWindow(caption, x, y, w, h, flags);
    if (!window) {
        sdl::Say(std::string("no window could be made: ") + SDL_GetError());
        return false;
    }
    sdl::SetProgramIcon(window);
    // Made while the window is still hidden: a renderer that makes the window anew all the same
    // (one of another kind than asked for) does it unseen. Where none can be made, the primary
    // surface tries again and reports it.
    renderer = MakeRenderer();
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
    sdl::IgnoringXErrors(window, [] {
        SDL_ShowWindow(window);
        SDL_RaiseWindow(window);
    });
    // Black from the first moment.
    if (renderer)
        sdl::PresentBlack(renderer);
}

void DestroyMainWindow() {
    if (!window)
        return;
    detail::SendToWindow(WM_DESTROY, 0, 0);
    sdl::RendererGoing();
    if (renderer)
        SDL_DestroyRenderer(renderer);
    renderer = nullptr;
    SDL_DestroyWindow(window);
    window = nullptr;
}

void MinimizeMainWindow() {
    if (window)
        SDL_MinimizeWindow(window);
}

// The window gets the keyboard too: a window manager hands it over as it raises the window, but
// where none runs nothing else would, and a full-screen game would stay out of its mode.
void RaiseMainWindow() {
    SDL_Window* box = sdl::ShownWarningBox();
    if (window) {
        sdl::IgnoringXErrors(window, [] {
            SDL_RestoreWindow(window);
            SDL_RaiseWindow(window);
        });
        if (!box)
            sdl::GiveKeyboard(window);
    }
    // A warning box that is up comes along, above the window it belongs to, and keeps the keyboard.
    if (box)
        sdl::BringToFront(box);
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
    clipped = rect != nullptr;
    if (clipped)
        std::copy(rect, rect + 4, clipRect);
    sdl::ApplyCursorClip();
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
