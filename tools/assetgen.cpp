// skarden-assetgen: draws every picture of the asset table (state/assets.txt) and writes it, with the
// sounds and the music, under the output directory given as the first argument (ending in '/').
// An optional second argument limits the run to the pictures whose path contains it (no audio),
// for quick looks while drawing. `skarden-assetgen --list` prints every picture once, in load
// order, with its width and height. `skarden-assetgen --icon <header>` draws the program's icon in
// its three sizes into a C++ header that the program compiles in (and, given a folder as a
// third argument, also as BMPs there for a look).
#include "art.h"
#include "audio.h"
#include "state/asset_table.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <string>
#include <thread>
#include <vector>

namespace {

struct Job {
    std::string_view path;
    int width, height;
    void (*paint)(art::Picture& pic, int variant);
    int variant;
};

// Every picture file of the asset table, in its order.
std::vector<Job> PictureJobs() {
    return {
#define SKARDEN_PICTURE_JOB(path, width, height, painter, variant)                                           \
    {path, width, height, art::painter, variant},
        SKARDEN_PICTURE_FILES(SKARDEN_PICTURE_JOB)
#undef SKARDEN_PICTURE_JOB
    };
}

struct SoundJob {
    std::string_view path;
    std::vector<uint8_t> (*write)();
};
constexpr SoundJob SoundJobs[] = {
#define SKARDEN_SOUND_JOB(path, writer) {path, writer},
    SKARDEN_SOUND_FILES(SKARDEN_SOUND_JOB)
#undef SKARDEN_SOUND_JOB
};

// The program's icon: one picture in three sizes, written as arrays of 0xAARRGGBB pixels.
constexpr int IconSizes[] = {16, 32, 48};

bool WriteIconHeader(const std::string& file, const std::string& lookDir) {
    std::string text =
        "// Made by skarden-assetgen --icon from its icon painter: the program's icon, one picture in\n"
        "// three sizes, as 0xAARRGGBB pixels (straight colour), top row first.\n"
        "#pragma once\n#include <cstdint>\n\nnamespace programicon {\n\n";
    for (int size : IconSizes) {
        art::Picture pic(size, size);
        art::PaintIcon(pic, 0);
        if (!lookDir.empty() &&
            !art::WriteFile(lookDir + "/icon" + std::to_string(size) + ".bmp", art::EncodeBmp(pic))) {
            return false;
        }
        const std::vector<uint32_t> px = art::EncodeArgb(pic);
        text += "inline constexpr uint32_t Pixels" + std::to_string(size) + "[" + std::to_string(px.size()) +
                "] = {";
        for (size_t i = 0; i < px.size(); ++i) {
            char hex[32];
            std::snprintf(hex, sizeof hex, "%s0x%08X,", i % 8 ? " " : "\n    ", px[i]);
            text += hex;
        }
        text += "\n};\n\n";
    }
    text += "struct Image {\n    int size; // width and height\n    const uint32_t* pixels;\n};\n"
            "inline constexpr Image Images[] = {";
    for (int size : IconSizes) {
        text += "{" + std::to_string(size) + ", Pixels" + std::to_string(size) + "}, ";
    }
    text.resize(text.size() - 2);
    text += "};\n\n} // namespace programicon\n";
    return art::WriteFile(file, std::vector<uint8_t>(text.begin(), text.end()));
}

} // namespace

int main(int argc, char** argv) {
    const char* const usage = "usage: skarden-assetgen <output folder> [path filter]\n"
                              "       skarden-assetgen --list\n"
                              "       skarden-assetgen --icon <header> [folder for BMPs]\n";
    if (argc < 2) {
        std::fputs(usage, stderr);
        return 2;
    }
    const std::string_view first = argv[1];
    if (first == "--help" || first == "-h") {
        std::fputs(usage, stdout);
        return 0;
    }
    if (first.starts_with('-') && first != "--list" && first != "--icon") {
        std::fprintf(stderr, "assetgen: unknown option %s\n%s", argv[1], usage);
        return 2;
    }
    if (first == "--list") {
        for (const Job& job : PictureJobs()) {
            std::printf("%.*s %d %d\n", static_cast<int>(job.path.size()), job.path.data(), job.width,
                        job.height);
        }
        return 0;
    }
    if (first == "--icon") {
        if (argc < 3) {
            std::fprintf(stderr, "usage: skarden-assetgen --icon <header> [folder for BMPs]\n");
            return 2;
        }
        if (!WriteIconHeader(argv[2], argc > 3 ? argv[3] : "")) {
            std::fprintf(stderr, "assetgen: cannot write the icon to %s\n", argv[2]);
            return 1;
        }
        return 0;
    }
    const auto start = std::chrono::steady_clock::now();
#ifdef __GLIBC__
    // Keep freed picture buffers in the heap for the next picture instead of returning them to the
    // system: saves most of the page faults, which otherwise dominate with several workers.
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
#endif
    std::string out = argv[1]; // the folder, with or without its closing slash
    if (out.empty()) {
        std::fputs(usage, stderr);
        return 2;
    }
    if (out.back() != '/') {
        out += '/';
    }
    const std::string_view filter = argc > 2 ? argv[2] : "";

    std::vector<Job> jobs = PictureJobs();
    std::erase_if(jobs, [&](const Job& job) { return job.path.find(filter) == std::string_view::npos; });
    for (const char* dir : {"IMAGE/BACK", "IMAGE/BOSS", "IMAGE/ZAKU", "SOUND", "MIDI"}) {
        std::error_code ec;
        std::filesystem::create_directories(out + dir, ec);
        if (ec) {
            std::fprintf(stderr, "assetgen: cannot create %s%s: %s\n", out.c_str(), dir,
                         ec.message().c_str());
            return 1;
        }
    }

    // The biggest pictures first, so that the workers finish together.
    std::stable_sort(jobs.begin(), jobs.end(),
                     [](const Job& a, const Job& b) { return a.width * a.height > b.width * b.height; });
    const bool timing = std::getenv("SKARDEN_ASSETGEN_TIMES") != nullptr; // per-picture times on stderr
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    auto work = [&] {
        for (size_t k = next++; k < jobs.size(); k = next++) {
            const Job& job = jobs[k];
            const auto t0 = std::chrono::steady_clock::now();
            art::Picture pic(job.width, job.height);
            job.paint(pic, job.variant);
            if (timing) {
                const double ms =
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
                std::fprintf(stderr, "%8.1f ms  %.*s\n", ms, static_cast<int>(job.path.size()),
                             job.path.data());
            }
            const std::string file = out + std::string(job.path);
            if (pic.w != job.width || pic.h != job.height || !art::WriteFile(file, art::EncodeBmp(pic))) {
                std::fprintf(stderr, "assetgen: cannot write %s\n", file.c_str());
                failed = true;
            }
        }
    };
    const unsigned workers = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    for (unsigned k = 1; k < workers; ++k) {
        pool.emplace_back(work);
    }
    work();
    for (std::thread& t : pool) {
        t.join();
    }
    if (failed) {
        return 1;
    }
    if (filter.empty()) {
        for (const SoundJob& job : SoundJobs) {
            const std::vector<uint8_t> bytes = job.write();
            const std::string file = out + std::string(job.path);
            if (bytes.empty() || !art::WriteFile(file, bytes)) {
                std::fprintf(stderr, "assetgen: cannot write %s\n", file.c_str());
                return 1;
            }
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("assetgen: %zu pictures%s in %.2f s\n", jobs.size(),
                filter.empty() ? ", sounds and music" : "", seconds);
    return 0;
}
