// The running program itself.
#pragma once
#include <cstddef>

namespace plat {

// Writes the full path of the program file into buf. Returns its length, or 0 when it cannot be
// read or does not fit in size bytes with its terminating NUL (buf is then left empty).
size_t ModuleFileName(char* buf, size_t size);

// From now on SIGINT and SIGTERM ask the program to end the way closing its window does (a WM_CLOSE
// in the message queue) instead of ending it at once. Called first thing at start-up.
void HandleQuitSignals();

} // namespace plat
