/*
 * Registers a fault filter that prints the linked script frames from the innermost outwards, then
 * the built-in in progress if there is one, and ends the process.
 */
#include "shell/headless_handlers.h"

#include <unistd.h>

#include <cstdio>

#include "core/builtin_function.h"
#include "core/script_trace.h"
#include "platform/crash_signals.h"

void Headless_InstallHandlers() { platform::InstallCrashHandler(Headless_ExceptionFilter); }

void Headless_ExceptionFilter(int code, const void* address) {
    std::fputs("\nException detected during headless!\nKZL stack frame is!\n", stdout);
    for (const ScriptTraceFrame* frame = ScriptTraceHead; frame != nullptr; frame = frame->previous) {
        std::printf("%s (line %d)\n", frame->name, frame->line);
    }
    if (const BuiltinFunctionEntry* running = Function_Current(); running != nullptr) {
        std::printf("Failing function is\n%s\n", running->name);
    }
    std::printf("Exception happened code=%08x address=%p\n", static_cast<unsigned>(code), address);
    // _exit runs no atexit handlers or static destructors and flushes no stdio buffers, so without
    // this flush a piped report could be lost.
    std::fflush(stdout);
    _exit(1);
}
