// What the real-backend tests share: a data directory beside the test program (the program
// directory is where the engine looks for its files), and the disk audio output.
#pragma once
#include "engine/system.h"
#include "support/sound_files.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace sdl_real {

// A directory with a blank in its name inside the program directory; `Relative` names a file in
// it the way the engine's callers name their files.
class DataDir {
  public:
    DataDir() {
        leaf_ = "sr " + std::to_string(getpid()); // short: sample names hold 30 characters
        path_ = std::filesystem::path(qeSystem::GetBaseDir()) / leaf_;
        std::filesystem::create_directories(path_);
    }
    ~DataDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    DataDir(const DataDir&) = delete;
    DataDir& operator=(const DataDir&) = delete;
    std::string Relative(const std::string& file) const { return leaf_ + "/" + file; }
    std::string Full(const std::string& file) const { return (path_ / file).string(); }

  private:
    std::string leaf_;
    std::filesystem::path path_;
};

// The 16-bit stereo frames the disk audio driver wrote.
inline std::vector<int16_t> ReadOutput(const std::string& path) {
    std::vector<int16_t> samples;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        int16_t block[4096];
        size_t n;
        while ((n = std::fread(block, sizeof(int16_t), 4096, f)) > 0)
            samples.insert(samples.end(), block, block + n);
        std::fclose(f);
    }
    return samples;
}

inline int Peak(const std::vector<int16_t>& samples) {
    int peak = 0;
    for (int16_t s : samples)
        peak = std::max(peak, std::abs(int(s)));
    return peak;
}

} // namespace sdl_real
