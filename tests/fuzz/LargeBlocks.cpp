// The fuzz programs' operator new and delete: blocks of image size (a whole
// record store, a datalogger ring) are kept when deleted and handed out
// again for the next block of the very same size. The sanitizer gives such
// blocks pages of their own, and mapping, faulting in and unmapping them
// again for every input cost far more than the routine under test. A kept
// block stays poisoned until it is handed out again, and it is only reused
// for its own size, so a read past its end or after its delete is still
// caught where it happens.
#include <sanitizer/asan_interface.h>

#include <array>
#include <cstdlib>
#include <malloc.h>
#include <new>

namespace {

// Blocks from this size up are kept; smaller ones come from the sanitizer's
// own size classes, which cost nothing to reuse.
constexpr std::size_t LargeBlock = 32 * 1024;

struct Kept {
    void* block = nullptr;
    std::size_t size = 0;
};
// A few blocks of each size an input builds at once are enough.
std::array<Kept, 16> kept;

void* Allocate(std::size_t size) {
    if (size >= LargeBlock)
        for (Kept& k : kept)
            if (k.block && k.size == size) {
                void* block = k.block;
                k = {};
                ASAN_UNPOISON_MEMORY_REGION(block, size);
                return block;
            }
    void* block = std::malloc(size ? size : 1);
    if (!block) throw std::bad_alloc();
    return block;
}

void Release(void* block) noexcept {
    if (!block) return;
    const std::size_t size = malloc_usable_size(block);
    if (size >= LargeBlock)
        for (Kept& k : kept)
            if (!k.block) {
                ASAN_POISON_MEMORY_REGION(block, size);
                k = {block, size};
                return;
            }
    std::free(block);
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* block) noexcept { Release(block); }
void operator delete[](void* block) noexcept { Release(block); }
void operator delete(void* block, std::size_t) noexcept { Release(block); }
void operator delete[](void* block, std::size_t) noexcept { Release(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { Release(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { Release(block); }
