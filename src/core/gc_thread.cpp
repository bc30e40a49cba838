/*
 * Hands batches of dead objects from the main thread to a worker and brings the freed memory back.
 * The main thread fills the pending array, submits, later waits, and then takes the chains back,
 * which also empties the array. Two counters decide who may touch the array and the chains: the
 * worker while processed is behind submitted, the main thread once they are equal. After each
 * batch the worker pauses for a paced time, so that its work is spread between frames.
 */
#include "core/gc_thread.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "core/memory_manager.h"
#include "core/object_base.h"
#include "core/tagged_value.h"
#include "core/timing.h"
#include "core/worker_thread.h"

namespace {

constexpr int64_t kPacingCapMicros = 40000;

// Written by the main thread only while no batch is outstanding; read by the thread after it has seen the
// submitted count move (release/acquire on the counters orders the two).
ZARaziduRira** g_pending = nullptr;
int32_t g_pendingCount = 0;
int32_t g_pendingCapacity = 0;

// The thread's results; read by the main thread only once processed equals submitted.
struct FreedChains {
    ZARaziduRira* objectHead = nullptr;
    ZARaziduRira* objectTail = nullptr;
    TaggedValue* valueHead = nullptr;
    TaggedValue* valueTail = nullptr;
};
FreedChains g_freed;

std::atomic<int64_t> g_submitted{0};
std::atomic<int64_t> g_processed{0};
std::mutex g_handOverLock;
std::condition_variable g_handOver;

WorkerThread* g_thread = nullptr;

// Pushes each object at the head of the chain, so the first one freed becomes the tail. The
// pending count stays as it is; taking the chains back resets it.
void FreePending(FreedChains* chains) {
    for (int32_t i = 0; i < g_pendingCount; ++i) {
        ZARaziduRira* object = g_pending[i];
        ZARaziduRira_Free(object, false, &chains->valueHead, &chains->valueTail);
        object->freeLink = chains->objectHead;
        if (chains->objectHead == nullptr) chains->objectTail = object;
        chains->objectHead = object;
        object->runtimeWord = nullptr;
    }
}

bool BatchReady() {
    return g_processed.load(std::memory_order_relaxed) < g_submitted.load(std::memory_order_acquire);
}

int32_t ThreadMain(WorkerThread* thread) {
    // Must come before any freeing: from here on, releases made on this thread are queued for the
    // main thread.
    Value_DeferReleasesOnThisThread();
    int64_t previousStart = -1;
    int64_t pause = 0;
    bool paced = false;
    for (;;) {
        {
            std::unique_lock<std::mutex> hold(g_handOverLock);
            g_handOver.wait(hold, [thread] { return thread->StopRequested() || BatchReady(); });
            // A batch still outstanding when the stop arrives is freed first, and the loop ends on
            // a later turn.
            if (!BatchReady()) return 0;  // stop requested and nothing outstanding
        }
        const int64_t start = Timing_GetTime();
        // The time since the previous batch predicts the time to the next: starts 16000
        // microseconds apart give a deadline 16000 after this start, and a gap of 100000 is cut to
        // 40000.
        const int64_t deadline =
            previousStart >= 0 ? start + std::min(start - previousStart, kPacingCapMicros) : start;
        FreePending(&g_freed);
        {
            std::lock_guard<std::mutex> hold(g_handOverLock);
            g_processed.fetch_add(1, std::memory_order_release);
        }
        g_handOver.notify_all();
        // Pacing: spread the batches over the time between frames, at most 40 ms ahead.
        if (previousStart >= 0) {
            // The pause grows slowly and shrinks at once. With 15000 microseconds remaining, a
            // pause of 0 becomes 300 and then 594; if only 500 then remain, it drops to 450. The
            // second batch merely arms this, so pauses start with the third at the earliest.
            if (paced) {
                const double remaining = static_cast<double>(deadline - Timing_GetTime());
                if (remaining * 0.9 < static_cast<double>(pause)) {
                    pause = static_cast<int64_t>(remaining * 0.9);
                } else {
                    pause = pause + static_cast<int64_t>((remaining - static_cast<double>(pause)) * 0.02);
                }
                pause = std::max<int64_t>(pause, 0);
            }
            paced = true;
            if (pause > 0) {
                std::unique_lock<std::mutex> hold(g_handOverLock);
                // Only a stop request cuts the pause short; a new batch waits until it is over.
                g_handOver.wait_for(hold, std::chrono::microseconds(pause),
                                    [thread] { return thread->StopRequested(); });
            }
        }
        previousStart = start;
    }
}

}  // namespace

void GC_StartThread() {
    if (g_thread != nullptr && g_thread->Running()) return;
    if (g_thread == nullptr) g_thread = new WorkerThread();
    if (!g_thread->Start(ThreadMain, nullptr, "GC Thread", 1)) {
        delete g_thread;
        g_thread = nullptr;
    }
}

void GC_StopThread() {
    if (g_thread == nullptr) return;
    {
        // Requesting the stop under the lock keeps it from falling between the worker's check and
        // its sleep, where the wake-up would be lost.
        std::lock_guard<std::mutex> hold(g_handOverLock);
        g_thread->RequestStop();
    }
    g_handOver.notify_all();
    g_thread->Join();
    delete g_thread;
    g_thread = nullptr;
}

bool GC_ThreadRunning() { return g_thread != nullptr; }

void GC_HandOver(ZARaziduRira* object) {
    if (g_pendingCount == g_pendingCapacity) {
        const int32_t capacity = g_pendingCapacity == 0 ? 1 : g_pendingCapacity * 2;
        g_pending = static_cast<ZARaziduRira**>(
            MemRealloc(g_pending, sizeof(ZARaziduRira*) * static_cast<uint32_t>(capacity)));
        g_pendingCapacity = capacity;
    }
    g_pending[g_pendingCount++] = object;
}

void GC_SubmitBatch() {
    if (g_thread == nullptr) {
        // Both counters still advance, so a following wait returns at once and the chains are
        // taken back as usual.
        FreePending(&g_freed);
        g_submitted.fetch_add(1, std::memory_order_relaxed);
        g_processed.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    {
        std::lock_guard<std::mutex> hold(g_handOverLock);
        g_submitted.fetch_add(1, std::memory_order_release);
    }
    g_handOver.notify_all();
}

void GC_WaitForThread() {
    // Only the main thread writes the submitted count, so a relaxed read is enough; the acquire on
    // the processed count makes the worker's chains visible.
    if (g_processed.load(std::memory_order_acquire) == g_submitted.load(std::memory_order_relaxed)) return;
    std::unique_lock<std::mutex> hold(g_handOverLock);
    g_handOver.wait(hold, [] {
        return g_processed.load(std::memory_order_acquire) == g_submitted.load(std::memory_order_relaxed);
    });
}

void GC_ReturnFreeLists() {
    Value_ReleaseDeferred();
    ZARaziduRira_TakeBackFreed(g_freed.objectHead, g_freed.objectTail, g_freed.valueHead, g_freed.valueTail);
    // Cleared so that the next batch starts new chains instead of linking onto objects already
    // given back.
    g_freed = FreedChains{};
    g_pendingCount = 0;
}

int64_t GC_SubmittedBatches() { return g_submitted.load(std::memory_order_relaxed); }
int64_t GC_ProcessedBatches() { return g_processed.load(std::memory_order_acquire); }
