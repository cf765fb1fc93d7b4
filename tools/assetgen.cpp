// skarden-assetgen: draws every picture of the asset table (state/assets.txt) and writes it, with the
// sounds and the music, under the output directory given as the first argument (ending in '/').
// An optional second argument limits the run to the pictures whose path contains it (no audio),
// for quick looks while drawing. `skarden-assetgen --list` prints every picture once, in load
// order, with its width and height.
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

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: skarden-assetgen <output dir/> [path filter]\n");
        return 2;
    }
    if (std::string_view(argv[1]) == "--list") {
        for (const Job& job : PictureJobs()) {
            std::printf("%.*s %d %d\n", static_cast<int>(job.path.size()), job.path.data(), job.width,
                        job.height);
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
    const std::string out = argv[1];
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
