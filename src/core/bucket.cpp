#include "core/bucket.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/huge_pages.h"
#include "core/memory_manager.h"

namespace {

// The page header: two pointer-sized words (next page, owning pool).
struct PageHeader {
    void* next;
    CBucketBase* owner;
};
constexpr uintptr_t kPageHeaderBytes = sizeof(PageHeader);

}  // namespace

uintptr_t CBucketBase::FirstBlock(void* page) const {
    const uintptr_t after = reinterpret_cast<uintptr_t>(page) + kPageHeaderBytes;
    return (after + m_blockSize - 1) & ~static_cast<uintptr_t>(m_blockSize - 1);
}

void CBucketBase::Init() {
    m_pages = nullptr;
    m_free = nullptr;
    m_freeCount = 0;
    m_pageCount = 0;
    m_mainFree = nullptr;
    m_mainFreeCount = 0;
}

#if defined(__SANITIZE_ADDRESS__) || defined(RUNNER_ADDRESS_SANITIZER)
__attribute__((no_sanitize("address")))  // free blocks are poisoned; their links are read here on purpose
#endif
void CBucketBase::RefillMain() {
    if (m_free == nullptr) AddPage();
    // One page's worth at most: a main list that took more than its frees may add before it must give its blocks
    // back would give them all back at the next free, and take them all again at the next allocation.
    const auto most = static_cast<int32_t>(BlocksPerPage());
    void* last = m_free;
    int32_t taken = 1;
    for (; taken < most && *static_cast<void**>(last) != nullptr; ++taken) last = *static_cast<void**>(last);
    m_mainFree = m_free;
    m_mainLast = last;
    m_mainFreeCount = taken;
    m_free = *static_cast<void**>(last);
    *static_cast<void**>(last) = nullptr;
    m_freeCount -= taken;
}

#if defined(__SANITIZE_ADDRESS__) || defined(RUNNER_ADDRESS_SANITIZER)
__attribute__((no_sanitize("address")))  // free blocks are poisoned; the last one's link is written here on purpose
#endif
void CBucketBase::ReturnMain() {
    if (m_mainFree == nullptr) return;
    *static_cast<void**>(m_mainLast) = m_free;
    m_free = m_mainFree;
    m_freeCount += m_mainFreeCount;
    m_mainFree = nullptr;
    m_mainFreeCount = 0;
}

void CBucketBase::AddPage() {
    const size_t pageBytes = static_cast<size_t>(m_payload) + m_blockSize + 8;
    void* page = HugePages_Take(pageBytes);
    auto* header = static_cast<PageHeader*>(page);
    std::memset(static_cast<char*>(page) + kPageHeaderBytes, 'x', pageBytes - kPageHeaderBytes);
    header->next = m_pages;
    header->owner = m_registered ? this : nullptr;
    m_pages = page;
    ++m_pageCount;
    if (m_registered) {
        MemoryManager::AddPage(this, page, static_cast<char*>(page) + pageBytes - 1);
    }

    const uintptr_t first = FirstBlock(page);
    const uint32_t count = BlocksPerPage();
    for (uint32_t i = 0; i < count; ++i) {
        void* block = reinterpret_cast<void*>(first + static_cast<uintptr_t>(i) * m_blockSize);
        *static_cast<void**>(block) = m_free;
        m_free = block;
    }
    m_freeCount += static_cast<int32_t>(count);
    RUNNER_POOL_POISON(reinterpret_cast<void*>(first), static_cast<size_t>(count) * m_blockSize);
}

bool CBucketBase::InOwnPages(const void* p) const {
    const auto a = reinterpret_cast<uintptr_t>(p);
    const uintptr_t span = static_cast<uintptr_t>(BlocksPerPage()) * m_blockSize;
    for (void* page = m_pages; page != nullptr; page = static_cast<PageHeader*>(page)->next) {
        const uintptr_t first = FirstBlock(page);
        if (a >= first && a < first + span) return true;
    }
    return false;
}

bool CBucketBase::FreeIfOwned(void* p) {
    if (!m_registered && !InOwnPages(p)) return false;
    Push(p);
    return true;
}

#if defined(__SANITIZE_ADDRESS__) || defined(RUNNER_ADDRESS_SANITIZER)
__attribute__((no_sanitize("address")))  // free blocks are poisoned; their links are read here on purpose
#endif
void CBucketBase::CheckFreeList() {
    CheckList(m_free);
    CheckList(m_mainFree);
}

#if defined(__SANITIZE_ADDRESS__) || defined(RUNNER_ADDRESS_SANITIZER)
__attribute__((no_sanitize("address")))
#endif
void CBucketBase::CheckList(void* head) const {
    for (void* block = head; block != nullptr; block = *static_cast<void**>(block)) {
        if (!InOwnPages(block)) {
            std::fprintf(stderr, "CBucket<%u>: free block %p lies outside the pool's pages: the pool is corrupted\n",
                         m_blockSize, block);
            std::fflush(stderr);
            std::abort();
        }
    }
}
