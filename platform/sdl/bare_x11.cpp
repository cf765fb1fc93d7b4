// What the program asks of the X server itself, beside SDL: requests whose errors it traps, the
// keyboard given to a window once the window can take it, which window holds the keyboard and
// where a window is shown (SDL's own word on both can lag behind, or miss a change), where the
// pointer is, and a full-screen window on an X server where no window manager runs (a kiosk or
// cabinet session started with xinit). There SDL asks a window manager to take a window to full
// screen and back; with none, the request reaches nobody and the window keeps its size, while the
// display mode changes under it and the renderer draws for the mode's size: the picture then lands
// in a corner of the window, partly off the screen. So the program puts its window over the
// display itself.
#include "platform/sdl/sdl_internal.h"
#include "platform/sdl/warning_box.h"

#include <SDL_syswm.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace plat::sdl {
namespace {

int trappedErrors = 0;

// SDL's handler hands every X error to Xlib's, which ends the program; a trapped one is counted.
int CountXError(Display*, XErrorEvent*) {
    ++trappedErrors;
    return 0;
}

// Sends the requests with X errors trapped, and returns how many errors they caused. The server
// answers requests later, and Xlib hands an error to whatever handler is set when it reads the
// answer: so the server is waited for before the trap is set (errors of earlier requests are not
// taken for these ones') and again before it is taken away (every error of these requests is in).
// A trap set inside another one counts its own errors, and the outer one counts them too.
int Trapped(Display* display, const std::function<void()>& requests) {
    XSync(display, False);
    const int before = trappedErrors;
    trappedErrors = 0;
    int (*previous)(Display*, XErrorEvent*) = XSetErrorHandler(CountXError);
    requests();
    XSync(display, False);
    XSetErrorHandler(previous);
    const int caught = trappedErrors;
    trappedErrors = before + caught;
    return caught;
}

// The X display and window of an SDL window; false on another video driver.
bool XWindowOf(SDL_Window* window, Display*& display, Window& xwindow) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    display = info.info.x11.display;
    xwindow = info.info.x11.window;
    return true;
}

// The window that is to get the keyboard once it is viewable (by SDL's id, so that a window
// destroyed meanwhile is seen to be gone), since when, and the window that held the keyboard
// then; 0 for none.
Uint32 keyboardWanted = 0;
Uint32 keyboardAskedAt = 0;
Window keyboardHolder = None;
// A window not viewable this long after it was asked for is given up on: it was minimised, or
// a window manager keeps it hidden, and the player has moved on.
constexpr Uint32 KeyboardWaitMs = 3000;

// Gives the window the keyboard if it is viewable now (the server refuses a window that is only
// mapped, such as one whose window manager's frame is not mapped yet); true when it was given,
// or when it never can be.
bool KeyboardGiven(SDL_Window* window) {
    Display* display = nullptr;
    Window xwindow = 0;
    if (!XWindowOf(window, display, xwindow)) {
        SDL_SetWindowInputFocus(window);
        return true;
    }
    bool viewable = false;
    const int errors = Trapped(display, [&] {
        XWindowAttributes attributes;
        viewable = XGetWindowAttributes(display, xwindow, &attributes) && attributes.map_state == IsViewable;
        // A refusal (the window stopped being viewable in between) only leaves the keyboard where
        // it is. When the window goes, the keyboard goes back to its parent, not to no window.
        if (viewable)
            XSetInputFocus(display, xwindow, RevertToParent, CurrentTime);
    });
    return viewable || errors != 0;
}

// The window that has the keyboard on the window's display (None or PointerRoot when no window
// has it), or None on another video driver.
Window KeyboardHolder(SDL_Window* window) {
    Display* display = nullptr;
    Window xwindow = 0;
    Window holder = None;
    int revertTo = 0;
    if (XWindowOf(window, display, xwindow))
        Trapped(display, [&] { XGetInputFocus(display, &holder, &revertTo); });
    return holder;
}

// True when the keyboard went to another program's window since it was asked for: the player
// chose that window meanwhile, and the program's request must not take it back. The root window
// is no choice (the keyboard falls back to it when the window that had it goes), and moves
// between the program's own windows (its game's window, a warning box) are none either.
bool KeyboardWentElsewhere(SDL_Window* window) {
    Display* display = nullptr;
    Window xwindow = 0;
    const Window holder = KeyboardHolder(window);
    if (holder == keyboardHolder || holder == None || holder == PointerRoot ||
        !XWindowOf(window, display, xwindow) || holder == DefaultRootWindow(display))
        return false;
    for (SDL_Window* own : {window, MainWindow(), ShownWarningBox()})
        if (XWindowOf(own, display, xwindow) && holder == xwindow)
            return false;
    return true;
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

// The child of the root that holds the window: its window manager's frame, or the window itself
// where none frames it; the root for the root, 0 for a window that is gone.
Window TopLevel(Display* display, Window root, Window window) {
    for (Window at = window;;) {
        if (at == root)
            return root;
        Window treeRoot = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, at, &treeRoot, &parent, &children, &count))
            return 0;
        if (children)
            XFree(children);
        if (parent == root || parent == 0)
            return at;
        at = parent;
    }
}

// Asks the window manager to add (or remove) a state of the window's, as the desktop conventions
// have a program ask it of a mapped window.
void AskWindowState(Display* display, Window window, Atom state, bool add) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = add ? 1 : 0; // _NET_WM_STATE_ADD, _NET_WM_STATE_REMOVE
    e.xclient.data.l[1] = long(state);
    e.xclient.data.l[3] = 1; // asked by a program
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureNotifyMask | SubstructureRedirectMask,
               &e);
}

// Puts the window over the display's whole area at its present mode: itself, where no window
// manager takes windows to full screen; else, when askManager, by asking the manager again.
void PutOverDisplay(SDL_Window* window, bool askManager) {
    Display* display = nullptr;
    Window xwindow = 0;
    if (!XWindowOf(window, display, xwindow))
        return;
    const int index = SDL_GetWindowDisplayIndex(window);
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(index < 0 ? 0 : index, &bounds) != 0 || bounds.w <= 0 || bounds.h <= 0)
        return;
    // Errors about a window that went away while it was looked at (a window manager's check
    // window, say) are expected. The trap's last wait also has the server done with the move
    // before the next frame is drawn for the new size.
    Trapped(display, [&] {
        if (!ManagerDoesFullScreen(display, DefaultRootWindow(display))) {
            XMoveResizeWindow(display, xwindow, bounds.x, bounds.y, unsigned(bounds.w), unsigned(bounds.h));
        } else if (askManager) {
            // A manager that holds the window in full screen already takes another request for
            // it as done, whatever size it left the window at; asked to end full screen and to
            // take it again, it lays the window out anew over the display as it is now. The
            // display mode stays as it is.
            const Atom fullScreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
            AskWindowState(display, xwindow, fullScreen, false);
            AskWindowState(display, xwindow, fullScreen, true);
        }
    });
}

} // namespace

void IgnoringXErrors(SDL_Window* window, const std::function<void()>& requests) {
    Display* display = nullptr;
    Window xwindow = 0;
    if (XWindowOf(window, display, xwindow))
        Trapped(display, requests);
    else
        requests();
}

void GiveKeyboard(SDL_Window* window) {
    keyboardWanted = 0;
    if (!window || KeyboardGiven(window))
        return;
    keyboardWanted = SDL_GetWindowID(window);
    keyboardAskedAt = SDL_GetTicks();
    keyboardHolder = KeyboardHolder(window);
}

void GiveKeyboardOnceViewable() {
    if (keyboardWanted == 0)
        return;
    // The limit and the holder are looked at before the keyboard is asked for: a pump can come
    // late (after a slow load step), and the player may have chosen another window meanwhile.
    SDL_Window* window = SDL_GetWindowFromID(keyboardWanted);
    if (!window || SDL_GetTicks() - keyboardAskedAt >= KeyboardWaitMs || KeyboardWentElsewhere(window) ||
        KeyboardGiven(window))
        keyboardWanted = 0;
}

void BringToFront(SDL_Window* window) {
    IgnoringXErrors(window, [window] { SDL_RaiseWindow(window); });
    GiveKeyboard(window);
}

void CoverDisplayWithoutManager(SDL_Window* window) {
    PutOverDisplay(window, false);
}

// SDL answers from what it last saw of the pointer's moves, and sees only the moves a mouse makes
// by steps: a pointer that jumps (a tablet's, a remote desktop's, one moved by XTEST to a point)
// leaves SDL's answer behind. So the server is asked.
void PointerOnScreen(SDL_Window* window, int& x, int& y) {
    Display* display = nullptr;
    Window xwindow = 0;
    if (XWindowOf(window, display, xwindow)) {
        Window root = 0, child = 0;
        int wx = 0, wy = 0;
        unsigned int buttons = 0;
        if (XQueryPointer(display, xwindow, &root, &child, &x, &y, &wx, &wy, &buttons))
            return;
    }
    SDL_GetGlobalMouseState(&x, &y);
}

std::optional<bool> WindowHoldsKeyboard(SDL_Window* window) {
    Display* display = nullptr;
    Window xwindow = 0;
    if (!XWindowOf(window, display, xwindow))
        return std::nullopt;
    // One round trip that names no window, and so can cause no error, answers the common case.
    Window focus = None;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    if (focus == xwindow)
        return true;
    if (focus == None)
        return false;
    // Its window manager's frame, a window inside it, or (where the keyboard follows the
    // pointer, and where the root window holds it) the window under the pointer: the windows
    // looked at may go meanwhile.
    const Window root = DefaultRootWindow(display);
    bool held = false;
    Trapped(display, [&] {
        Window top = 0;
        if (focus == PointerRoot || focus == root) {
            Window pointerRoot = 0;
            int rx = 0, ry = 0, wx = 0, wy = 0;
            unsigned int buttons = 0;
            if (!XQueryPointer(display, root, &pointerRoot, &top, &rx, &ry, &wx, &wy, &buttons))
                top = 0;
        } else {
            top = TopLevel(display, root, focus);
        }
        held = top != 0 && top != root && top == TopLevel(display, root, xwindow);
    });
    return held;
}

bool ShownOverDisplay(SDL_Window* window) {
    Display* display = nullptr;
    Window xwindow = 0;
    const int index = SDL_GetWindowDisplayIndex(window);
    SDL_Rect bounds;
    if (!XWindowOf(window, display, xwindow) || SDL_GetDisplayBounds(index < 0 ? 0 : index, &bounds) != 0)
        return true;
    // Two round trips about the program's own window, which SDL keeps while it runs: no error.
    Window root = 0, child = 0;
    int x = 0, y = 0;
    unsigned int w = 0, h = 0, border = 0, depth = 0;
    if (!XGetGeometry(display, xwindow, &root, &x, &y, &w, &h, &border, &depth) ||
        !XTranslateCoordinates(display, xwindow, root, 0, 0, &x, &y, &child))
        return true;
    return x == bounds.x && y == bounds.y && int(w) == bounds.w && int(h) == bounds.h;
}

void CoverDisplay(SDL_Window* window) {
    PutOverDisplay(window, true);
}

} // namespace plat::sdl
