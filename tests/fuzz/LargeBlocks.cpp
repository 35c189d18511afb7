// The fuzz programs' operator new and delete: blocks of image size (a whole
// record store, a datalogger ring) are kept when deleted and handed out
// again for the next block of the very same size. The sanitizer gives such
// blocks pages of their own, and mapping, faulting in and unmapping them
// again for every input cost far more than the routine under test.
// A kept block is poisoned until it is handed out again, so a use after its
// delete is caught while it waits. Once it is handed out again, a pointer
// still held from before its delete reaches the new block unnoticed: the
// sanitizer sees live memory there. A block is only reused for its own
// size, so a read or write past its end is always caught. Blocks come and
// go on every thread (Qt's own, Romsmith's USB pipe and dock monitor), so
// the kept list is only touched under a lock.
#include <sanitizer/asan_interface.h>

#include <array>
#include <cstdlib>
#include <malloc.h>
#include <mutex>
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
// Constant-initialised, so it is ready for the first allocation of all.
std::mutex keptLock;

// A kept block of this size, unpoisoned for its new owner; none when no
// block of the size waits.
void* TakeKept(std::size_t size) {
    const std::lock_guard<std::mutex> hold(keptLock);
    for (Kept& k : kept)
        if (k.block && k.size == size) {
            void* block = k.block;
            k = {};
            ASAN_UNPOISON_MEMORY_REGION(block, size);
            return block;
        }
    return nullptr;
}

// Keeps the block, poisoned, when a place is free.
bool Keep(void* block, std::size_t size) {
    const std::lock_guard<std::mutex> hold(keptLock);
    for (Kept& k : kept)
        if (!k.block) {
            ASAN_POISON_MEMORY_REGION(block, size);
            k = {block, size};
            return true;
        }
    return false;
}

void* Allocate(std::size_t size) {
    if (size >= LargeBlock)
        if (void* block = TakeKept(size)) return block;
    void* block = std::malloc(size ? size : 1);
    if (!block) throw std::bad_alloc();
    return block;
}

void Release(void* block) noexcept {
    if (!block) return;
    const std::size_t size = malloc_usable_size(block);
    if (size >= LargeBlock && Keep(block, size)) return;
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
