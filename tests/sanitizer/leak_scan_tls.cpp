// The sanitizer build's leak scan at exit, with a dynamically loaded library's thread-local block
// lying 16 bytes past a page boundary: the place where the runtime, unless told not to follow such
// blocks, takes the allocator's header before the block for the block's size and start and
// crashes while scanning. The program lays the block there, then ends: status 0 means the scan
// ran through. Usage: leak_scan_tls <tls_block library>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: leak_scan_tls <library>\n");
        return 2;
    }
    void* library = dlopen(argv[1], RTLD_NOW);
    auto touch = library ? reinterpret_cast<char* (*)()>(dlsym(library, "TouchBlock")) : nullptr;
    if (!touch) {
        std::fprintf(stderr, "leak_scan_tls: %s\n", dlerror());
        return 2;
    }
    // Blocks of the block's size come one after another from the thread's cache: take them until
    // the next one would start 16 bytes past a page boundary, then let the library take that one.
    std::vector<char*> taken;
    taken.reserve(1 << 16);
    bool aimed = false;
    for (size_t i = 0; i < taken.capacity() && !aimed; ++i) {
        char* p = static_cast<char*>(std::malloc(32));
        if (!taken.empty()) {
            const intptr_t step = p - taken.back();
            aimed = step != 0 && step > -4096 && step < 4096 && (uintptr_t(p) + step) % 4096 == 16;
        }
        taken.push_back(p);
    }
    const uintptr_t block = uintptr_t(touch());
    for (char* p : taken)
        std::free(p);
    if (block % 4096 != 16) {
        std::fprintf(stderr, "leak_scan_tls: the block came at %#zx, not 16 bytes past a page\n",
                     size_t(block));
        return 1;
    }
    std::printf("leak_scan_tls: the block is at %#zx; the leak scan follows at exit\n", size_t(block));
    return 0;
}
