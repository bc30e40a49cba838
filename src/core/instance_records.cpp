// Where instance records live. The step's passes read every active instance's record several times a frame, so the
// records are kept close together: they are carved a batch at a time from huge pages, where a pass over thousands
// of them needs few address translations, and a deleted record waits on a free list for the next instance made.

#include <cstdint>
#include <mutex>
#include <new>

#include "core/huge_pages.h"
#include "core/instance.h"
#include "core/pool_poison.h"

namespace {

constexpr size_t kInstanceRecordBytes =
    (sizeof(CInstance) + CInstance::kInstanceAlignment - 1) / CInstance::kInstanceAlignment *
    CInstance::kInstanceAlignment;
// Records carved at once when none is free: about 40 KiB.
constexpr size_t kInstanceRecordBatch = 64;

// Free records, linked through their first word; the lock keeps the list whole whichever thread makes or deletes
// an instance.
constinit std::mutex g_instanceRecordLock;
constinit void* g_freeInstanceRecords = nullptr;

// Puts a batch of fresh records on the free list, the first in memory on top, so that instances made one after
// another lie one after another.
void CarveInstanceRecords() {
    auto* batch = static_cast<char*>(HugePages_Take(kInstanceRecordBytes * kInstanceRecordBatch));
    for (size_t i = kInstanceRecordBatch; i-- > 0;) {
        void* record = batch + i * kInstanceRecordBytes;
        *static_cast<void**>(record) = g_freeInstanceRecords;
        g_freeInstanceRecords = record;
    }
    RUNNER_POOL_POISON(batch, kInstanceRecordBytes * kInstanceRecordBatch);
}

}  // namespace

void* CInstance::operator new(size_t size) {
    if (size > kInstanceRecordBytes) throw std::bad_alloc();
    std::lock_guard hold(g_instanceRecordLock);
    if (g_freeInstanceRecords == nullptr) CarveInstanceRecords();
    void* record = g_freeInstanceRecords;
    RUNNER_POOL_UNPOISON(record, kInstanceRecordBytes);
    g_freeInstanceRecords = *static_cast<void**>(record);
    return record;
}

void CInstance::operator delete(void* record) {
    if (record == nullptr) return;
    std::lock_guard hold(g_instanceRecordLock);
    *static_cast<void**>(record) = g_freeInstanceRecords;
    RUNNER_POOL_POISON(record, kInstanceRecordBytes);
    g_freeInstanceRecords = record;
}
