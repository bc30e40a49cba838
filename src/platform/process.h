// Starting other programs. A program is started with an argument vector, never through a shell, so nothing in a
// file name or an argument is interpreted as a command.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Splits an argument text into arguments at blanks; a double-quoted part keeps its blanks (the quotes are
// dropped).
std::vector<std::string> Process_SplitArguments(const char* arguments);

// Starts program (looked up on PATH when it names no folder) with the arguments of the argument text, in folder
// (the current folder when null or empty). With wait, returns only when the program has ended, running the
// message pump between polls every 50 ms. False when the program could not be started.
bool Program_Execute(const char* program, const char* arguments, const char* folder, bool wait);

// Opens a file or URL with the desktop's handler (xdg-open) in folder. The handler takes the file alone, so
// parameters are not passed on. False when the handler could not be started.
bool Shell_Open(const char* file, const char* parameters, const char* folder);

// The routine that keeps the window answering while Program_Execute waits; none until the window layer sets it.
void Process_SetMessagePump(void (*pump)());

// The process's scheduling priority: -3 idle, -2 lowest, -1 below normal, 1 above normal, 2 high, 3 the highest;
// any other value normal. A raise the system refuses leaves the priority as it was.
void Process_SetPriority(int32_t level);

// Runs work in a child process of its own, so that a fault inside it (a library's crash or assertion, a hang, a
// runaway allocation) ends only the child: the child has seconds of time and memoryBytes beyond what this process
// holds. What work answers comes back in out; false when the child could not start, or faulted, or ran past a
// bound.
bool Process_RunApart(const std::function<std::string()>& work, int32_t seconds, uint64_t memoryBytes,
                      std::string& out);
