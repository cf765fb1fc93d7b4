// Pixel memory of surfaces and pictures: carved from large blocks whose pages are asked for in
// one go, as huge pages where the system gives them. Start-up makes some 260 surfaces, 35 MB of
// pixels that stay for the whole run; taken a 4 KiB page fault at a time (or even one call per
// picture) that cost more than decoding the pictures. A block is given back to the system when
// the last surface in it is released; space inside a block is not reused before that, so every
// allocation is fresh, zeroed memory.
#include "platform/common/surface_internal.h"

#include <sys/mman.h>
#include <unistd.h>

// In the sanitizer build every allocation is followed by a poisoned gap, and everything of a block
// not handed out is poisoned, so that a write past a surface's pixels is still caught.
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define SKARDEN_POISON(p, n)   ASAN_POISON_MEMORY_REGION(p, n)
#define SKARDEN_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
constexpr size_t Redzone = 64;
#else
#define SKARDEN_POISON(p, n)   ((void)(p), (void)(n))
#define SKARDEN_UNPOISON(p, n) ((void)(p), (void)(n))
constexpr size_t Redzone = 0;
#endif

namespace plat {

struct PixelBlock {
    uint8_t* base;
    size_t size;
    size_t used;
    int live; // allocations not yet freed
    PixelBlock* next;
};

namespace detail {

namespace {

constexpr size_t HugePage = size_t(2) << 20;
constexpr size_t BlockSize = 4 * HugePage;
constexpr size_t Alignment = 64;

// The newest first; only it takes new allocations. Surfaces are made and released on the
// program's main thread only.
PixelBlock* blocks = nullptr;

size_t RoundUp(size_t n, size_t to) {
    return (n + to - 1) / to * to;
}

// Asks the system for the pages of the range in one go (where it cannot, they come one by one
// as they are first written).
void PrefaultForWriting(void* p, size_t n) {
#if defined(MADV_POPULATE_WRITE)
    const auto page = uintptr_t(sysconf(_SC_PAGESIZE));
    const uintptr_t begin = uintptr_t(p) & ~(page - 1);
    const uintptr_t end = RoundUp(uintptr_t(p) + n, page);
    madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
#else
    (void)p;
    (void)n;
#endif
}

PixelBlock* NewBlock(size_t atLeast) {
    const size_t size = RoundUp(atLeast > BlockSize ? atLeast : BlockSize, HugePage);
    // Mapped one huge page larger, then trimmed, so the block starts on a huge-page boundary.
    const size_t mapped = size + HugePage;
    void* m = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m == MAP_FAILED)
        return nullptr;
    auto* raw = static_cast<uint8_t*>(m);
    auto* base = reinterpret_cast<uint8_t*>(RoundUp(uintptr_t(raw), HugePage));
    if (base > raw)
        munmap(raw, size_t(base - raw));
    if (base + size < raw + mapped)
        munmap(base + size, size_t(raw + mapped - (base + size)));
#if defined(MADV_HUGEPAGE)
    madvise(base, size, MADV_HUGEPAGE);
#endif
    auto* block = new (std::nothrow) PixelBlock{base, size, 0, 0, blocks};
    if (!block) {
        munmap(base, size);
        return nullptr;
    }
    SKARDEN_POISON(base, size);
    blocks = block;
    return block;
}

// Bytes of fresh, zeroed memory from the newest block (a new block when it is full); nullptr
// when no block can be had.
uint32_t* NewPixels(size_t bytes, PixelBlock** owner) {
    PixelBlock* block = blocks;
    if (!block || block->size - block->used < bytes + Redzone)
        block = NewBlock(bytes + Redzone);
    if (!block)
        return nullptr;
    uint8_t* p = block->base + block->used;
    SKARDEN_UNPOISON(p, bytes);
    block->used = RoundUp(block->used + bytes + Redzone, Alignment);
    if (block->used > block->size)
        block->used = block->size;
    ++block->live;
    *owner = block;
    PrefaultForWriting(p, bytes);
    return reinterpret_cast<uint32_t*>(p);
}

} // namespace

SDL_Surface* NewPixelSurface(int w, int h, PixelBlock** block) {
    *block = nullptr;
    if (w <= 0 || h <= 0 || size_t(w) > size_t(INT32_MAX) / 4 / size_t(h))
        return nullptr;
    PixelBlock* owner = nullptr;
    uint32_t* pixels = NewPixels(size_t(w) * size_t(h) * 4, &owner);
    if (!pixels)
        return nullptr;
    SDL_Surface* sdl = SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, w * 4, SDL_PIXELFORMAT_RGB888);
    if (!sdl) {
        FreePixels(owner);
        return nullptr;
    }
    *block = owner;
    return sdl;
}

void FreePixels(PixelBlock* block) {
    if (!block)
        return;
    if (--block->live > 0)
        return;
    for (PixelBlock** link = &blocks; *link; link = &(*link)->next) {
        if (*link == block) {
            *link = block->next;
            break;
        }
    }
    SKARDEN_UNPOISON(block->base, block->size);
    munmap(block->base, block->size);
    delete block;
}

int PixelBlockCount() {
    int n = 0;
    for (const PixelBlock* b = blocks; b; b = b->next)
        ++n;
    return n;
}

} // namespace detail
} // namespace plat
