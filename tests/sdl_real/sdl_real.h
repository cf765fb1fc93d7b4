// What the real-backend tests share: a data directory beside the test program (the program
// directory is where the engine looks for its files), the disk audio output, and the fixture of
// the sound tests.
#pragma once
#include "engine/sound.h"
#include "engine/system.h"
#include "platform/window.h"
#include "support/sound_files.h"
#include "support/temp_dir.h"

#include <SDL.h>
#include <gtest/gtest.h>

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
    ~DataDir() { Remove(); }
    // For a death test's child, which leaves by exit and so never runs the destructor.
    void Remove() {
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

// The 16-bit stereo frames the disk audio driver wrote, from the given sample on.
inline std::vector<int16_t> ReadOutput(const std::string& path, size_t fromSample = 0) {
    std::vector<int16_t> samples;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        if (fromSample > 0 && std::fseek(f, long(fromSample * sizeof(int16_t)), SEEK_SET) != 0) {
            std::fclose(f);
            return samples;
        }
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

// How long a test waits for the real devices to get ready: opening the output, reading the
// soundfont (a second or so, far longer under a sanitizer on a busy machine), starting a piece.
// Nothing is measured against it; a test that reaches it has failed.
constexpr uint32_t ReadyBoundMs = 120000;

// Calls step until done() holds or the ready bound has passed; false when it passed.
template <class Done, class Step> bool WaitUntil(Done done, Step step) {
    const uint32_t start = SDL_GetTicks();
    while (!done()) {
        if (SDL_GetTicks() - start >= ReadyBoundMs)
            return false;
        step();
        SDL_Delay(1);
    }
    return true;
}

// The disk driver's output as it grows: stereo 16-bit frames, read as they are written. The
// count of frames written is the audio's own clock, which a busy machine slows down together
// with the sound.
class Heard {
  public:
    explicit Heard(std::string path) : path_(std::move(path)) {}
    int64_t FramesWritten() const {
        std::error_code e;
        auto size = std::filesystem::file_size(path_, e);
        return e ? 0 : int64_t(size / 4);
    }
    // Reads what was added since the last call; the first frame louder than `level`, or -1.
    int64_t FirstLoud(int level) {
        if (firstLoud_ < 0) {
            std::vector<int16_t> added = ReadOutput(path_, read_);
            for (size_t i = 0; i < added.size(); ++i)
                if (std::abs(int(added[i])) > level) {
                    firstLoud_ = int64_t((read_ + i) / 2);
                    break;
                }
            read_ += added.size() & ~size_t(1); // whole frames
        }
        return firstLoud_;
    }

  private:
    std::string path_;
    size_t read_ = 0;
    int64_t firstLoud_ = -1;
};

// The rate the disk audio driver writes at.
constexpr int OutputRate = 44100;

// A test whose sound goes to its own disk audio file, with a data directory for its files. The
// sound, the music and the window are let go after every test, also after a failed check, so
// that the next test opens the device on its own file.
class DiskAudioTest : public testing::Test {
  protected:
    void SetUp() override {
        output = out.File("heard.raw");
        setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
        qeSystem::ResetShellState();
    }
    void TearDown() override {
        qeSound::StopMidi();
        qeSound::ReleaseSound();
        plat::DestroyMainWindow();
    }
    TempDir out;
    std::string output;
    DataDir data;
};

} // namespace sdl_real
