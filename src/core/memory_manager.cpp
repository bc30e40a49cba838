// The memory manager: block pools for the small size classes, tagged heap blocks for the rest.

#include "core/memory_manager.h"

#include <sys/mman.h>
#include <sys/uio.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "core/bucket.h"
#include "core/console.h"
#include "core/named_mutex.h"
#include "core/runner_globals.h"
#include "platform/main_thread.h"
#include "platform/message_box.h"

namespace {

constexpr uint32_t kHeaderBytes = 32;
constexpr uint32_t kGuard0 = 0xDEADC0DE;  // header word 2
constexpr uint32_t kGuard1 = 0xBAADB00B;  // header word 3
constexpr uint32_t kTaggedGuardsBefore = 24;  // bytes from the first guard to the block's pointer
constexpr uint32_t kAlignedMarker = 0x1234ABCD;
constexpr uint32_t kAlignedFlag = 0x80000000u;

// The tagged header: eight 32-bit words in front of the block.
struct TaggedHeader {
    uint32_t zero;
    uint32_t size;
    uint32_t guard0;
    uint32_t guard1;
    uint32_t unused[4];
};
static_assert(sizeof(TaggedHeader) == kHeaderBytes);

// The registered pools (constant-initialised: usable before any dynamic initialiser runs).
constinit CBucket<8, 131072, 1> g_pool8;
constinit CBucket<16, 262144, 1> g_pool16;
constinit CBucket<32, 262144, 1> g_pool32;
constinit CBucket<64, 524288, 1> g_pool64;
constinit CBucket<128, 524288, 1> g_pool128;
constinit CBucket<256, 1048576, 1> g_pool256;
constinit CBucket<512, 2097152, 1> g_pool512;
constinit CBucket<16384, 262144, 1> g_pool16384;
constexpr int kPoolCount = 8;
CBucketBase* const g_pools[kPoolCount] = {&g_pool8,   &g_pool16,  &g_pool32,  &g_pool64,
                                          &g_pool128, &g_pool256, &g_pool512, &g_pool16384};

// The page table: {first byte, last byte} of every page of a registered pool, sorted by first byte. It changes
// under the manager's lock only, but the main thread searches it without the lock: a change makes the version odd
// while it lasts, and a search that saw the version change looks again. A table that grows is copied; the old one
// stays readable for a search still in it.
struct PageRange {
    uintptr_t first;
    uintptr_t last;
};
constinit std::atomic<PageRange*> g_pageTable{nullptr};
constinit std::atomic<int32_t> g_pageCount{0};
constinit int32_t g_pageCapacity = 0;
constinit std::atomic<uint32_t> g_pageTableVersion{0};
// Tables left behind by growth on other threads (the main thread may still be searching them); growth by half
// each time keeps them below the size of the table in use, and 64 growths are far more pages than memory holds.
constexpr int32_t kRetiredCapacity = 64;
constinit PageRange* g_retiredTables[kRetiredCapacity] = {};
constinit int32_t g_retiredCount = 0;

inline uintptr_t LoadWord(const uintptr_t& word) {
    return std::atomic_ref<const uintptr_t>(word).load(std::memory_order_relaxed);
}
inline void StoreWord(uintptr_t& word, uintptr_t value) {
    std::atomic_ref<uintptr_t>(word).store(value, std::memory_order_relaxed);
}

constinit std::atomic<bool> g_poolsOn{false};  // the pools-on flag
constinit bool g_poolsReady = false;  // page table made and pools emptied (the first use)
constinit std::atomic<int64_t> g_total{0};
constinit std::atomic<MemoryManager::AllocFailHook> g_onAllocFail{nullptr};
constinit std::atomic<size_t> g_systemPageSize{0};

// The manager's own lock "MemoryManagerMutex", created on first use and never destroyed.
NamedMutex& ManagerLock() {
    static NamedMutex* const lock = new NamedMutex("MemoryManagerMutex");
    return *lock;
}

// The reference-count lock: a separate NamedMutex of the same name.
NamedMutex& RefCountLock() {
    static NamedMutex* const lock = new NamedMutex("MemoryManagerMutex");
    return *lock;
}

// The pool index for a request size: 1-8 → 0, 9-16 → 1, ..., 257-512 → 6, exactly 16384 → 7; -1 otherwise.
inline int PoolIndex(uint32_t size) {
    if (size == 0) return -1;
    if (size <= 8) return 0;
    if (size <= 512) return (32 - __builtin_clz(size - 1)) - 3;
    if (size == 16384) return 7;
    return -1;
}

// The page a thread found last: pages are never returned, so it stays right, and most frees land in it.
struct FoundPage {
    uintptr_t first = 0;
    uintptr_t last = 0;
    CBucketBase* owner = nullptr;
};
constinit thread_local FoundPage t_foundPage;

// The registered pool whose page holds p, or null; from any thread, with or without the manager's lock.
CBucketBase* FindPool(const void* p) {
    const auto a = reinterpret_cast<uintptr_t>(p);
    FoundPage& found = t_foundPage;
    if (a > found.first && a <= found.last) return found.owner;
    for (;;) {
        const uint32_t version = g_pageTableVersion.load(std::memory_order_acquire);
        if ((version & 1) != 0) continue;  // a change is being made
        const PageRange* table = g_pageTable.load(std::memory_order_acquire);
        const int32_t count = g_pageCount.load(std::memory_order_relaxed);
        // The first pair whose last byte is not below a (branch-free lower bound); a is inside that page when it
        // lies above the page's first byte (a pointer equal to a page's first byte is not inside: blocks never
        // start there).
        uintptr_t page = 0;
        uintptr_t pageLast = 0;
        if (count > 0) {
            const PageRange* base = table;
            int32_t n = count;
            while (n > 1) {
                const int32_t half = n / 2;
                base = LoadWord(base[half - 1].last) < a ? base + half : base;
                n -= half;
            }
            if (LoadWord(base->last) < a) ++base;
                const uintptr_t first = base < table + count ? LoadWord(base->first) : 0;
            if (first < a) {
                page = first;
                pageLast = LoadWord(base->last);
            }
        }
        std::atomic_thread_fence(std::memory_order_acquire);
        if (g_pageTableVersion.load(std::memory_order_relaxed) != version) continue;
        if (page == 0) return nullptr;
        // Only a page the unchanged table named is read: the page's owner word.
        found = {page, pageLast, reinterpret_cast<CBucketBase* const*>(page)[1]};
        return found.owner;
    }
}

// Caller holds the manager lock. False while the pools are off (every request is then a tagged block); the page
// table is made and the pools emptied on first use.
bool PoolsReadyLocked() {
    if (!g_poolsOn.load(std::memory_order_relaxed)) return false;
    if (!g_poolsReady) {
        g_pageCapacity = 16;
        g_pageCount.store(0, std::memory_order_relaxed);
        auto* table = static_cast<PageRange*>(std::malloc(sizeof(PageRange) * g_pageCapacity));
        if (table == nullptr) Memory_OutOfMemory(sizeof(PageRange) * g_pageCapacity);
        g_pageTable.store(table, std::memory_order_release);
        for (CBucketBase* pool : g_pools) pool->Init();
        g_poolsReady = true;
    }
    return true;
}

// MemoryManager::PoolAlloc after the size class is chosen. The main thread serves itself from its own free list
// without the lock and takes the lock only to refill it.
void* PoolAlloc(int index, bool clear) {
    CBucketBase* pool = g_pools[index];
    if (Thread_IsMain()) {
        if (!g_poolsOn.load(std::memory_order_relaxed)) return nullptr;
        if (pool->MainEmpty()) {
            NamedMutexLock hold(ManagerLock());
            if (!PoolsReadyLocked()) return nullptr;
            pool->RefillMain();
        }
        return pool->AllocMain(clear);
    }
    NamedMutexLock hold(ManagerLock());
    if (!PoolsReadyLocked()) return nullptr;
    return pool->Alloc(clear);
}

// Gives a pool block back to its pool: the main thread to its own list, other threads to the shared one.
void PoolFree(CBucketBase* pool, void* p) {
    if (Thread_IsMain()) {
        if (pool->FreeMain(p)) {
            NamedMutexLock hold(ManagerLock());
            pool->ReturnMain();
        }
        return;
    }
    NamedMutexLock hold(ManagerLock());
    // CBucket::FreeIfOwned of a registered pool: it trusts the page table and always takes the block.
    pool->FreeRegistered(p);
}

size_t SystemPageSize() {
    size_t size = g_systemPageSize.load(std::memory_order_relaxed);
    if (size == 0) {
        const long got = sysconf(_SC_PAGESIZE);
        size = got > 0 ? static_cast<size_t>(got) : 4096;
        g_systemPageSize.store(size, std::memory_order_relaxed);
    }
    return size;
}

// True when the bytes [addr, addr + 8) can be read. Only asked when they lie in an earlier page than the pointer
// being examined: a foreign pointer at the very start of a mapping must not make the guard check fault.
bool Readable8(uintptr_t addr) {
    unsigned char probe[8];
    iovec local{probe, sizeof probe};
    iovec remote{reinterpret_cast<void*>(addr), sizeof probe};
    const ssize_t got = process_vm_readv(getpid(), &local, 1, &remote, 1, 0);
    if (got == static_cast<ssize_t>(sizeof probe)) return true;
    if (got < 0 && errno == EFAULT) return false;
    // process_vm_readv not available here: fall back to "is the page mapped".
    const size_t pageSize = SystemPageSize();
    unsigned char resident = 0;
    return mincore(reinterpret_cast<void*>(addr & ~(pageSize - 1)), pageSize, &resident) == 0;
}

// The guard and marker words in front of a pointer. For foreign pointers these bytes belong to the heap's own
// bookkeeping, so AddressSanitizer must not instrument the reads.
__attribute__((no_sanitize("address"))) inline uint32_t WordBefore(uintptr_t a, uintptr_t bytes) {
    return *reinterpret_cast<const uint32_t*>(a - bytes);
}

bool HeaderReadable(uintptr_t a, uintptr_t bytesBefore) {
    if (a < 65536 || (a & 3) != 0) return false;
    if ((a & (SystemPageSize() - 1)) >= bytesBefore) return true;  // same page as the pointer itself
    return Readable8(a - bytesBefore);
}

// A tagged block: header words 2 and 3 (24 and 20 bytes before the pointer) hold the two guards.
bool IsTaggedBlock(const void* p) {
    const auto a = reinterpret_cast<uintptr_t>(p);
    if (!HeaderReadable(a, kTaggedGuardsBefore)) return false;
    return WordBefore(a, kTaggedGuardsBefore) == kGuard0 && WordBefore(a, kTaggedGuardsBefore - 4) == kGuard1;
}

TaggedHeader* HeaderOf(const void* p) {
    return reinterpret_cast<TaggedHeader*>(reinterpret_cast<uintptr_t>(p) - kHeaderBytes);
}

// An aligned block whose start is a tagged block: the word 4 bytes before holds the distance with bit 31 set,
// the word 8 bytes before the marker. Answers the start, or null.
void* AlignedStart(const void* p) {
    const auto a = reinterpret_cast<uintptr_t>(p);
    if (!HeaderReadable(a, 8)) return nullptr;
    const uint32_t distanceWord = WordBefore(a, 4);
    if ((distanceWord & kAlignedFlag) == 0 || WordBefore(a, 8) != kAlignedMarker) return nullptr;
    const uintptr_t distance = distanceWord & ~kAlignedFlag;
    if (distance == 0 || distance > a) return nullptr;
    void* start = reinterpret_cast<void*>(a - distance);
    return IsTaggedBlock(start) ? start : nullptr;
}

void ReleaseTagged(void* p) {
    TaggedHeader* header = HeaderOf(p);
    g_total.fetch_sub(header->size, std::memory_order_relaxed);
    std::free(header);
}

void NewHandler() { Memory_OutOfMemory(0); }

// Installed before any static constructor runs.
__attribute__((constructor(101))) void InstallEarly() { Memory_InstallNewHandler(); }

}  // namespace

namespace MemoryManager {

void Init() {
    NamedMutexLock hold(ManagerLock());
    g_poolsOn.store(true, std::memory_order_relaxed);
}

void SetPoolsOn(bool on) {
    NamedMutexLock hold(ManagerLock());
    g_poolsOn.store(on, std::memory_order_relaxed);
}

void SetOnAllocFail(AllocFailHook hook) { g_onAllocFail.store(hook, std::memory_order_release); }

void AddPage(CBucketBase* owner, void* first, void* last) {
    (void)owner;  // the owner is in the page's own header word
    const int32_t count = g_pageCount.load(std::memory_order_relaxed);
    PageRange* table = g_pageTable.load(std::memory_order_relaxed);
    const uint32_t version = g_pageTableVersion.load(std::memory_order_relaxed);
    g_pageTableVersion.store(version + 1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    if (count + 1 >= g_pageCapacity) {
        const int32_t capacity = g_pageCapacity * 3 / 2;
        auto* grown = static_cast<PageRange*>(std::malloc(sizeof(PageRange) * capacity));
        if (grown == nullptr) Memory_OutOfMemory(sizeof(PageRange) * capacity);
        std::memcpy(grown, table, sizeof(PageRange) * count);
        g_pageTable.store(grown, std::memory_order_release);
        if (Thread_IsMain() || g_retiredCount == kRetiredCapacity) {
            std::free(table);  // no search can be in it: only the main thread searches without the lock
        } else {
            g_retiredTables[g_retiredCount++] = table;
        }
        table = grown;
        g_pageCapacity = capacity;
    }
    const PageRange entry{reinterpret_cast<uintptr_t>(first), reinterpret_cast<uintptr_t>(last)};
    int32_t at = 0;
    while (at < count && table[at].first <= entry.first) ++at;
    for (int32_t i = count; i > at; --i) {
        StoreWord(table[i].first, table[i - 1].first);
        StoreWord(table[i].last, table[i - 1].last);
    }
    StoreWord(table[at].first, entry.first);
    StoreWord(table[at].last, entry.last);
    g_pageCount.store(count + 1, std::memory_order_relaxed);
    g_pageTableVersion.store(version + 2, std::memory_order_release);
}

}  // namespace MemoryManager

namespace {

// How many heap places a tagged block may set aside before it takes one whose guards share a page with it.
constexpr int kTaggedPlaceTries = 4;

// A tagged block whose guard words lie in the page before its pointer can only be recognised on release through a
// system call (a foreign pointer there may have nothing readable in front of it). The heap hands a block of one size
// released and made again the same place each time, so such a place would tax every release of a recurring block
// (a member map's entries made and freed with each instance): it is set aside and another asked for.
void* MallocTagged(size_t bytes) {
    void* aside[kTaggedPlaceTries];
    int asideCount = 0;
    void* raw = std::malloc(bytes);
    while (raw != nullptr && asideCount < kTaggedPlaceTries &&
           ((reinterpret_cast<uintptr_t>(raw) + kHeaderBytes) & (SystemPageSize() - 1)) < kTaggedGuardsBefore) {
        aside[asideCount++] = raw;
        raw = std::malloc(bytes);
    }
    for (int i = 0; i < asideCount; ++i) std::free(aside[i]);
    return raw;
}

// MemoryManager::AllocRaw, also telling whether the block came from a pool (a cleared pool block is zeroed whole).
void* AllocRawImpl(uint32_t size, bool clear, bool* fromPool) {
    const int index = PoolIndex(size);
    if (index >= 0) {
        if (void* block = PoolAlloc(index, clear)) {
            *fromPool = true;
            return block;
        }
    }
    *fromPool = false;
    if (static_cast<uint64_t>(size) + kHeaderBytes >= 0xFFFFFFFFull) return nullptr;
    const size_t bytes = static_cast<size_t>(size) + kHeaderBytes;
    void* raw = MallocTagged(bytes);
    if (raw == nullptr) Memory_OutOfMemory(bytes);
    auto* header = static_cast<TaggedHeader*>(raw);
    header->zero = 0;
    header->size = size;
    header->guard0 = kGuard0;
    header->guard1 = kGuard1;
    g_total.fetch_add(size, std::memory_order_relaxed);
    return static_cast<char*>(raw) + kHeaderBytes;
}

}  // namespace

namespace MemoryManager {

void* AllocRaw(uint32_t size, bool clear) {
    bool fromPool = false;
    return AllocRawImpl(size, clear, &fromPool);
}

void* Alloc(uint32_t size, const char* file, int32_t line, bool clear) {
    (void)file;  // the source tags are passed through and not stored
    (void)line;
    if (size == 0) return nullptr;
    bool fromPool = false;
    void* p = AllocRawImpl(size, clear, &fromPool);
    if (p == nullptr) {
        if (AllocFailHook hook = g_onAllocFail.load(std::memory_order_acquire)) {
            char text[1024];
            std::snprintf(text, sizeof text, "Memory allocation failed: Attempting to allocate %llu bytes\n",
                          static_cast<unsigned long long>(size));
            hook(text, true);
        }
        return nullptr;
    }
    // A pool block asked for cleared is already zeroed whole; a tagged block is zeroed here.
    if (clear && !fromPool) std::memset(p, 0, size);
    return p;
}

void Free(void* p) {
    if (p == nullptr) return;
    if (CBucketBase* pool = FindPool(p)) {
        PoolFree(pool, p);
        return;
    }
    if (IsTaggedBlock(p)) {
        ReleaseTagged(p);
    } else if (void* start = AlignedStart(p)) {
        ReleaseTagged(start);
    } else {
        std::free(p);  // a block the manager did not make
    }
}

void* Realloc(void* p, uint32_t size, const char* file, int32_t line) {
    if (p == nullptr) return Alloc(size, file, line, true);
    uint32_t oldSize = 0;
    bool known = false;
    if (const CBucketBase* pool = FindPool(p)) {
        oldSize = pool->GetSize();
        known = true;
    }
    if (!known) {
        if (IsTaggedBlock(p)) {
            oldSize = HeaderOf(p)->size;
            known = true;
        } else if (void* start = AlignedStart(p)) {
            // Left to the implementer: the bytes of the start's block from the aligned pointer on.
            const uint32_t distance = static_cast<uint32_t>(static_cast<char*>(p) - static_cast<char*>(start));
            const uint32_t startSize = HeaderOf(start)->size;
            oldSize = startSize > distance ? startSize - distance : 0;
            known = true;
        }
    }
    if (!known) {
        debugOutputConsole.Output("Why are we reallocing a block that we didn't alloc?!\n");
        return nullptr;
    }
    if (oldSize >= size) return p;  // blocks never shrink
    void* grown = Alloc(size, file, line, true);
    if (grown != nullptr) {
        std::memcpy(grown, p, oldSize);
        Free(p);
    }
    return grown;
}

void* ReallocPointer(void** variable, uint32_t size, const char* file, int32_t line) {
    *variable = Realloc(*variable, size, file, line);
    return *variable;
}

void* AllocAligned(uint32_t size, uint32_t alignment, const char* file, int32_t line, bool clear) {
    (void)file;
    (void)line;
    if (size == 0) return nullptr;
    if (alignment == 0 || (alignment & (alignment - 1)) != 0) return nullptr;  // not a power of two
    const uint64_t want = static_cast<uint64_t>(size) + alignment - 1;
    if (want > 0xFFFFFFFFull) return nullptr;  // would wrap in 32 bits
    void* start = AllocRaw(static_cast<uint32_t>(want), false);
    if (start == nullptr) return nullptr;
    const uintptr_t s = reinterpret_cast<uintptr_t>(start);
    const uintptr_t aligned = (s + alignment - 1) & ~static_cast<uintptr_t>(alignment - 1);
    if (clear) std::memset(reinterpret_cast<void*>(aligned), 0, size);
    if (aligned != s) {
        const uint32_t marker = kAlignedMarker;
        const uint32_t distance = static_cast<uint32_t>(aligned - s) | kAlignedFlag;
        std::memcpy(reinterpret_cast<void*>(aligned - 8), &marker, 4);
        std::memcpy(reinterpret_cast<void*>(aligned - 4), &distance, 4);
    }
    return reinterpret_cast<void*>(aligned);
}

bool IsManaged(const void* p) {
    if (p == nullptr) return false;
    if (FindPool(p) != nullptr) return false;
    return IsTaggedBlock(p) || AlignedStart(p) != nullptr;
}

int64_t Total() { return g_total.load(std::memory_order_relaxed); }

void PrintTotal() {
    const int64_t total = Total();
    releaseConsole.Output("Total memory used = %ld(0x%08lx) bytes\n", static_cast<long>(total),
                          static_cast<unsigned long>(total));
}

bool GetPoolStats(uint32_t requestSize, PoolStats* out) {
    const int index = PoolIndex(requestSize);
    if (index < 0) return false;
    NamedMutexLock hold(ManagerLock());
    const CBucketBase* pool = g_pools[index];
    out->blockSize = pool->GetSize();
    out->inUse = pool->InUse();
    out->freeCount = pool->FreeCount();
    out->pages = pool->PageCount();
    return true;
}

void CheckPools() {
    NamedMutexLock hold(ManagerLock());
    if (!g_poolsReady) return;
    for (CBucketBase* pool : g_pools) pool->CheckFreeList();
}

}  // namespace MemoryManager

void MemoryManagerMutex_Create() { (void)RefCountLock(); }
void MemoryManager_Lock() { RefCountLock().Lock(); }
void MemoryManager_Unlock() { RefCountLock().Unlock(); }

void Memory_OutOfMemory(size_t size) {
    static std::atomic<bool> reported{false};
    if (!runner::Headless && !reported.exchange(true)) {
        try {
            platform::ShowMessage("Fatal Memory Error", "Out of Memory!");
        } catch (...) {  // the box itself may find no memory: the text below still goes out
        }
    }
    std::printf("Out of Memory allocating %zu bytes\n", size);
    std::fflush(stdout);
    std::_Exit(255);
}

void Memory_InstallNewHandler() {
    std::set_new_handler(NewHandler);
    MemoryManager::Init();
}
