// The running program itself.
#pragma once
#include <cstddef>

namespace plat {

// Writes the full path of the program file into buf. Returns its length, or 0 when it cannot be
// read or does not fit in size bytes with its terminating NUL (buf is then left empty).
size_t ModuleFileName(char* buf, size_t size);

} // namespace plat
