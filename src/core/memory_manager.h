// Every runner allocation goes through the memory manager: small requests come from fixed-size block pools,
// everything else is a heap block with a 32-byte tagged header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <source_location>

namespace MemoryManager {

void Init();
void* Alloc(uint32_t size, const char* file, int32_t line, bool clear);
void* AllocRaw(uint32_t size, bool clear);
void* AllocAligned(uint32_t size, uint32_t alignment, const char* file, int32_t line, bool clear);
void Free(void* p);
void* Realloc(void* p, uint32_t size, const char* file, int32_t line);
void* ReallocPointer(void** variable, uint32_t size, const char* file, int32_t line);
bool IsManaged(const void* p);
void PrintTotal();
int64_t Total();  // bytes held in tagged blocks

// Pools on or off (on after Init). With the pools off every request becomes a tagged block.
void SetPoolsOn(bool on);

// The registered pool that serves a request of this size, described; false when no pool serves that size.
struct PoolStats {
    uint32_t blockSize;
    int32_t inUse;
    int32_t freeCount;
    int32_t pages;  // pages of this pool in the page table
};
bool GetPoolStats(uint32_t requestSize, PoolStats* out);
// CBucket::CheckFreeList of every registered pool (stops the program on a corrupted free list).
void CheckPools();

// Called with the failure text and a fatal flag when Alloc fails; empty (silent) until start-up installs it.
using AllocFailHook = void (*)(const char* text, bool fatal);
void SetOnAllocFail(AllocFailHook hook);

}  // namespace MemoryManager

// The separate lock of the same name that guards every reference-count decrement of strings and arrays and the
// freeing that follows. Take it before the manager's own lock when both are needed.
void MemoryManagerMutex_Create();
void MemoryManager_Lock();
void MemoryManager_Unlock();

// Out-of-memory handler of the C++ allocator and of the manager's heap calls: a message box unless headless,
// "Out of Memory allocating %zu bytes\n" on stdout, exit code 255. The C++ allocator's handler
// does not learn the size and reports 0.
[[noreturn]] void Memory_OutOfMemory(size_t size);
// Runs before every static constructor (an init-priority constructor of memory_manager.cpp); callable again.
void Memory_InstallNewHandler();

// Runner code allocates through this: the caller's source file and line are passed along.
inline void* MemAlloc(uint32_t size, bool clear, std::source_location at = std::source_location::current()) {
    return MemoryManager::Alloc(size, at.file_name(), static_cast<int32_t>(at.line()), clear);
}
inline void* MemRealloc(void* p, uint32_t size, std::source_location at = std::source_location::current()) {
    return MemoryManager::Realloc(p, size, at.file_name(), static_cast<int32_t>(at.line()));
}
