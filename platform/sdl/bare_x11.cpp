// A full-screen window on an X server where no window manager runs (a kiosk or cabinet session
// started with xinit). SDL asks the window manager to take a window to full screen and back; with
// none there, the request reaches nobody and the window keeps its size, while the display mode
// changes under it and the renderer draws for the mode's size: the picture then lands in a corner
// of the window, partly off the screen. There the program puts its window over the display itself.
#include "platform/sdl/sdl_internal.h"

#include <SDL_syswm.h>

#include <algorithm>
#include <vector>

namespace plat::sdl {
namespace {

// Errors about a window that went away while it was looked at (a window manager's check window,
// say) are expected; Xlib's own handler would end the program.
int IgnoreXError(Display*, XErrorEvent*) {
    return 0;
}

// The items of a window's property of that type, 32 bits each (at most `most`); none when the
// window has no such property.
std::vector<unsigned long> PropertyItems(Display* display, Window of, Atom property, Atom type, long most) {
    Atom typeFound = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> items;
    if (XGetWindowProperty(display, of, property, 0, most, False, type, &typeFound, &format, &count, &after,
                           &data) == Success &&
        data && typeFound == type && format == 32) {
        const auto* first = reinterpret_cast<const unsigned long*>(data); // Xlib hands 32-bit items as longs
        items.assign(first, first + count);
    }
    if (data)
        XFree(data);
    return items;
}

// The window whose id the property holds (one window id), or 0.
Window WindowProperty(Display* display, Window of, Atom property) {
    const std::vector<unsigned long> items = PropertyItems(display, of, property, XA_WINDOW, 1);
    return items.size() == 1 ? Window(items[0]) : 0;
}

// True when a window manager that follows the desktop conventions runs, and says that it takes
// windows to full screen.
bool ManagerDoesFullScreen(Display* display, Window root) {
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    const Window manager = WindowProperty(display, root, check);
    if (!manager || WindowProperty(display, manager, check) != manager)
        return false;
    const std::vector<unsigned long> supported =
        PropertyItems(display, root, XInternAtom(display, "_NET_SUPPORTED", False), XA_ATOM, 4096);
    return std::ranges::find(supported, XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False)) !=
           supported.end();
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
