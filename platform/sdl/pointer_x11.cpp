// Where the pointer is, asked of the X server. SDL answers from what it last saw of the pointer's
// moves, and sees only the moves a mouse makes by steps: a pointer that jumps (a tablet's, a remote
// desktop's, one moved by XTEST to a point) leaves SDL's answer behind.
#include "platform/sdl/sdl_internal.h"

#include <SDL_syswm.h>

namespace plat::sdl {

void PointerOnScreen(SDL_Window* window, int& x, int& y) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        Window root = 0, child = 0;
        int wx = 0, wy = 0;
        unsigned int buttons = 0;
        if (XQueryPointer(info.info.x11.display, info.info.x11.window, &root, &child, &x, &y, &wx, &wy,
                          &buttons))
            return;
    }
    SDL_GetGlobalMouseState(&x, &y);
}

} // namespace plat::sdl
