// Memory for records that the step's passes read many of every frame: instance records, the pools' pages, the
// collision tree's nodes. Ten thousand records of a few hundred bytes each spread over thousands of 4 KiB pages, and
// a pass over them then misses the address translation cache at almost every record. Blocks taken here come from
// regions of 2 MiB aligned to 2 MiB that the kernel is asked to back with huge pages, so a pass over them needs one
// translation per 2 MiB.
//
// What is taken is never returned: callers keep what they no longer use for their own reuse. The regions are heap
// blocks held in a chain from here, so a leak checker scans them like any other memory the program can reach.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

// A block of at least bytes, aligned to a cache line, its contents unspecified; from any thread. Stops the program
// with the out-of-memory report when the heap refuses.
void* HugePages_Take(size_t bytes);

// How many bytes the regions hold in all.
size_t HugePages_RegionBytes();

// Tables that a pass reads all over every frame (an index's slots, a pass's working arrays) may be freed and grown:
// a block of kHugePageTableBytes or more is aligned to 2 MiB and asked for huge pages like the regions above, a
// smaller one is a plain heap block. Both are given back with HugePages_Free. Stops the program with the
// out-of-memory report when the heap refuses.
constexpr size_t kHugePageTableBytes = size_t{512} << 10;
void* HugePages_Allocate(size_t bytes);
void HugePages_Free(void* block);

// The allocator of such a table's container.
template <typename T>
struct HugePageAllocator {
    using value_type = T;
    HugePageAllocator() = default;
    template <typename U>
    HugePageAllocator(const HugePageAllocator<U>&) {}
    T* allocate(size_t count) {
        if (count > SIZE_MAX / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(HugePages_Allocate(count * sizeof(T)));
    }
    void deallocate(T* block, size_t) { HugePages_Free(block); }
    template <typename U>
    bool operator==(const HugePageAllocator<U>&) const {
        return true;
    }
};

template <typename T>
using HugePageVector = std::vector<T, HugePageAllocator<T>>;
