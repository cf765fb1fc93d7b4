// Which painter draws which picture. Every picture of the load list has exactly one entry; the
// variant tells a painter that draws a family (frames, damage states, colour sets) which one.
#pragma once

#include "canvas.h"

#include <span>
#include <string_view>

namespace art {

using PaintFn = void (*)(Picture& pic, int variant);

struct PainterEntry {
    std::string_view path;
    PaintFn paint;
    int variant;
};

std::span<const PainterEntry> Painters();

} // namespace art
