// Marking the free blocks of the runner's own pools for AddressSanitizer: a block kept for reuse may not be touched
// until it is handed out again, so a read through a stale pointer is reported as a use after free would be.
#pragma once

// A sanitized build defines RUNNER_ADDRESS_SANITIZER everywhere, also in the files it compiles without the
// sanitizer's instrumentation (the tests): blocks poisoned by the pool's own file must be unpoisoned by every caller.
#if defined(__SANITIZE_ADDRESS__) || defined(RUNNER_ADDRESS_SANITIZER)
#include <sanitizer/asan_interface.h>
#define RUNNER_POOL_POISON(p, n) __asan_poison_memory_region((p), (n))
#define RUNNER_POOL_UNPOISON(p, n) __asan_unpoison_memory_region((p), (n))
// Marks a function that reads or writes the links kept inside poisoned free blocks, on purpose: under the same
// condition as the poisoning, since clang, unlike gcc, does not define __SANITIZE_ADDRESS__.
#define RUNNER_POOL_WALKS_FREE_BLOCKS __attribute__((no_sanitize("address")))
#else
#define RUNNER_POOL_POISON(p, n) ((void)(p), (void)(n))
#define RUNNER_POOL_UNPOISON(p, n) ((void)(p), (void)(n))
#define RUNNER_POOL_WALKS_FREE_BLOCKS
#endif
