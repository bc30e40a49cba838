/*
 * Collects formatted debug lines in one process-wide queue, which fills between polls and is
 * emptied by each poll.
 */
#include "core/debugger_link.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct QueuedLine {
    int32_t channel;
    std::string text;
};
std::vector<QueuedLine> g_queue;

}  // namespace

bool Debug_IsConnected() { return false; }

void Debug_QueueMessage(int32_t channel, const char* format, ...) {
    // Tested before formatting, so a dropped line costs almost nothing.
    if (static_cast<int32_t>(g_queue.size()) >= kDebugQueueLimit) return;
    char text[1024];
    va_list args;
    va_start(args, format);
    // Cuts a line to 1023 characters plus the terminator.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    g_queue.push_back({channel, text});
}

int32_t Debug_QueuedCount() { return static_cast<int32_t>(g_queue.size()); }

void Debug_PollFrame() { g_queue.clear(); }
