#include "audio.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

bool GenerateAudio(const char* outDir) {
    const std::string base = outDir ? outDir : "";
    for (const char* sub : {"SOUND", "MIDI"}) {
        std::error_code ec;
        std::filesystem::create_directories(base + sub, ec);
        if (ec) {
            std::fprintf(stderr, "audio: cannot create %s%s: %s\n", base.c_str(), sub, ec.message().c_str());
            return false;
        }
    }
    return true;
}
