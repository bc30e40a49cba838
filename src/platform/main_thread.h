// Which thread is the main one: the thread that start-up marks. Work that only the main thread may do (the message
// pump, releasing values) asks here; the memory manager asks on every allocation, so the answer is inline.
#pragma once

namespace main_thread_detail {
// 1 on the main thread once marked; every other thread starts with 0.
extern constinit thread_local int mainThreadSlot;
}  // namespace main_thread_detail

// True on the main thread once it is marked; false on every other thread.
inline bool Thread_IsMain() { return main_thread_detail::mainThreadSlot == 1; }
void Thread_MarkMain();
