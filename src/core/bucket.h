// CBucket: a pool of fixed-size blocks carved from large pages.
//
// A page is payload + block size + 8 bytes taken from huge pages (never through the memory manager). It starts
// with two pointer-sized words, the link to the next page and the owning pool (registered pools only); the rest
// is filled with 'x'. Blocks start at the first multiple of the block size at or after those two words, so every
// block is aligned to its size, and a page holds payload / block size - 1 blocks. Free blocks form a singly linked
// list through their first word; a page is never returned.
//
// Registered pools enter their pages into the memory manager's page table, which finds a block's pool from its
// address. Unregistered pools (member values, call frames) are used directly by their owners, who also provide the
// locking. The manager takes its own lock around a registered pool's shared free list; the main thread keeps a
// second free list of its own that it serves and fills without the lock, and that only it touches. The main list
// takes up to a page's worth of blocks at a time and knows its last block, so that it gives them back in constant
// time however many it holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/pool_poison.h"

class CBucketBase;

namespace MemoryManager {
// Enters {first, last} of a registered pool's new page into the page table. Caller holds the manager lock.
void AddPage(CBucketBase* owner, void* first, void* last);
}  // namespace MemoryManager

class CBucketBase {
public:
    CBucketBase(const CBucketBase&) = delete;
    CBucketBase& operator=(const CBucketBase&) = delete;

    // Empties the pool (page list, free list and in-use count); pages already made are forgotten, not released.
    virtual void Init();
    // Checks that every free block lies inside one of the pool's pages; stops the program when one does not.
    virtual void CheckFreeList();
    virtual uint32_t GetSize() const { return m_blockSize; }
    // Takes p back when it belongs to this pool. A registered pool trusts the page-table lookup that found it.
    virtual bool FreeIfOwned(void* p);

    // Pops a block, adding a page first when the free list is empty. With clear set the whole block is zeroed;
    // otherwise it holds what it held before (a fresh block reads 'x', its link word included).
    void* Alloc(bool clear) {
        if (m_free == nullptr) AddPage();
        void* block = m_free;
        RUNNER_POOL_UNPOISON(block, m_blockSize);
        m_free = *static_cast<void**>(block);
        --m_freeCount;
        Prepare(block, clear);
        return block;
    }

    // FreeIfOwned of a registered pool without the virtual call (the memory manager's hot path).
    void FreeRegistered(void* p) { Push(p); }

    // The main thread's own free list. AllocMain pops it (it is not empty; see RefillMain) as Alloc pops the
    // shared one; FreeMain pushes a block on it and answers true when it has grown past two pages' worth of
    // blocks, which should then go back to the shared list (ReturnMain) where other threads can have them.
    bool MainEmpty() const { return m_mainFree == nullptr; }
    void* AllocMain(bool clear) {
        void* block = m_mainFree;
        RUNNER_POOL_UNPOISON(block, m_blockSize);
        m_mainFree = *static_cast<void**>(block);
        --m_mainFreeCount;
        Prepare(block, clear);
        return block;
    }
    bool FreeMain(void* block) {
        if (m_mainFree == nullptr) m_mainLast = block;
        *static_cast<void**>(block) = m_mainFree;
        RUNNER_POOL_POISON(block, m_blockSize);
        m_mainFree = block;
        ++m_mainFreeCount;
        return m_mainFreeCount > m_mainLimit;
    }
    // Under the manager's lock, on the main thread, when the main list is empty: it takes up to one page's worth of
    // blocks from the shared list, after a new page when that is empty.
    void RefillMain();
    // Under the manager's lock, on the main thread: the main list's blocks join the shared list.
    void ReturnMain();

    // Pushes every block of a new page on the free list (rising address order, so the page's highest block is
    // handed out first).
    void AddPage();

    // Both free lists together; read on the main thread (or by a pool's owner for an unregistered pool). A block
    // not on a free list is in use.
    int32_t InUse() const { return m_pageCount * static_cast<int32_t>(BlocksPerPage()) - FreeCount(); }
    int32_t FreeCount() const { return m_freeCount + m_mainFreeCount; }
    int32_t PageCount() const { return m_pageCount; }
    uint32_t PagePayload() const { return m_payload; }
    bool Registered() const { return m_registered; }
    // Blocks per page: payload / block size - 1.
    uint32_t BlocksPerPage() const { return m_payload / m_blockSize - 1; }

protected:
    constexpr CBucketBase(uint32_t blockSize, uint32_t payload, bool registered)
        : m_blockSize(blockSize),
          m_payload(payload),
          m_mainLimit(2 * static_cast<int32_t>(payload / blockSize - 1)),
          m_registered(registered) {}
    ~CBucketBase() = default;

    void Push(void* block) {
        *static_cast<void**>(block) = m_free;
        RUNNER_POOL_POISON(block, m_blockSize);  // under AddressSanitizer a free block may not be touched
        m_free = block;
        ++m_freeCount;
    }

private:
    // A popped block: zeroed whole with clear set, else its link word reads 'x' again.
    void Prepare(void* block, bool clear) const {
        if (clear) {
            std::memset(block, 0, m_blockSize);
        } else {
            *static_cast<uint64_t*>(block) = 0x7878787878787878ull;
        }
    }
    // Stops the program when a block of the free list starting at head lies outside the pool's pages.
    void CheckList(void* head) const;

    // Address of the first block of a page.
    uintptr_t FirstBlock(void* page) const;
    bool InOwnPages(const void* p) const;

    void* m_pages = nullptr;  // newest first
    void* m_free = nullptr;
    int32_t m_freeCount = 0;
    int32_t m_pageCount = 0;
    void* m_mainFree = nullptr;  // the main thread's own list
    void* m_mainLast = nullptr;  // its last block, while it has one
    int32_t m_mainFreeCount = 0;
    uint32_t m_blockSize;
    uint32_t m_payload;
    int32_t m_mainLimit;  // two pages' worth of blocks
    bool m_registered;
};

template <uint32_t BlockSize, uint32_t Payload, int IsRegistered>
class CBucket final : public CBucketBase {
    static_assert(BlockSize >= 8 && (BlockSize & (BlockSize - 1)) == 0, "block size: a power of two, 8 or more");
    static_assert(Payload / BlockSize >= 2, "a page holds payload / block size - 1 blocks");

public:
    constexpr CBucket() : CBucketBase(BlockSize, Payload, IsRegistered != 0) {}
    uint32_t GetSize() const override { return BlockSize; }
};
