#include "core/huge_pages.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <mutex>

#include "core/memory_manager.h"

namespace {

constexpr size_t kHugePageBytes = size_t{2} << 20;
constexpr size_t kHugePageLine = 64;

// A region starts with the link to the region made before it; blocks are carved after that line.
struct HugePageRegion {
    HugePageRegion* previous;
};

// Usable before any dynamic initialiser runs: the pools take pages from here that early.
constinit std::mutex g_hugePageLock;
constinit HugePageRegion* g_hugePageRegions = nullptr;
constinit uintptr_t g_hugePageNext = 0;  // the first free byte of the region blocks are carved from
constinit uintptr_t g_hugePageEnd = 0;
constinit size_t g_hugePageRegionBytes = 0;

// No heap holds a size so large that rounding it up would wrap.
size_t RoundUpToMultiple(size_t value, size_t to) {
    if (value > SIZE_MAX - to) Memory_OutOfMemory(value);
    return (value + to - 1) / to * to;
}

// A new region of regionBytes, a multiple of the huge page, chained to the others. The kernel may refuse huge pages
// (they are off, or memory is too fragmented): the region then works on small pages.
HugePageRegion* NewHugePageRegion(size_t regionBytes) {
    auto* header = static_cast<HugePageRegion*>(HugePages_Allocate(regionBytes));
    header->previous = g_hugePageRegions;
    g_hugePageRegions = header;
    g_hugePageRegionBytes += regionBytes;
    return header;
}

}  // namespace

void* HugePages_Take(size_t bytes) {
    bytes = RoundUpToMultiple(bytes == 0 ? 1 : bytes, kHugePageLine);
    std::lock_guard hold(g_hugePageLock);
    if (bytes > g_hugePageEnd - g_hugePageNext) {
        const size_t regionBytes = RoundUpToMultiple(bytes + kHugePageLine, kHugePageBytes);
        const auto start = reinterpret_cast<uintptr_t>(NewHugePageRegion(regionBytes));
        const uintptr_t first = start + kHugePageLine;
        const uintptr_t end = start + regionBytes;
        // The region that keeps more room after this block is the one carved from next.
        if (end - (first + bytes) < g_hugePageEnd - g_hugePageNext) return reinterpret_cast<void*>(first);
        g_hugePageNext = first;
        g_hugePageEnd = end;
    }
    void* block = reinterpret_cast<void*>(g_hugePageNext);
    g_hugePageNext += bytes;
    return block;
}

size_t HugePages_RegionBytes() {
    std::lock_guard hold(g_hugePageLock);
    return g_hugePageRegionBytes;
}

void* HugePages_Allocate(size_t bytes) {
    const bool huge = bytes >= kHugePageTableBytes;
    const size_t alignment = huge ? kHugePageBytes : kHugePageLine;
    const size_t rounded = RoundUpToMultiple(bytes == 0 ? 1 : bytes, alignment);
    void* block = std::aligned_alloc(alignment, rounded);
    if (block == nullptr) Memory_OutOfMemory(rounded);
    if (huge) madvise(block, rounded, MADV_HUGEPAGE);
    return block;
}

void HugePages_Free(void* block) { std::free(block); }
