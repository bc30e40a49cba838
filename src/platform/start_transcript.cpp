/*
 * Gathers text from several threads into one string between Begin and End; the flag changes only
 * under the lock, and lets Add return without locking when nothing is watched.
 */
#include "platform/start_transcript.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>

namespace platform {

namespace {

std::atomic<bool> g_watching{false};
std::mutex g_lock;
std::string g_transcript;

}  // namespace

void StartTranscript_Begin() {
    std::lock_guard<std::mutex> hold(g_lock);
    g_transcript.clear();
    g_watching.store(true, std::memory_order_release);
}

void StartTranscript_Add(const char* text) {
    if (!g_watching.load(std::memory_order_acquire)) return;
    std::lock_guard<std::mutex> hold(g_lock);
    if (!g_watching.load(std::memory_order_relaxed)) return;  // the watch ended while this thread waited
    // The size stays within the limit, so this cannot wrap; at 65536 bytes room is 0 and nothing
    // more is added.
    const size_t room = kStartTranscriptLimit - g_transcript.size();
    g_transcript.append(text, std::min(std::strlen(text), room));
}

std::string StartTranscript_End() {
    std::lock_guard<std::mutex> hold(g_lock);
    g_watching.store(false, std::memory_order_release);
    std::string kept;
    kept.swap(g_transcript);
    return kept;
}

}  // namespace platform
