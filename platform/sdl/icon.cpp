// The program's icon, which the window system shows in the task bar and the window switcher. It is
// compiled into the program (drawn by the asset generator at build time), so no file is read for it.
#include "icon/program_icon.h"
#include "platform/sdl/sdl_internal.h"

#include <iterator>

namespace plat::sdl {

// The icon is one picture in three sizes; SDL hands the window system a single image, so the
// largest goes, and the window system scales it down where it shows a smaller one.
void SetProgramIcon(SDL_Window* window) {
    const programicon::Image& icon = programicon::Images[std::size(programicon::Images) - 1];
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(icon.pixels), icon.size, icon.size, 32,
                                           icon.size * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface)
        return;
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
}

} // namespace plat::sdl
