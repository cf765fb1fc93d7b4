// The one place where SDL events become the program's window messages.
#include "platform/common/queue.h"
#include "platform/sdl/sdl_internal.h"

#include <atomic>

namespace plat {
namespace {

// Registered by the main thread as SDL's events start, and before the audio device opens, so that
// it is there before any other thread can post; read from any thread. 0 until then.
std::atomic<Uint32> messageEventType{0};

// While a warning box is up the main window is its disabled owner: keys and mouse input meant for
// it are dropped, and the messages a disabled window still gets (moves, music notifications) go
// to the window procedure at once, as the box's own message loop dispatches them.
bool ownerDisabled = false;

bool IsInput(uint32_t message) {
    return (message >= WM_KEYDOWN && message <= WM_SYSKEYUP) ||
           (message >= WM_MOUSEMOVE && message <= WM_RBUTTONDBLCLK) || message == WM_SETCURSOR ||
           message == WM_CLOSE;
}

// Window events name their window; 0 (an event made up by the program) stands for the main one.
bool ForMainWindow(Uint32 windowID) {
    SDL_Window* main = sdl::MainWindow();
    return windowID == 0 || !main || windowID == SDL_GetWindowID(main);
}

void Emit(const Message& m) {
    if (!ownerDisabled)
        detail::PushInput(m);
    else if (!IsInput(m.message))
        detail::SendToWindow(m.message, m.wParam, m.lParam);
}

// SDL keys whose virtual-key code is not their letter, digit or function-key number.
struct KeyCode {
    SDL_Keycode sym;
    int vk;
};
constexpr KeyCode namedKeys[] = {
    {SDLK_LEFT, VK_LEFT},
    {SDLK_UP, VK_UP},
    {SDLK_RIGHT, VK_RIGHT},
    {SDLK_DOWN, VK_DOWN},
    {SDLK_RETURN, VK_RETURN},
    {SDLK_KP_ENTER, VK_RETURN},
    {SDLK_ESCAPE, VK_ESCAPE},
    {SDLK_SPACE, VK_SPACE},
    {SDLK_BACKSPACE, VK_BACK},
    {SDLK_TAB, VK_TAB},
    {SDLK_PAUSE, VK_PAUSE},
    {SDLK_LSHIFT, VK_SHIFT},
    {SDLK_RSHIFT, VK_SHIFT},
    {SDLK_LCTRL, VK_CONTROL},
    {SDLK_RCTRL, VK_CONTROL},
    {SDLK_LALT, VK_MENU},
    {SDLK_RALT, VK_MENU},
    {SDLK_CAPSLOCK, VK_CAPITAL},
    {SDLK_PAGEUP, VK_PRIOR},
    {SDLK_PAGEDOWN, VK_NEXT},
    {SDLK_END, VK_END},
    {SDLK_HOME, VK_HOME},
    {SDLK_PRINTSCREEN, VK_SNAPSHOT},
    {SDLK_INSERT, VK_INSERT},
    {SDLK_DELETE, VK_DELETE},
    {SDLK_LGUI, VK_LWIN},
    {SDLK_RGUI, VK_RWIN},
    {SDLK_APPLICATION, VK_APPS},
    {SDLK_KP_MULTIPLY, VK_MULTIPLY},
    {SDLK_KP_PLUS, VK_ADD},
    {SDLK_KP_MINUS, VK_SUBTRACT},
    {SDLK_KP_DIVIDE, VK_DIVIDE},
    {SDLK_NUMLOCKCLEAR, VK_NUMLOCK},
    {SDLK_SCROLLLOCK, VK_SCROLL},
    {SDLK_SEMICOLON, VK_OEM_1},
    {SDLK_EQUALS, VK_OEM_PLUS},
    {SDLK_COMMA, VK_OEM_COMMA},
    {SDLK_MINUS, VK_OEM_MINUS},
    {SDLK_PERIOD, VK_OEM_PERIOD},
    {SDLK_SLASH, VK_OEM_2},
    {SDLK_BACKQUOTE, VK_OEM_3},
    {SDLK_LEFTBRACKET, VK_OEM_4},
    {SDLK_BACKSLASH, VK_OEM_5},
    {SDLK_RIGHTBRACKET, VK_OEM_6},
    {SDLK_QUOTE, VK_OEM_7},
};

// The keypad's digits and point: with Num Lock on they are the numeric-pad keys; with it off they
// are the cursor block they double as (keypad 5 is then Clear).
struct PadKey {
    SDL_Keycode sym;
    int withNumLock;
    int withoutNumLock;
};
constexpr PadKey padKeys[] = {
    {SDLK_KP_0, VK_NUMPAD0, VK_INSERT},      {SDLK_KP_1, VK_NUMPAD0 + 1, VK_END},
    {SDLK_KP_2, VK_NUMPAD0 + 2, VK_DOWN},    {SDLK_KP_3, VK_NUMPAD0 + 3, VK_NEXT},
    {SDLK_KP_4, VK_NUMPAD0 + 4, VK_LEFT},    {SDLK_KP_5, VK_NUMPAD0 + 5, VK_CLEAR},
    {SDLK_KP_6, VK_NUMPAD0 + 6, VK_RIGHT},   {SDLK_KP_7, VK_NUMPAD0 + 7, VK_HOME},
    {SDLK_KP_8, VK_NUMPAD0 + 8, VK_UP},      {SDLK_KP_9, VK_NUMPAD0 + 9, VK_PRIOR},
    {SDLK_KP_PERIOD, VK_DECIMAL, VK_DELETE},
};

// The virtual-key code of an SDL key, or 0 for keys the program has no code for.
int VirtualKey(const SDL_Keysym& k) {
    SDL_Keycode c = k.sym;
    if (c >= SDLK_a && c <= SDLK_z)
        return 'A' + (c - SDLK_a);
    if (c >= SDLK_0 && c <= SDLK_9)
        return '0' + (c - SDLK_0);
    if (c >= SDLK_F1 && c <= SDLK_F12)
        return VK_F1 + (c - SDLK_F1);
    if (c >= SDLK_F13 && c <= SDLK_F24)
        return VK_F1 + 12 + (c - SDLK_F13);
    for (const KeyCode& n : namedKeys)
        if (n.sym == c)
            return n.vk;
    for (const PadKey& p : padKeys)
        if (p.sym == c)
            return (k.mod & KMOD_NUM) ? p.withNumLock : p.withoutNumLock;
    return 0;
}

void TranslateKey(const SDL_KeyboardEvent& e) {
    int vk = VirtualKey(e.keysym);
    if (vk == 0)
        return;
    bool down = e.type == SDL_KEYDOWN;
    intptr_t lParam = 1;
    if (e.keysym.sym == SDLK_LSHIFT)
        lParam |= intptr_t(SCAN_LSHIFT) << 16;
    if (e.keysym.sym == SDLK_RSHIFT)
        lParam |= intptr_t(SCAN_RSHIFT) << 16;
    if (e.keysym.sym == SDLK_RCTRL || e.keysym.sym == SDLK_RALT)
        lParam |= KEY_EXTENDED;
    if (!down)
        lParam |= KEY_PREVIOUS_DOWN | KEY_TRANSITION_UP;
    else if (e.repeat)
        lParam |= KEY_PREVIOUS_DOWN;
    // Alt, anything pressed with Alt, and F10 are system keys.
    bool system = vk == VK_MENU || vk == VK_F10 || (e.keysym.mod & KMOD_ALT);
    uint32_t message = system ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
    Emit(Message{message, uintptr_t(vk), lParam});
}

bool InsideWindow(int x, int y) {
    int w = 0, h = 0;
    if (SDL_Window* window = sdl::MainWindow())
        SDL_GetWindowSize(window, &w, &h);
    return x >= 0 && y >= 0 && x < w && y < h;
}

void TranslateMouseButton(const SDL_MouseButtonEvent& e) {
    bool left = e.button == SDL_BUTTON_LEFT;
    if (!left && e.button != SDL_BUTTON_RIGHT)
        return;
    uint32_t message;
    if (e.type == SDL_MOUSEBUTTONUP)
        message = left ? WM_LBUTTONUP : WM_RBUTTONUP;
    else if (e.clicks % 2 == 0) // the second press of a quick double click
        message = left ? WM_LBUTTONDBLCLK : WM_RBUTTONDBLCLK;
    else
        message = left ? WM_LBUTTONDOWN : WM_RBUTTONDOWN;
    Emit(Message{message, 0, MakeLParam(e.x, e.y)});
}

void Translate(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        Emit(Message{WM_CLOSE, 0, 0});
        break;
    case SDL_WINDOWEVENT:
        if (!ForMainWindow(e.window.windowID))
            break; // the warning box's own, late ones included
        switch (e.window.event) {
        case SDL_WINDOWEVENT_MOVED:
            sdl::ApplyCursorClip(); // the rectangle stays where it is on the screen
            Emit(Message{WM_MOVE, 0, MakeLParam(e.window.data1, e.window.data2)});
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            sdl::ApplyCursorClip();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            sdl::IgnoringXErrors(sdl::MainWindow(), sdl::ReturnToDisplayMode);
            sdl::ApplyCursorClip();
            Emit(Message{WM_ACTIVATEAPP, 1, 0});
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            Emit(Message{WM_ACTIVATEAPP, 0, 0});
            break;
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED:
            sdl::WindowWentAway();
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            sdl::WindowExposed();
            break;
        case SDL_WINDOWEVENT_ENTER:
            Emit(Message{WM_SETCURSOR, 0, 0});
            break;
        case SDL_WINDOWEVENT_CLOSE:
            Emit(Message{WM_CLOSE, 0, 0});
            break;
        default:
            break;
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        TranslateKey(e.key);
        break;
    case SDL_MOUSEMOTION:
        sdl::KeepCursorInside();
        // Moves are only reported over the client area: the window does not capture the mouse,
        // even while a button is held.
        if (InsideWindow(e.motion.x, e.motion.y))
            Emit(Message{WM_MOUSEMOVE, 0, MakeLParam(e.motion.x, e.motion.y)});
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        TranslateMouseButton(e.button);
        break;
    default:
        if (e.type == messageEventType.load(std::memory_order_relaxed) && e.type != 0) {
            Emit(Message{uint32_t(e.user.code), uintptr_t(reinterpret_cast<uintptr_t>(e.user.data1)),
                         intptr_t(reinterpret_cast<intptr_t>(e.user.data2))});
        }
        break;
    }
}

} // namespace

namespace sdl {
void StartMessageEvents() {
    if (messageEventType.load(std::memory_order_relaxed) != 0)
        return;
    // The second press counts as a double click within 500 ms and 2 pixels of the first, as on
    // the desktop the game was made for.
    SDL_SetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_TIME, "500");
    SDL_SetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_RADIUS, "2");
    messageEventType.store(SDL_RegisterEvents(1), std::memory_order_release);
}

void TranslateForDisabledOwner(const SDL_Event& e) {
    ownerDisabled = true;
    Translate(e);
    ownerDisabled = false;
}

bool NextEvent(SDL_Event& e) {
    if (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1)
        return true;
    sdl::GiveKeyboardOnceViewable();
    SDL_PumpEvents();
    return SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1;
}

void PostInputFromAnyThread(const Message& m) {
    SDL_Event e{};
    e.type = messageEventType.load(std::memory_order_acquire);
    if (e.type == 0 || e.type == Uint32(-1))
        return; // SDL's events never started, or have no room for the program's own
    e.user.code = int32_t(m.message);
    e.user.data1 = reinterpret_cast<void*>(m.wParam);
    e.user.data2 = reinterpret_cast<void*>(m.lParam);
    SDL_PushEvent(&e);
}
} // namespace sdl

namespace detail {
void PumpEvents(bool wait) {
    if (!SDL_WasInit(SDL_INIT_EVENTS))
        return;
    sdl::PollInstanceRequests();
    const auto drain = [] {
        sdl::GiveKeyboardOnceViewable();
        SDL_PumpEvents();
        // What is queued now; what other threads push meanwhile waits for the next round, so a
        // thread that keeps pushing cannot hold the caller.
        int left = SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
        SDL_Event e;
        while (left-- > 0 && SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1)
            Translate(e);
        sdl::KeepDisplayModeWithKeyboard();
    };
    drain();
    sdl::RepaintIfIdle();
    // Waiting is polling with short sleeps, never SDL's own wait, which wakes a waiting loop by
    // sending an X event to a window it picked; a push from another thread can then race that
    // window's destruction (a warning box's), and the X error ends the program. The wait ends
    // now and then to answer a second start while the game waits inactive.
    for (const Uint32 start = SDL_GetTicks(); wait && QueueEmpty() && SDL_GetTicks() - start < 100;) {
        SDL_Delay(sdl::WaitStepMs);
        sdl::PollInstanceRequests();
        drain();
        sdl::RepaintIfIdle();
    }
}
} // namespace detail

} // namespace plat
