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

// A block of at least bytes, aligned to a cache line, its contents unspecified; from any thread. Stops the program
// with the out-of-memory report when the heap refuses.
void* HugePages_Take(size_t bytes);

// How many bytes the regions hold in all.
size_t HugePages_RegionBytes();
