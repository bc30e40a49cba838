#include "core/memory_manager.h"

#include <gtest/gtest.h>
#if defined(RUNNER_ADDRESS_SANITIZER)
#include <sanitizer/asan_interface.h>
#endif
#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/bucket.h"
#include "core/runner_globals.h"
#include "core/testing/temp_files.h"
#include "platform/main_thread.h"

using core_testing::ReadFile;
using core_testing::TempFile;

namespace memory_manager_test {

// Puts a console file setting back when the test ends.
class ScopedString {
public:
    ScopedString(std::string& target, std::string value) : m_target(target), m_old(target) {
        m_target = std::move(value);
    }
    ~ScopedString() { m_target = m_old; }

private:
    std::string& m_target;
    std::string m_old;
};

MemoryManager::PoolStats Stats(uint32_t size) {
    MemoryManager::PoolStats stats{};
    EXPECT_TRUE(MemoryManager::GetPoolStats(size, &stats)) << size;
    return stats;
}

bool IsMultipleOf(const void* p, uintptr_t n) { return reinterpret_cast<uintptr_t>(p) % n == 0; }

// Counts calls of the allocation-failure hook.
struct FailRecord {
    int calls = 0;
    std::string text;
    bool fatal = false;
};
FailRecord g_failures;
void RecordFailure(const char* text, bool fatal) {
    ++g_failures.calls;
    g_failures.text = text;
    g_failures.fatal = fatal;
}

class MemoryManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        MemoryManager::SetPoolsOn(true);
        g_failures = FailRecord{};
        MemoryManager::SetOnAllocFail(RecordFailure);
    }
    void TearDown() override {
        MemoryManager::SetOnAllocFail(nullptr);
        MemoryManager::CheckPools();
    }
};

struct SizeCase {
    uint32_t size;
    uint32_t poolBlock;  // 0: a tagged block
};

class SizeClassTest : public MemoryManagerTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(SizeClassTest, ComesFromThePoolOrIsATaggedBlock) {
    const SizeCase c = GetParam();
    const int64_t totalBefore = MemoryManager::Total();
    MemoryManager::PoolStats before{};
    const bool pooled = MemoryManager::GetPoolStats(c.size, &before);
    ASSERT_EQ(pooled, c.poolBlock != 0);

    void* p = MemoryManager::Alloc(c.size, "test", __LINE__, false);
    ASSERT_NE(p, nullptr);
    std::memset(p, 0x5A, c.size);  // the whole requested size is usable
    if (c.poolBlock != 0) {
        const MemoryManager::PoolStats after = Stats(c.size);
        EXPECT_EQ(after.blockSize, c.poolBlock);
        EXPECT_EQ(after.inUse, before.inUse + 1);
        EXPECT_TRUE(IsMultipleOf(p, c.poolBlock));  // pool blocks are aligned to their size
        EXPECT_FALSE(MemoryManager::IsManaged(p));
        EXPECT_EQ(MemoryManager::Total(), totalBefore);
    } else {
        EXPECT_TRUE(MemoryManager::IsManaged(p));
        EXPECT_EQ(MemoryManager::Total(), totalBefore + c.size);
    }
    MemoryManager::Free(p);
    EXPECT_EQ(MemoryManager::Total(), totalBefore);
    if (c.poolBlock != 0) {
        EXPECT_EQ(Stats(c.size).inUse, before.inUse);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, SizeClassTest,
                         ::testing::Values(SizeCase{1, 8}, SizeCase{8, 8}, SizeCase{9, 16}, SizeCase{16, 16},
                                           SizeCase{17, 32}, SizeCase{32, 32}, SizeCase{33, 64}, SizeCase{64, 64},
                                           SizeCase{65, 128}, SizeCase{128, 128}, SizeCase{129, 256},
                                           SizeCase{256, 256}, SizeCase{257, 512}, SizeCase{512, 512},
                                           SizeCase{513, 0}, SizeCase{1000, 0}, SizeCase{16383, 0},
                                           SizeCase{16384, 16384}, SizeCase{16385, 0}, SizeCase{100000, 0}),
                         [](const ::testing::TestParamInfo<SizeCase>& info) {
                             return "Size" + std::to_string(info.param.size);
                         });

TEST_F(MemoryManagerTest, AllocOfZeroIsNullAndReportsNothing) {
    EXPECT_EQ(MemoryManager::Alloc(0, "test", __LINE__, false), nullptr);
    EXPECT_EQ(MemoryManager::Alloc(0, "test", __LINE__, true), nullptr);
    EXPECT_EQ(g_failures.calls, 0);
}

TEST_F(MemoryManagerTest, FailedAllocationIsReportedThroughTheHook) {
    // Sizes of 0xFFFFFFDF and more cannot carry the 32-byte header in 32 bits: the request truly fails.
    for (uint32_t size : {0xFFFFFFDFu, 0xFFFFFFF0u, 0xFFFFFFFFu}) {
        g_failures = FailRecord{};
        EXPECT_EQ(MemoryManager::Alloc(size, "test", __LINE__, true), nullptr);
        EXPECT_EQ(g_failures.calls, 1);
        EXPECT_EQ(g_failures.text,
                  "Memory allocation failed: Attempting to allocate " + std::to_string(size) + " bytes\n");
        EXPECT_TRUE(g_failures.fatal);
    }
}

TEST_F(MemoryManagerTest, AllocRawAndAllocAlignedReportNothing) {
    EXPECT_EQ(MemoryManager::AllocRaw(0xFFFFFFDFu, false), nullptr);
    EXPECT_EQ(MemoryManager::AllocAligned(0xFFFFFFF0u, 64, "test", __LINE__, false), nullptr);
    EXPECT_EQ(g_failures.calls, 0);
}

TEST_F(MemoryManagerTest, FailureWithoutHookIsSilent) {
    MemoryManager::SetOnAllocFail(nullptr);
    EXPECT_EQ(MemoryManager::Alloc(0xFFFFFFFFu, "test", __LINE__, false), nullptr);
    EXPECT_EQ(g_failures.calls, 0);
}

// Empties the free list of the pool for `size`, so that the next allocation adds a fresh page.
std::vector<void*> DrainPool(uint32_t size) {
    std::vector<void*> taken;
    const int32_t freeCount = Stats(size).freeCount;
    taken.reserve(static_cast<size_t>(freeCount));
    for (int32_t i = 0; i < freeCount; ++i) taken.push_back(MemoryManager::Alloc(size, "test", __LINE__, false));
    EXPECT_EQ(Stats(size).freeCount, 0);
    return taken;
}

void FreeAll(const std::vector<void*>& blocks) {
    for (void* p : blocks) MemoryManager::Free(p);
}

TEST_F(MemoryManagerTest, FreshPageHandsOutAdjacentBlocksInFallingOrder) {
    const std::vector<void*> drained = DrainPool(8);
    const int32_t pagesBefore = Stats(8).pages;
    auto* first = static_cast<char*>(MemoryManager::Alloc(8, "test", __LINE__, false));
    auto* second = static_cast<char*>(MemoryManager::Alloc(8, "test", __LINE__, false));
    EXPECT_EQ(Stats(8).pages, pagesBefore + 1);
    EXPECT_EQ(second, first - 8);
    EXPECT_EQ(Stats(8).freeCount, 16383 - 2);  // a page of 8-byte blocks holds 131072 / 8 - 1
    MemoryManager::Free(first);
    MemoryManager::Free(second);
    FreeAll(drained);
}

TEST_F(MemoryManagerTest, FreshPoolBlockReadsX) {
    for (uint32_t size : {8u, 64u, 512u}) {
        const std::vector<void*> drained = DrainPool(size);
        auto* block = static_cast<unsigned char*>(MemoryManager::Alloc(size, "test", __LINE__, false));
        const uint32_t blockSize = Stats(size).blockSize;
        for (uint32_t i = 0; i < blockSize; ++i) ASSERT_EQ(block[i], 'x') << "size " << size << " byte " << i;
        MemoryManager::Free(block);
        FreeAll(drained);
    }
}

TEST_F(MemoryManagerTest, ClearedAllocationsAreZero) {
    for (uint32_t size : {24u, 512u, 1000u, 16384u, 20000u}) {
        // Dirty a block of the class first so that reuse would show.
        auto* dirty = static_cast<unsigned char*>(MemoryManager::Alloc(size, "test", __LINE__, false));
        std::memset(dirty, 0xEE, size);
        MemoryManager::Free(dirty);
        auto* p = static_cast<unsigned char*>(MemoryManager::Alloc(size, "test", __LINE__, true));
        for (uint32_t i = 0; i < size; ++i) ASSERT_EQ(p[i], 0) << "size " << size << " byte " << i;
        MemoryManager::Free(p);
    }
}

TEST_F(MemoryManagerTest, ReallocWithinTheClassKeepsThePointer) {
    auto* p = static_cast<unsigned char*>(MemoryManager::Alloc(24, "test", __LINE__, false));
    for (int i = 0; i < 32; ++i) p[i] = static_cast<unsigned char>(i + 1);  // the block holds 32
    EXPECT_EQ(MemoryManager::Realloc(p, 30, "test", __LINE__), p);
    EXPECT_EQ(MemoryManager::Realloc(p, 32, "test", __LINE__), p);
    EXPECT_EQ(MemoryManager::Realloc(p, 0, "test", __LINE__), p);  // never shrinks, 0 included

    const MemoryManager::PoolStats before64 = Stats(64);
    auto* q = static_cast<unsigned char*>(MemoryManager::Realloc(p, 40, "test", __LINE__));
    ASSERT_NE(q, p);
    EXPECT_EQ(Stats(64).inUse, before64.inUse + 1);
    EXPECT_TRUE(IsMultipleOf(q, 64));
    for (int i = 0; i < 32; ++i) EXPECT_EQ(q[i], i + 1);
    for (int i = 32; i < 40; ++i) EXPECT_EQ(q[i], 0);  // the rest of the request is cleared
    MemoryManager::Free(q);
}

TEST_F(MemoryManagerTest, ReallocOfTaggedBlocks) {
    const int64_t totalBefore = MemoryManager::Total();
    auto* p = static_cast<unsigned char*>(MemoryManager::Alloc(1000, "test", __LINE__, false));
    for (int i = 0; i < 1000; ++i) p[i] = static_cast<unsigned char>(i);
    EXPECT_EQ(MemoryManager::Realloc(p, 900, "test", __LINE__), p);
    auto* q = static_cast<unsigned char*>(MemoryManager::Realloc(p, 5000, "test", __LINE__));
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(MemoryManager::Total(), totalBefore + 5000);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(q[i], static_cast<unsigned char>(i));
    for (int i = 1000; i < 5000; ++i) ASSERT_EQ(q[i], 0);
    // From a tagged block down into a pool class: no shrink, same pointer.
    EXPECT_EQ(MemoryManager::Realloc(q, 8, "test", __LINE__), q);
    MemoryManager::Free(q);
    EXPECT_EQ(MemoryManager::Total(), totalBefore);
}

TEST_F(MemoryManagerTest, ReallocOfNullAllocatesCleared) {
    auto* p = static_cast<unsigned char*>(MemoryManager::Realloc(nullptr, 100, "test", __LINE__));
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(p[i], 0);
    MemoryManager::Free(p);
}

TEST_F(MemoryManagerTest, ReallocPointerStoresTheResult) {
    void* p = MemoryManager::Alloc(16, "test", __LINE__, false);
    void* variable = p;
    void* result = MemoryManager::ReallocPointer(&variable, 600, "test", __LINE__);
    EXPECT_EQ(result, variable);
    EXPECT_NE(variable, p);
    EXPECT_TRUE(MemoryManager::IsManaged(variable));
    MemoryManager::Free(variable);
}

TEST_F(MemoryManagerTest, ReallocOfAForeignPointerIsRefused) {
    const std::string path = TempFile("mm", "realloc");
    ScopedString file(runner::DebugOutputFile, path);
    void* foreign = std::malloc(64);
    ::testing::internal::CaptureStdout();
    void* result = MemoryManager::Realloc(foreign, 128, "test", __LINE__);
    const std::string printed = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(result, nullptr);
    EXPECT_EQ(printed, "Why are we reallocing a block that we didn't alloc?!\n");
    EXPECT_EQ(ReadFile(path), "Why are we reallocing a block that we didn't alloc?!\n");
    std::free(foreign);  // left as it was
    std::remove(path.c_str());
}

TEST_F(MemoryManagerTest, FailedReallocLeavesTheBlockAllocated) {
    auto* p = static_cast<unsigned char*>(MemoryManager::Alloc(1000, "test", __LINE__, false));
    p[0] = 42;
    EXPECT_EQ(MemoryManager::Realloc(p, 0xFFFFFFFFu, "test", __LINE__), nullptr);
    EXPECT_EQ(g_failures.calls, 1);
    EXPECT_EQ(p[0], 42);
    MemoryManager::Free(p);
}

TEST_F(MemoryManagerTest, IsManaged) {
    EXPECT_FALSE(MemoryManager::IsManaged(nullptr));
    void* pooled = MemoryManager::Alloc(100, "test", __LINE__, false);
    void* tagged = MemoryManager::Alloc(1000, "test", __LINE__, false);
    void* foreign = std::malloc(1000);
    void* foreignLarge = std::malloc(1 << 20);  // a mapping of its own: the guard check must not fault
    EXPECT_FALSE(MemoryManager::IsManaged(pooled));
    EXPECT_TRUE(MemoryManager::IsManaged(tagged));
    EXPECT_FALSE(MemoryManager::IsManaged(foreign));
    EXPECT_FALSE(MemoryManager::IsManaged(foreignLarge));
    MemoryManager::Free(pooled);
    MemoryManager::Free(tagged);
    std::free(foreign);
    std::free(foreignLarge);
}

TEST_F(MemoryManagerTest, FreeingAForeignPointerReleasesItWithoutTouchingTheTotal) {
    const int64_t totalBefore = MemoryManager::Total();
    for (size_t size : {size_t{1}, size_t{100}, size_t{5000}, size_t{1} << 20}) {
        void* foreign = std::malloc(size);
        std::memset(foreign, 0, size);
        MemoryManager::Free(foreign);  // a leak or a bad free would be caught by the sanitizers
        EXPECT_EQ(MemoryManager::Total(), totalBefore);
    }
    MemoryManager::Free(nullptr);
}

TEST_F(MemoryManagerTest, PrintTotalIsBackAfterAFree) {
    const std::string path = TempFile("mm", "total");
    ScopedString file(runner::ReleaseOutputFile, path);
    ::testing::internal::CaptureStdout();
    MemoryManager::PrintTotal();
    void* p = MemoryManager::Alloc(3000, "test", __LINE__, false);
    MemoryManager::PrintTotal();
    MemoryManager::Free(p);
    MemoryManager::PrintTotal();
    (void)::testing::internal::GetCapturedStdout();

    std::vector<std::string> lines;
    std::stringstream in(ReadFile(path));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], lines[2]);
    const long total = static_cast<long>(MemoryManager::Total());
    char expected[128];
    std::snprintf(expected, sizeof expected, "Total memory used = %ld(0x%08lx) bytes", total + 3000,
                  static_cast<unsigned long>(total + 3000));
    EXPECT_EQ(lines[1], expected);
    std::remove(path.c_str());
}

TEST_F(MemoryManagerTest, AlignedSmallRequestIsAPoolBlock) {
    const MemoryManager::PoolStats before = Stats(256);
    void* p = MemoryManager::AllocAligned(64, 128, "test", __LINE__, true);  // 64 + 127 bytes: the 256 class
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Stats(256).inUse, before.inUse + 1);
    EXPECT_TRUE(IsMultipleOf(p, 128));
    EXPECT_FALSE(MemoryManager::IsManaged(p));
    for (int i = 0; i < 64; ++i) EXPECT_EQ(static_cast<unsigned char*>(p)[i], 0);
    MemoryManager::Free(p);
    EXPECT_EQ(Stats(256).inUse, before.inUse);
}

struct AlignedCase {
    uint32_t size;
    uint32_t alignment;
};

class AlignedTaggedTest : public MemoryManagerTest, public ::testing::WithParamInterface<AlignedCase> {};

TEST_P(AlignedTaggedTest, IsAManagedMultipleAndFreeRestoresTheTotal) {
    const AlignedCase c = GetParam();
    const int64_t totalBefore = MemoryManager::Total();
    auto* p = static_cast<unsigned char*>(MemoryManager::AllocAligned(c.size, c.alignment, "test", __LINE__, true));
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(IsMultipleOf(p, c.alignment));
    EXPECT_TRUE(MemoryManager::IsManaged(p));
    EXPECT_EQ(MemoryManager::Total(), totalBefore + c.size + c.alignment - 1);
    for (uint32_t i = 0; i < c.size; ++i) ASSERT_EQ(p[i], 0);
    std::memset(p, 0xAB, c.size);
    MemoryManager::Free(p);
    EXPECT_EQ(MemoryManager::Total(), totalBefore);
}

INSTANTIATE_TEST_SUITE_P(Alignments, AlignedTaggedTest,
                         ::testing::Values(AlignedCase{1000, 128}, AlignedCase{1000, 4096}, AlignedCase{600, 64},
                                           AlignedCase{20000, 65536}, AlignedCase{513, 8}),
                         [](const ::testing::TestParamInfo<AlignedCase>& info) {
                             return "Size" + std::to_string(info.param.size) + "Align" +
                                    std::to_string(info.param.alignment);
                         });

TEST_F(MemoryManagerTest, AlignedBlockOffItsStartGrowsByRealloc) {
    // 4096-alignment of a heap block almost never lands on its start: the marker words are in use.
    auto* p = static_cast<unsigned char*>(MemoryManager::AllocAligned(1000, 4096, "test", __LINE__, false));
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 1000; ++i) p[i] = static_cast<unsigned char>(i * 7);
    auto* q = static_cast<unsigned char*>(MemoryManager::Realloc(p, 10000, "test", __LINE__));
    ASSERT_NE(q, nullptr);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(q[i], static_cast<unsigned char>(i * 7));
    MemoryManager::Free(q);
}

TEST_F(MemoryManagerTest, AlignedRejectsBadAlignments) {
    EXPECT_EQ(MemoryManager::AllocAligned(0, 64, "test", __LINE__, false), nullptr);
    EXPECT_EQ(MemoryManager::AllocAligned(64, 0, "test", __LINE__, false), nullptr);
    EXPECT_EQ(MemoryManager::AllocAligned(64, 48, "test", __LINE__, false), nullptr);
}

TEST_F(MemoryManagerTest, WithThePoolsOffEveryRequestIsTagged) {
    const int64_t totalBefore = MemoryManager::Total();
    void* pooled = MemoryManager::Alloc(8, "test", __LINE__, false);
    MemoryManager::SetPoolsOn(false);
    void* p = MemoryManager::Alloc(8, "test", __LINE__, true);
    void* q = MemoryManager::Alloc(16384, "test", __LINE__, false);
    MemoryManager::SetPoolsOn(true);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(MemoryManager::IsManaged(p));
    EXPECT_TRUE(MemoryManager::IsManaged(q));
    EXPECT_EQ(static_cast<unsigned char*>(p)[7], 0);
    EXPECT_EQ(MemoryManager::Total(), totalBefore + 8 + 16384);
    MemoryManager::Free(p);
    MemoryManager::Free(q);
    MemoryManager::Free(pooled);  // a pool block made before still goes back to its pool
    EXPECT_EQ(MemoryManager::Total(), totalBefore);
}

// A foreign pointer near the start of a page whose preceding page cannot be read: the guard words in front of it
// must not be read blindly (a large heap block has a mapping of its own, with nothing readable before it).
TEST_F(MemoryManagerTest, ForeignPointerAtTheStartOfAMappingIsNotReadBlindly) {
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    for (bool unmap : {true, false}) {
        auto* area = static_cast<char*>(mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                                             -1, 0));
        ASSERT_NE(area, MAP_FAILED);
        if (unmap) {
            ASSERT_EQ(munmap(area, page), 0);
        } else {
            ASSERT_EQ(mprotect(area, page, PROT_NONE), 0);
        }
        for (size_t offset : {size_t{0}, size_t{8}, size_t{16}}) {
            void* p = area + page + offset;
            EXPECT_FALSE(MemoryManager::IsManaged(p));
            ::testing::internal::CaptureStdout();
            EXPECT_EQ(MemoryManager::Realloc(p, 64, "test", __LINE__), nullptr);
            EXPECT_EQ(::testing::internal::GetCapturedStdout(),
                      "Why are we reallocing a block that we didn't alloc?!\n");
        }
        munmap(area + page, page);
        if (!unmap) munmap(area, page);
    }
}

#if defined(RUNNER_ADDRESS_SANITIZER)
// The test code itself is not instrumented, so it asks the sanitizer about the block instead of touching it.
TEST(MemoryManagerPoison, AFreedPoolBlockIsPoisonedAndAnAllocatedOneIsNot) {
    auto* p = static_cast<char*>(MemoryManager::Alloc(48, "test", __LINE__, false));
    EXPECT_EQ(__asan_region_is_poisoned(p, 48), nullptr);
    MemoryManager::Free(p);
    EXPECT_TRUE(__asan_address_is_poisoned(p + 3));
}
#endif

TEST_F(MemoryManagerTest, MemAllocPassesTheCallerAlong) {
    void* p = MemAlloc(40, true);
    ASSERT_NE(p, nullptr);
    void* q = MemRealloc(p, 4000);
    ASSERT_NE(q, nullptr);
    EXPECT_TRUE(MemoryManager::IsManaged(q));
    MemoryManager::Free(q);
}

TEST_F(MemoryManagerTest, ReferenceCountLockIsSeparateFromTheManagerLock) {
    MemoryManagerMutex_Create();
    MemoryManager_Lock();
    MemoryManager_Lock();  // recursive
    std::atomic<bool> allocated{false};
    std::thread other([&] {
        void* p = MemoryManager::Alloc(32, "test", __LINE__, false);  // the manager's own lock is free
        MemoryManager::Free(p);
        allocated = true;
    });
    other.join();
    EXPECT_TRUE(allocated);
    MemoryManager_Unlock();
    MemoryManager_Unlock();
}

TEST_F(MemoryManagerTest, ManyThreadsAllocateAndFree) {
    constexpr int kThreads = 6;
    constexpr int kRounds = 3000;
    const int64_t totalBefore = MemoryManager::Total();
    std::atomic<int> errors{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &errors] {
            static constexpr uint32_t kSizes[] = {1, 8, 12, 24, 48, 100, 200, 400, 512, 700, 16384, 3000};
            std::vector<std::pair<unsigned char*, uint32_t>> held;
            for (int round = 0; round < kRounds; ++round) {
                const uint32_t size = kSizes[(round + t) % (sizeof kSizes / sizeof kSizes[0])];
                auto* p = static_cast<unsigned char*>(MemoryManager::Alloc(size, "test", __LINE__, false));
                std::memset(p, t + 1, size);
                held.emplace_back(p, size);
                if (round % 3 == 2) {
                    auto [q, n] = held.front();
                    held.erase(held.begin());
                    if (round % 2 == 0) {
                        q = static_cast<unsigned char*>(MemoryManager::Realloc(q, n * 2, "test", __LINE__));
                    }
                    for (uint32_t i = 0; i < n; ++i) {
                        if (q[i] != t + 1) {
                            ++errors;
                            break;
                        }
                    }
                    MemoryManager::Free(q);
                }
            }
            for (auto [p, n] : held) {
                for (uint32_t i = 0; i < n; ++i) {
                    if (p[i] != t + 1) {
                        ++errors;
                        break;
                    }
                }
                MemoryManager::Free(p);
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(errors.load(), 0);
    EXPECT_EQ(MemoryManager::Total(), totalBefore);
}

// The main thread serves itself from a free list of its own; blocks still cross threads both ways, and the ones the
// main thread gathers beyond two pages' worth go back where other threads find them.
TEST_F(MemoryManagerTest, PoolBlocksCrossBetweenTheMainThreadAndWorkers) {
    Thread_MarkMain();
    struct Case {
        uint32_t size;
        int count;  // more than two pages' worth of the 16384-byte pool (2 x 15 blocks)
    };
    const Case cases[] = {{8, 3000}, {24, 3000}, {100, 3000}, {256, 3000}, {16384, 40}};
    for (const Case& c : cases) {
        const int32_t inUseBefore = Stats(c.size).inUse;
        std::vector<unsigned char*> blocks;
        for (int i = 0; i < c.count; ++i) {
            auto* p = static_cast<unsigned char*>(MemoryManager::Alloc(c.size, "test", __LINE__, false));
            std::memset(p, i & 0xFF, c.size);
            blocks.push_back(p);
        }
        EXPECT_EQ(Stats(c.size).inUse, inUseBefore + c.count) << c.size;
        int damaged = 0;
        std::thread freer([&] {
            for (int i = 0; i < c.count; ++i) {
                damaged += blocks[i][c.size - 1] != (i & 0xFF);
                MemoryManager::Free(blocks[i]);
            }
        });
        freer.join();
        EXPECT_EQ(damaged, 0) << c.size;
        EXPECT_EQ(Stats(c.size).inUse, inUseBefore) << c.size;

        // The other way: a worker's blocks freed here, then a worker takes them again without a new page.
        std::thread taker([&] {
            for (int i = 0; i < c.count; ++i) {
                blocks[i] = static_cast<unsigned char*>(MemoryManager::Alloc(c.size, "test", __LINE__, true));
            }
        });
        taker.join();
        for (unsigned char* p : blocks) MemoryManager::Free(p);
        EXPECT_EQ(Stats(c.size).inUse, inUseBefore) << c.size;
        if (c.size == 16384) {
            const int32_t pagesBefore = Stats(c.size).pages;
            std::thread again([&] {
                for (int i = 0; i < 30; ++i) blocks[i] = static_cast<unsigned char*>(
                    MemoryManager::Alloc(c.size, "test", __LINE__, false));
            });
            again.join();
            EXPECT_EQ(Stats(c.size).pages, pagesBefore);
            for (int i = 0; i < 30; ++i) MemoryManager::Free(blocks[i]);
        }
    }
}

// An unregistered pool (like the member-value pool) serves its owner directly and knows its own pages.
CBucket<16, 4096, 0> g_localPool;

TEST(CBucket, UnregisteredPoolOwnsOnlyItsBlocks) {
    g_localPool.Init();
    const MemoryManager::PoolStats registeredBefore = Stats(16);
    EXPECT_EQ(g_localPool.BlocksPerPage(), 4096u / 16 - 1);
    void* a = g_localPool.Alloc(false);
    void* b = g_localPool.Alloc(true);
    EXPECT_EQ(static_cast<char*>(b), static_cast<char*>(a) - 16);
    EXPECT_EQ(g_localPool.InUse(), 2);
    EXPECT_EQ(g_localPool.FreeCount(), 255 - 2);
    EXPECT_EQ(g_localPool.GetSize(), 16u);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(static_cast<unsigned char*>(b)[i], 0);

    int foreign = 0;
    EXPECT_FALSE(g_localPool.FreeIfOwned(&foreign));
    EXPECT_TRUE(g_localPool.FreeIfOwned(a));
    EXPECT_TRUE(g_localPool.FreeIfOwned(b));
    EXPECT_EQ(g_localPool.InUse(), 0);
    EXPECT_EQ(g_localPool.FreeCount(), 255);
    g_localPool.CheckFreeList();
    // The registered pools and their page table are not touched.
    const MemoryManager::PoolStats registeredAfter = Stats(16);
    EXPECT_EQ(registeredAfter.pages, registeredBefore.pages);
    EXPECT_EQ(registeredAfter.freeCount, registeredBefore.freeCount);

    // Pages are made on demand and every block stays inside one.
    std::vector<void*> blocks;
    for (int i = 0; i < 600; ++i) blocks.push_back(g_localPool.Alloc(false));
    EXPECT_EQ(g_localPool.PageCount(), 3);
    for (void* p : blocks) EXPECT_TRUE(g_localPool.FreeIfOwned(p));
    g_localPool.CheckFreeList();
}

// The main thread's list and the shared one hand their blocks to each other, however long either has grown and
// whichever of them is empty when the other joins it: no block in use is written by the pool, and every free block
// is found again, once, on the pages already made. A page holds 255 blocks; the main list takes up to a page's worth
// at a time and gives its blocks back once it holds more than 510.
CBucket<16, 4096, 0> g_splitPool;

TEST(CBucket, BlocksMovedBetweenTheMainAndSharedListsAreNeitherLostNorRepeated) {
    g_splitPool.Init();
    std::vector<std::pair<void*, uint64_t>> held;  // each block in use and the mark written into it
    uint64_t mark = 0;
    int damaged = 0;
    const auto hold = [&](void* block) {
        std::memcpy(block, &++mark, sizeof mark);
        held.emplace_back(block, mark);
    };
    // As the memory manager serves the main thread: from its own list, refilled when empty.
    const auto allocMain = [&](int count) {
        for (int i = 0; i < count; ++i) {
            if (g_splitPool.MainEmpty()) g_splitPool.RefillMain();
            hold(g_splitPool.AllocMain(false));
        }
    };
    const auto drainMain = [&] {
        while (!g_splitPool.MainEmpty()) hold(g_splitPool.AllocMain(false));
    };
    // Empties both lists: the main list refills until the shared list has nothing left and a new page is made.
    const auto drainBoth = [&] {
        int32_t pages = 0;
        do {
            drainMain();
            pages = g_splitPool.PageCount();
            g_splitPool.RefillMain();
        } while (g_splitPool.PageCount() == pages);
        drainMain();
    };
    // Gives back the blocks held longest, to the main list or the shared one.
    const auto giveBack = [&](size_t count, bool toMain) {
        for (; count > 0; --count) {
            const auto [block, written] = held.front();
            held.erase(held.begin());
            damaged += std::memcmp(block, &written, sizeof written) != 0;
            if (!toMain) {
                EXPECT_TRUE(g_splitPool.FreeIfOwned(block));
            } else if (g_splitPool.FreeMain(block)) {
                g_splitPool.ReturnMain();
            }
        }
    };
    // The main list takes a fresh page, then gives it back with blocks of newer pages, more than two pages' worth.
    allocMain(100);
    for (int i = 0; i < 300; ++i) hold(g_splitPool.Alloc(false));
    giveBack(400, true);
    // Frees start a new shared list, which the main list takes once it is dry, and gives back with more.
    drainBoth();
    giveBack(30, false);
    allocMain(10);
    giveBack(520, true);
    // The main list, dry, fills again from the main thread's frees alone and joins an empty shared list; the shared
    // list then grows on top of those blocks, and the main list takes from them and gives them back once more.
    drainBoth();
    giveBack(600, true);
    drainMain();
    giveBack(20, false);
    allocMain(300);
    giveBack(held.size(), true);
    EXPECT_EQ(damaged, 0);
    EXPECT_EQ(g_splitPool.InUse(), 0);
    g_splitPool.CheckFreeList();

    g_splitPool.ReturnMain();
    const int32_t pages = g_splitPool.PageCount();
    const int32_t free = g_splitPool.FreeCount();
    std::set<void*> found;
    for (int32_t i = 0; i < free; ++i) found.insert(g_splitPool.Alloc(false));
    EXPECT_EQ(found.size(), static_cast<size_t>(free));
    EXPECT_EQ(g_splitPool.PageCount(), pages);
}

CBucket<32, 4096, 0> g_corruptPool;

TEST(CBucketDeathTest, CorruptedFreeListStopsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            g_corruptPool.Init();
            void* block = g_corruptPool.Alloc(false);
            g_corruptPool.FreeIfOwned(block);
            RUNNER_POOL_UNPOISON(block, 32);
            static int outside = 0;
            *static_cast<void**>(block) = &outside;  // the free list now leads out of the pool
            g_corruptPool.CheckFreeList();
        },
        "outside the pool's pages");
}

TEST(MemoryOutOfMemoryDeathTest, PrintsTheSizeAndExitsWith255) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string path = TempFile("mm", "oom");
    EXPECT_EXIT(
        {
            runner::Headless = true;  // no message box
            if (std::freopen(path.c_str(), "w", stdout) == nullptr) std::abort();
            Memory_OutOfMemory(123456);
        },
        ::testing::ExitedWithCode(255), "");
    EXPECT_EQ(ReadFile(path), "Out of Memory allocating 123456 bytes\n");
    std::remove(path.c_str());
}

TEST(MemoryOutOfMemoryDeathTest, TheCppAllocatorEndsTheProcessToo) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string path = TempFile("mm", "oomnew");
    EXPECT_EXIT(
        {
            runner::Headless = true;
            if (std::freopen(path.c_str(), "w", stdout) == nullptr) std::abort();
            std::new_handler handler = std::get_new_handler();
            if (handler == nullptr) std::abort();
            handler();  // what operator new calls when the heap refuses
        },
        ::testing::ExitedWithCode(255), "");
    EXPECT_EQ(ReadFile(path), "Out of Memory allocating 0 bytes\n");
    std::remove(path.c_str());
}

}  // namespace memory_manager_test
