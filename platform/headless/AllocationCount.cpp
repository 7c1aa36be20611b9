/*
 * Replaces the global operator new and delete with versions over malloc, aligned_alloc and free
 * that count each allocation. The running total always grows; between Begin and End, Count also
 * walks the stack and compares its addresses with the bounds of the executable's code to feed a
 * second tally.
 */
#include "platform/headless/AllocationCount.h"

#include <execinfo.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

// Symbols supplied by the linker: their addresses mark the range, and their values are not read.
extern "C" char __executable_start;
extern "C" char __etext;

namespace {

std::atomic<long> g_allocations{0};
bool g_countingOwnCode = false;
bool g_inHook = false;
long g_ownCode = 0;

bool FromOwnCode() {
    void* frames[10];
    const int depth = backtrace(frames, 10);
    for (int i = 1; i < depth; ++i) {
        const char* at = static_cast<const char*>(frames[i]);
        if (at >= &__executable_start && at < &__etext) {
            if (std::getenv("ARCHERY_ALLOC_TRACE")) {
                std::fprintf(stderr, "allocation:\n");
                // Writes straight to descriptor 2 (stderr) without calling malloc, so tracing adds
                // no allocation of its own here.
                backtrace_symbols_fd(frames, depth, 2);
            }
            return true;
        }
    }
    return false;
}

void Count() {
    ++g_allocations;
    // backtrace() may allocate on its first call: the hook does not count itself.
    if (!g_countingOwnCode || g_inHook) return;
    g_inHook = true;
    if (FromOwnCode()) ++g_ownCode;
    g_inHook = false;
}

}  // namespace

namespace headless {

long AllocationCount() {
    return g_allocations.load();
}

void BeginOwnCodeAllocationCount() {
    // Each Begin starts from zero, so pairs do not nest: an inner Begin discards what the outer
    // one had counted.
    g_ownCode = 0;
    g_countingOwnCode = true;
}

long EndOwnCodeAllocationCount() {
    g_countingOwnCode = false;
    return g_ownCode;
}

}  // namespace headless

// These replacements are the program's only new and delete, so malloc and
// free match; GCC cannot see that across the replaced operators.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    Count();
    // malloc(0) may return null, which would look like exhausted memory; asking for one byte gives
    // a zero-size new a real pointer.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    // Forwards without calling Count, so an array allocation is counted once.
    return operator new(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
    Count();
    const auto a = static_cast<std::size_t>(align);
    // aligned_alloc is given a size rounded up to a multiple of the alignment: 100 bytes at
    // alignment 64 become (100 + 63) / 64 * 64 = 128.
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return operator new(size, align);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
