// The last word of a process that faults: one handler for the fatal signals (a bad access, a bad instruction, an
// arithmetic fault, an abort), run on its own stack so that a stack overflow still reaches it. The handler runs
// once; a fault inside it ends the process as the signal would have.
#pragma once

namespace platform {

// signal: the signal's number; address: the faulting address, or null when the signal has none.
using CrashHandler = void (*)(int signal, const void* address);

void InstallCrashHandler(CrashHandler handler);

}  // namespace platform
