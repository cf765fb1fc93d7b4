// The lines the program writes on standard error when something a player expects cannot happen
// (no window, no music): each starts with the program's name and says why in one line.
#pragma once
#include <string>

namespace plat::sdl {

// Writes "<program>: <line>".
void Say(const std::string& line);
// Says the line once for the whole run: later lines for the same cause (any text that tells the
// causes apart) are not written again. Any thread.
void SayOnce(const std::string& cause, const std::string& line);

} // namespace plat::sdl
