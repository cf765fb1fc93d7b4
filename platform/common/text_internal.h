// What the text module lends the platform's own windows (the warning box): the face behind a
// font object, to measure and draw with directly.
#pragma once
#include "platform/text.h"

#include <SDL_ttf.h>

namespace plat::detail {

// nullptr for a font that is not in use.
TTF_Font* FontFace(Font* font);

} // namespace plat::detail
