// What a headless run leaves behind when it faults: instead of a system crash dialog nobody sees, the running
// game code's stack and the failing built-in on standard output, and exit code 1.
#pragma once

// Installed by the start of a headless pass.
void Headless_InstallHandlers();
// The report and the exit, for the fault handler; code is the signal's number.
[[noreturn]] void Headless_ExceptionFilter(int code, const void* address);
