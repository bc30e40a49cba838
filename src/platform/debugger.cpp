/*
 * Reads the tracer's process id from the kernel's status file and raises a trap only when that id
 * is not zero.
 */
#include "platform/debugger.h"

#include <csignal>
#include <fstream>
#include <string>

bool Debugger_IsAttached() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        // The prefix is 10 characters long; stol skips the blank space after it.
        if (line.rfind("TracerPid:", 0) == 0) return std::stol(line.substr(10)) != 0;
    }
    return false;
}

void Debugger_Break() {
    if (Debugger_IsAttached()) std::raise(SIGTRAP);
}
