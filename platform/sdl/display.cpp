// The display on SDL: the primary surface is the main window, drawn through its SDL_Renderer (made
// with the window) and one streaming texture; the vertical-blank wait is the renderer's vsync; full screen
// switches the display mode to the screen size. Real surfaces are never lost.
#include "platform/display.h"
#include "platform/common/surface_internal.h"
#include "platform/sdl/sdl_internal.h"

#include <optional>

namespace plat {
namespace {

SDL_Renderer* renderer = nullptr; // the main window's, while the primary surface exists
SDL_Texture* texture = nullptr;
Surface* primarySurface = nullptr;
bool fullScreenLevel = false;
bool inDisplayMode = false; // the window is full screen at the set mode
bool outOfMode = false;     // stepped out of the mode for a message box; back at the next present
bool vsyncNext = false;     // the next present waits for the vertical blank
Uint32 fullScreenFlags = SDL_WINDOW_FULLSCREEN;
int vsyncSet = -1; // what the renderer was last told
// What the window last showed: the part of the texture presented (none: black), and when.
SDL_Rect shownArea{0, 0, 0, 0};
Uint32 lastPresentTicks = 0;
bool repaintWanted = false; // part of the window was uncovered since
// A window uncovered while the game presents its frames gets the next frame; one that has shown no
// new frame for this long is taken to be waiting (a warning box, the pause, an inactive full
// screen) and gets its last picture again.
constexpr Uint32 IdleMs = 100;

int modeW = 0, modeH = 0; // the display mode set

// SDL holds the window system's focus changes back for a moment after a display mode change, and
// then reports only the last one; a window that got the keyboard and lost it again within that
// moment (another window took it just as the mode went on, at start-up or as the window came back
// from minimised) is never reported to have had it, and so never to have lost it: SDL neither
// gives the desktop its mode nor minimises the window. Nor does SDL hear of every focus change a
// window manager makes (one made under its own grab, say), and a window it took back out of full
// screen is not given its mode as it is shown again. So SDL's word is taken only where it has the
// window in its mode with the keyboard: otherwise the pumps ask the X server who holds the keyboard
// (one round trip), this often at most. A game played with the keyboard in its mode asks nothing.
constexpr Uint32 KeyboardCheckMs = 100;
// Seen elsewhere at every check for this long, the keyboard is gone: long enough for a window
// manager to hand a window it shows the keyboard, short enough for the desktop to have its mode
// back within a second.
constexpr Uint32 KeyboardGoneMs = 300;
// For this long after the window holds the keyboard in its mode again, it is checked to cover the
// display (a manager can leave it at the desktop's size); seen wrong twice in a row it is put back,
// at most CoverTries times. A manager asked before it has taken in the new mode (a slow one, on a
// busy machine) places the window for the old one: after each ask the watch pauses, twice as long
// each time from CoverPauseMs, and goes on for CoverWatchMs after the pause.
constexpr Uint32 CoverWatchMs = 2000;
constexpr Uint32 CoverPauseMs = 250;
constexpr int CoverTries = 5;
Uint32 keyboardCheckedAt = 0;
bool keyboardAway = false; // elsewhere at the last check
Uint32 keyboardAwaySince = 0;
bool settled = false;                   // the window held the keyboard in its mode at the last check
Uint32 coverNextAt = 0, coverUntil = 0; // when the watch looks next, and when it ends
int coverMisses = 0, coverAsks = 0;

bool EnterFullScreen() {
    SDL_Window* window = sdl::MainWindow();
    int failed = -1;
    if (window)
        sdl::IgnoringXErrors(window, [&] { failed = SDL_SetWindowFullscreen(window, fullScreenFlags); });
    if (failed != 0)
        return false;
    sdl::CoverDisplayWithoutManager(window);
    return true;
}

// Shows that part of the texture on black (the sides of a display larger than the screen).
void ShowTexture(SDL_Renderer* target, const SDL_Rect& area) {
    SDL_SetRenderDrawColor(target, 0, 0, 0, 255);
    SDL_RenderClear(target);
    SDL_RenderCopy(target, texture, &area, &area);
    SDL_RenderPresent(target);
}

// True when SDL has the window's display at the mode the game set.
bool InGameMode(SDL_Window* window) {
    SDL_DisplayMode current;
    const int display = SDL_GetWindowDisplayIndex(window);
    return SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &current) == 0 && current.w == modeW &&
           current.h == modeH;
}

// Whether the window is to give the desktop its mode when it loses the keyboard: as SDL does it,
// unless SDL was told not to minimise a full-screen window then (for a second display, say).
bool ModeGoesWithKeyboard() {
    const char* hint = SDL_GetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS);
    return !hint || !*hint || SDL_strcasecmp(hint, "auto") == 0 ||
           SDL_GetHintBoolean(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, SDL_FALSE);
}

// What SDL does when it sees a full-screen window lose the keyboard: it minimises the window,
// which gives the desktop its mode. A window SDL takes for minimised already leaves full screen.
void GiveDesktopItsMode(SDL_Window* window) {
    SDL_MinimizeWindow(window);
    if (InGameMode(window))
        SDL_SetWindowFullscreen(window, 0);
}

void LeaveFullScreen() {
    if (SDL_Window* window = sdl::MainWindow()) {
        sdl::IgnoringXErrors(window, [window] { SDL_SetWindowFullscreen(window, 0); });
        sdl::CoverDisplayWithoutManager(window);
    }
}

} // namespace

namespace sdl {
// SDL gives the desktop its own mode back when a full-screen window loses the keyboard, and asks
// the window manager to minimise the window; the window takes the mode again as the manager shows
// it. Where no manager runs, the window was never hidden and nothing brings the mode back: it is
// taken again here, as the window gets the keyboard. A manager that stopped while the game ran
// may also have left the window at another size or place than the display's (the picture then
// sits low, partly off the screen), in the mode the game set: it is put back over the display.
void ReturnToDisplayMode() {
    SDL_Window* window = sdl::MainWindow();
    if (!window || !inDisplayMode || outOfMode || fullScreenFlags != SDL_WINDOW_FULLSCREEN)
        return;
    if (InGameMode(window)) {
        // SDL need not have seen the stopping manager's last move: the server's word is taken.
        sdl::CoverDisplayWithoutManager(window);
        return;
    }
    SDL_SetWindowFullscreen(window, 0);
    EnterFullScreen();
}

void KeepDisplayModeWithKeyboard() {
    SDL_Window* window = sdl::MainWindow();
    if (!window || !inDisplayMode || outOfMode || fullScreenFlags != SDL_WINDOW_FULLSCREEN) {
        keyboardAway = settled = false;
        return;
    }
    const Uint32 now = SDL_GetTicks();
    if (now - keyboardCheckedAt < KeyboardCheckMs)
        return;
    keyboardCheckedAt = now;
    const bool inMode = InGameMode(window);
    std::optional<bool> held = SDL_GetKeyboardFocus() == window;
    if (!inMode || !*held)
        held = sdl::WindowHoldsKeyboard(window);
    if (!held)
        return;
    if (!*held) {
        // Counted from when it is first seen in the mode: a window just restored gets its mode
        // before its window manager hands it the keyboard.
        settled = false;
        if (!keyboardAway && inMode)
            keyboardAwaySince = now;
        keyboardAway = inMode;
        if (inMode && now - keyboardAwaySince >= KeyboardGoneMs && ModeGoesWithKeyboard()) {
            sdl::IgnoringXErrors(window, [window] { GiveDesktopItsMode(window); });
            // Brought back before the next check, the window is counted afresh.
            keyboardAway = false;
        }
        return;
    }
    keyboardAway = false;
    if (!inMode) {
        settled = false;
        // A window SDL still takes for minimised or hidden gets its mode from SDL as SDL sees it
        // shown.
        if (!(SDL_GetWindowFlags(window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)))
            sdl::IgnoringXErrors(window, sdl::ReturnToDisplayMode);
        return;
    }
    if (!settled) {
        settled = true;
        coverNextAt = now;
        coverUntil = now + CoverWatchMs;
        coverMisses = coverAsks = 0;
    }
    if (coverAsks >= CoverTries || SDL_TICKS_PASSED(now, coverUntil) || !SDL_TICKS_PASSED(now, coverNextAt))
        return;
    if (sdl::ShownOverDisplay(window)) {
        coverMisses = 0;
    } else if (++coverMisses >= 2) {
        coverMisses = 0;
        sdl::CoverDisplay(window);
        coverNextAt = now + (CoverPauseMs << coverAsks++);
        coverUntil = coverNextAt + CoverWatchMs;
    }
}

void WindowWentAway() {
    settled = false;
}

void WindowExposed() {
    repaintWanted = true;
}

void RepaintIfIdle() {
    if (!repaintWanted || SDL_GetTicks() - lastPresentTicks < IdleMs)
        return;
    repaintWanted = false;
    SDL_Renderer* target = renderer ? renderer : sdl::MainRenderer();
    if (!target)
        return;
    if (!texture || shownArea.w <= 0) {
        sdl::PresentBlack(target);
        return;
    }
    ShowTexture(target, shownArea);
}

void RendererGoing() {
    texture = nullptr; // freed with the renderer
    renderer = nullptr;
    repaintWanted = false;
}
} // namespace sdl

namespace detail {
bool SurfaceCreationAllowed() {
    return true;
}
void NoteTextRun(const TextRunNote&) {}
} // namespace detail

bool OpenDisplay() {
    return sdl::InitVideo();
}

void CloseDisplay() {
    fullScreenLevel = false;
}

bool SetCooperativeLevel(bool fullScreen) {
    if (!sdl::MainWindow())
        return false;
    fullScreenLevel = fullScreen;
    return true;
}

int DesktopDepth() {
    SDL_DisplayMode mode;
    if (!sdl::InitVideo() || SDL_GetDesktopDisplayMode(0, &mode) != 0)
        return 32;
    int bytes = SDL_BYTESPERPIXEL(mode.format);
    return bytes > 0 ? bytes * 8 : 32;
}

bool SetDisplayMode(int w, int h, int /*bitsPerPixel: the mode keeps the desktop's format*/) {
    SDL_Window* window = sdl::MainWindow();
    if (!window || !fullScreenLevel)
        return false;
    int display = SDL_GetWindowDisplayIndex(window);
    if (display < 0)
        display = 0;
    // A display mode of exactly the screen size when the display has one (the list is sorted
    // best first); otherwise the display keeps its mode and the picture is scaled up to it.
    fullScreenFlags = SDL_WINDOW_FULLSCREEN_DESKTOP;
    modeW = w;
    modeH = h;
    const int modes = SDL_GetNumDisplayModes(display);
    for (int i = 0; i < modes; ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(display, i, &mode) == 0 && mode.w == w && mode.h == h) {
            if (SDL_SetWindowDisplayMode(window, &mode) == 0)
                fullScreenFlags = SDL_WINDOW_FULLSCREEN;
            break;
        }
    }
    if (!EnterFullScreen())
        return false;
    inDisplayMode = true;
    outOfMode = false;
    return true;
}

void RestoreDisplayMode() {
    LeaveFullScreen();
    inDisplayMode = false;
    outOfMode = false;
}

Surface* CreatePrimarySurface(int w, int h, bool systemMemory) {
    renderer = sdl::MainRenderer();
    if (!renderer)
        return nullptr;
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, w, h);
    Surface* s = texture ? detail::NewSurface(w, h, systemMemory, false) : nullptr;
    if (!s) {
        if (texture)
            SDL_DestroyTexture(texture);
        texture = nullptr;
        renderer = nullptr;
        return nullptr;
    }
    // In a display mode larger than the screen the picture is scaled into the middle.
    SDL_RenderSetLogicalSize(renderer, w, h);
    vsyncSet = -1;
    vsyncNext = false;
    shownArea = SDL_Rect{0, 0, 0, 0};
    sdl::PresentBlack(renderer);
    primarySurface = s;
    return s;
}

void ReleasePrimarySurface(Surface* primary) {
    if (primary && primary == primarySurface) {
        if (texture)
            SDL_DestroyTexture(texture);
        texture = nullptr;
        renderer = nullptr; // the window's, which goes with it
        primarySurface = nullptr;
    }
    ReleaseSurface(primary);
}

// SDL keeps what is presented into a window inside that window: nothing to set up.
bool CreateClipper() {
    return true;
}
bool SetClipperWindow() {
    return sdl::MainWindow() != nullptr;
}
bool SetPrimaryClipper(Surface* primary) {
    return primary != nullptr;
}
void ReleaseClipper() {}

bool GetPixelFormat(const Surface* s, PixelFormat* format) {
    if (!s || !s->inUse || !format)
        return false;
    *format = PixelFormat{32, 0x00FF0000, 0x0000FF00, 0x000000FF};
    return true;
}

void WaitForVerticalBlank() {
    vsyncNext = true;
}

SurfaceResult Present(Surface* primary, Surface* back, const ScreenRect& source,
                      const ScreenRect& /*target: the window's client area*/) {
    const bool vsync = vsyncNext;
    vsyncNext = false;
    if (!primary || !primary->inUse || primary != primarySurface || !back || !back->inUse)
        return SurfaceInvalid;
    if (primary->lost || back->lost)
        return SurfaceLost;
    if (!back->pixels || !renderer || !texture)
        return SurfaceInvalid;
    const int w = source.right - source.left, h = source.bottom - source.top;
    if (source.left < 0 || source.top < 0 || w <= 0 || h <= 0 || source.right > back->w ||
        source.bottom > back->h || w > primary->w || h > primary->h)
        return SurfaceInvalid;
    if (outOfMode && inDisplayMode) {
        EnterFullScreen();
        outOfMode = false;
    }
    if (int(vsync) != vsyncSet) {
        SDL_RenderSetVSync(renderer, vsync ? 1 : 0);
        vsyncSet = vsync ? 1 : 0;
    }
    SDL_Rect area{0, 0, w, h};
    const uint32_t* from = back->pixels + ptrdiff_t(source.top) * back->pitch + source.left;
    SDL_UpdateTexture(texture, &area, from, back->pitch * 4);
    ShowTexture(renderer, area);
    shownArea = area;
    lastPresentTicks = SDL_GetTicks();
    repaintWanted = false;
    return SurfaceOk;
}

void FlipToGdi() {
    if (inDisplayMode && !outOfMode) {
        LeaveFullScreen();
        outOfMode = true;
    }
}

} // namespace plat
