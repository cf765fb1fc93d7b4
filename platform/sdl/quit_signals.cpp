#include "platform/process.h"
#include "platform/sdl/sdl_internal.h"

namespace plat {

// SDL's event subsystem turns SIGINT and SIGTERM into SDL_QUIT, which the event pump hands on as
// WM_CLOSE (and which ends a warning box that is up). Starting it before anything else leaves no
// time at start-up in which either signal would end the program by its default action.
void HandleQuitSignals() {
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) == 0)
        sdl::StartMessageEvents();
}

} // namespace plat
