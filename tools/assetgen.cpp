// skarden-assetgen: draws every picture of the game's load list and writes it, with the sounds and
// the music, under the output directory given as the first argument (ending in '/').
// An optional second argument limits the run to the pictures whose path contains it (no audio),
// for quick looks while drawing. `skarden-assetgen --list` prints every picture once, in load
// order, with its width and height.
#include "audio.h"
#include "painters.h"
#include "picture_sizes.h"
#include "state/asset_list.h"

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
    const PictureSize* size;
    const art::PainterEntry* painter;
};

const art::PainterEntry* FindPainter(std::string_view path) {
    for (const art::PainterEntry& e : art::Painters()) {
        if (e.path == path) {
            return &e;
        }
    }
    return nullptr;
}

void ListPicture(std::string_view path) {
    static std::vector<std::string_view> listed;
    if (std::find(listed.begin(), listed.end(), path) != listed.end()) {
        return;
    }
    listed.push_back(path);
    const PictureSize* size = FindPictureSize(path);
    std::printf("%.*s %d %d\n", static_cast<int>(path.size()), path.data(), size ? size->width : 0,
                size ? size->height : 0);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: skarden-assetgen <output dir/> [path filter]\n");
        return 2;
    }
    if (std::string_view(argv[1]) == "--list") {
#define SKARDEN_PIC(handle, path) ListPicture(path);
#define SKARDEN_SND(handle, path)
        SKARDEN_ASSET_LIST(SKARDEN_PIC, SKARDEN_SND)
#undef SKARDEN_PIC
#undef SKARDEN_SND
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

    std::vector<std::string_view> paths;
#define SKARDEN_PIC(handle, path) paths.push_back(path);
#define SKARDEN_SND(handle, path)
    SKARDEN_ASSET_LIST(SKARDEN_PIC, SKARDEN_SND)
#undef SKARDEN_PIC
#undef SKARDEN_SND

    std::vector<Job> jobs;
    bool ok = true;
    for (std::string_view path : paths) {
        bool seen = false;
        for (const Job& j : jobs) {
            seen = seen || j.path == path;
        }
        if (seen || path.find(filter) == std::string_view::npos) {
            continue;
        }
        const PictureSize* size = FindPictureSize(path);
        const art::PainterEntry* painter = FindPainter(path);
        if (!filter.empty() && size && !painter) {
            continue; // a partial run draws what it can
        }
        if (!size || !painter) {
            std::fprintf(stderr, "assetgen: no %s for %.*s\n", size ? "painter" : "size",
                         static_cast<int>(path.size()), path.data());
            ok = false;
            continue;
        }
        jobs.push_back({path, size, painter});
    }
    if (!ok) {
        return 1;
    }
    for (const char* dir : {"IMAGE/BACK", "IMAGE/BOSS", "IMAGE/ZAKU"}) {
        std::error_code ec;
        std::filesystem::create_directories(out + dir, ec);
        if (ec) {
            std::fprintf(stderr, "assetgen: cannot create %s%s: %s\n", out.c_str(), dir,
                         ec.message().c_str());
            return 1;
        }
    }

    // The biggest pictures first, so that the workers finish together.
    std::stable_sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) {
        return a.size->width * a.size->height > b.size->width * b.size->height;
    });
    const bool timing = std::getenv("SKARDEN_ASSETGEN_TIMES") != nullptr; // per-picture times on stderr
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    auto work = [&] {
        for (size_t k = next++; k < jobs.size(); k = next++) {
            const Job& job = jobs[k];
            const auto t0 = std::chrono::steady_clock::now();
            art::Picture pic(job.size->width, job.size->height);
            job.painter->paint(pic, job.painter->variant);
            if (timing) {
                const double ms =
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
                std::fprintf(stderr, "%8.1f ms  %.*s\n", ms, static_cast<int>(job.path.size()),
                             job.path.data());
            }
            const std::string file = out + std::string(job.path);
            if (pic.w != job.size->width || pic.h != job.size->height ||
                !art::WriteFile(file, art::EncodeBmp(pic))) {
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
    if (filter.empty() && !GenerateAudio(out.c_str())) {
        return 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("assetgen: %zu pictures%s in %.2f s\n", jobs.size(),
                filter.empty() ? ", sounds and music" : "", seconds);
    return 0;
}
