#include "platform/sdl/soundfont.h"
#include "platform/sdl/say.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <glib.h>
#include <initializer_list>
#include <sys/stat.h>
#include <unistd.h>

namespace plat::sdl {
namespace {

constexpr const char* Choose = "choose one with SDL_SOUNDFONTS=/path/to/font.sf2";

// Why the file at path cannot be given to the synthesiser, or empty when it may be tried: it is
// opened without waiting (a FIFO in its place must not hold the loader for ever) and must be a
// regular file with something in it.
std::string Unusable(const std::string& path, bool& missing) {
    missing = false;
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        missing = errno == ENOENT || errno == ENOTDIR;
        return std::strerror(errno);
    }
    struct stat st;
    std::string why;
    if (fstat(fd, &st) != 0)
        why = std::strerror(errno);
    else if (!S_ISREG(st.st_mode))
        why = "not a regular file";
    else if (st.st_size == 0)
        why = "empty";
    close(fd);
    return why;
}

void Quiet(const gchar*, GLogLevelFlags, const gchar*, gpointer) {}

} // namespace

std::vector<std::string> SoundFontCandidates(const char* named) {
    std::vector<std::string> list;
    for (const char* p = named; p && *p;) {
        size_t n = std::strcspn(p, ":;");
        if (n > 0)
            list.emplace_back(p, n);
        p += n;
        if (*p)
            ++p;
    }
    for (const char* path : DefaultSoundFonts)
        list.emplace_back(path);
    return list;
}

int LoadFirstSoundFont(fluid_synth_t* synth, const std::vector<std::string>& candidates, size_t namedCount) {
    struct Problem {
        std::string path, why;
    };
    std::vector<Problem> problems;
    int id = -1;
    std::string used;
    for (size_t i = 0; i < candidates.size() && id < 0; ++i) {
        const std::string& path = candidates[i];
        bool missing = false;
        std::string why = Unusable(path, missing);
        if (why.empty()) {
            id = fluid_synth_sfload(synth, path.c_str(), 1);
            if (id >= 0)
                used = path;
            else
                why = "damaged or not a SoundFont 2 file";
        }
        // A usual place with nothing there is no news; a soundfont asked for by name is.
        if (!why.empty() && (i < namedCount || !missing))
            problems.push_back({path, why});
    }
    for (const Problem& p : problems) {
        std::string line = "soundfont \"" + p.path + "\" not used (" + p.why + ")";
        line = id >= 0 ? line + "; music uses \"" + used + "\"" : "no music: " + line;
        SayOnce("soundfont " + p.path, line);
    }
    if (id < 0 && problems.empty()) {
        std::string looked;
        for (const std::string& path : candidates)
            looked += (looked.empty() ? "\"" : ", \"") + path + "\"";
        SayOnce("no soundfont " + looked,
                "no music: no soundfont found (looked for " + looked + "); " + Choose);
    }
    return id;
}

void QuietSynthesiserLogs() {
    for (int level : {FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
        fluid_set_log_function(level, nullptr, nullptr);
    // FluidSynth hands a file its own reader refuses to the reader of another format, which
    // asserts on it through GLib's default log domain.
    g_log_set_handler(nullptr, GLogLevelFlags(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING), Quiet, nullptr);
}

} // namespace plat::sdl
