#include "platform/sdl/say.h"

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <set>

namespace plat::sdl {

void Say(const std::string& line) {
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, line.c_str());
}

void SayOnce(const std::string& cause, const std::string& line) {
    static std::mutex lock;
    static auto* said = new std::set<std::string>; // never freed: a thread may still say something at exit
    std::lock_guard<std::mutex> g(lock);
    if (said->insert(cause).second)
        Say(line);
}

} // namespace plat::sdl
