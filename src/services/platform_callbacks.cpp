/*
 * Keeps one list of callbacks under a mutex; running takes the whole list out first.
 */
#include "services/platform_callbacks.h"

#include <mutex>
#include <utility>
#include <vector>

namespace {

std::mutex g_callbacksMutex;
std::vector<std::function<void()>> g_callbacks;

}  // namespace

void Platform_QueueCallback(std::function<void()> callback) {
    const std::lock_guard<std::mutex> lock(g_callbacksMutex);
    g_callbacks.push_back(std::move(callback));
}

void Platform_RunQueuedCallbacks() {
    std::vector<std::function<void()>> due;
    {
        const std::lock_guard<std::mutex> lock(g_callbacksMutex);
        // The swap leaves the shared list empty, so whatever is queued from now on waits for the
        // next call.
        due.swap(g_callbacks);
    }
    // Run outside the lock: a callback may queue another.
    for (const std::function<void()>& callback : due) callback();
}
