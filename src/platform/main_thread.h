// Which thread is the main one: the thread that start-up marks. Work that only the main thread may do (the message
// pump, releasing values) asks here.
#pragma once

// True on the main thread once it is marked; false on every other thread.
bool Thread_IsMain();
void Thread_MarkMain();
