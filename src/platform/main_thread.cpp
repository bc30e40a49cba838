#include "platform/main_thread.h"

namespace {

// 1 on the main thread once marked; every other thread starts with 0.
thread_local int t_mainThreadSlot = 0;

}  // namespace

bool Thread_IsMain() { return t_mainThreadSlot == 1; }

void Thread_MarkMain() { t_mainThreadSlot = 1; }
