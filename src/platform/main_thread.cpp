/*
 * Stores the per-thread mark, which Thread_MarkMain sets for its calling thread.
 */
#include "platform/main_thread.h"

namespace main_thread_detail {
constinit thread_local int mainThreadSlot = 0;
}  // namespace main_thread_detail

void Thread_MarkMain() { main_thread_detail::mainThreadSlot = 1; }
