// A full-screen window on an X server where no window manager runs (a kiosk or cabinet session
// started with xinit). SDL asks the window manager to take a window to full screen and back; with
// none there, the request reaches nobody and the window keeps its size, while the display mode
// changes under it and the renderer draws for the mode's size: the picture then lands in a corner
// of the window, partly off the screen. There the program puts its window over the display itself.
#include "platform/sdl/sdl_internal.h"

#include <SDL_syswm.h>

namespace plat::sdl {
namespace {

// Errors about a window that went away while it was looked at (a window manager's check window,
// say) are expected; Xlib's own handler would end the program.
int IgnoreXError(Display*, XErrorEvent*) {
    return 0;
}

// The window whose id the property holds (one window id), or 0.
Window WindowProperty(Display* display, Window of, Atom property) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    Window found = 0;
    if (XGetWindowProperty(display, of, property, 0, 1, False, XA_WINDOW, &type, &format, &count, &after,
                           &data) == Success &&
        data && type == XA_WINDOW && format == 32 && count == 1)
        found = *reinterpret_cast<Window*>(data);
    if (data)
        XFree(data);
    return found;
}

// True when a window manager that follows the desktop conventions runs, and says that it takes
// windows to full screen.
bool ManagerDoesFullScreen(Display* display, Window root) {
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    const Window manager = WindowProperty(display, root, check);
    if (!manager || WindowProperty(display, manager, check) != manager)
        return false;
    const Atom fullScreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool offered = false;
    if (XGetWindowProperty(display, root, XInternAtom(display, "_NET_SUPPORTED", False), 0, 4096, False,
                           XA_ATOM, &type, &format, &count, &after, &data) == Success &&
        data && type == XA_ATOM && format == 32) {
        const Atom* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count && !offered; ++i)
            offered = atoms[i] == fullScreen;
    }
    if (data)
        XFree(data);
    return offered;
}

} // namespace

void CoverDisplayWithoutManager(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    const int index = SDL_GetWindowDisplayIndex(window);
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(index < 0 ? 0 : index, &bounds) != 0 || bounds.w <= 0 || bounds.h <= 0)
        return;
    Display* display = info.info.x11.display;
    const Window xwindow = info.info.x11.window;
    XSync(display, False);
    int (*previous)(Display*, XErrorEvent*) = XSetErrorHandler(IgnoreXError);
    if (!ManagerDoesFullScreen(display, DefaultRootWindow(display)))
        XMoveResizeWindow(display, xwindow, bounds.x, bounds.y, unsigned(bounds.w), unsigned(bounds.h));
    // Done by the server before the next frame is drawn for the new size.
    XSync(display, False);
    XSetErrorHandler(previous);
}

} // namespace plat::sdl
