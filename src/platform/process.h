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

// Reaps the programs started without waiting (by Program_Execute or Shell_Open) that have ended, waiting for none
// that still runs; called each frame, so that no such program is left a zombie for the session. Children started
// any other way are left to whoever started them, who waits for them.
void Process_ReapEnded();

// The routine that keeps the window answering while Program_Execute waits; none until the window layer sets it.
void Process_SetMessagePump(void (*pump)());

// The process's scheduling priority: -3 idle, -2 lowest, -1 below normal, 1 above normal, 2 high, 3 the highest;
// any other value normal. A raise the system refuses leaves the priority as it was.
void Process_SetPriority(int32_t level);

// A child process that does work apart from this one, one request after another, so that a fault inside the work
// (a library's crash or assertion, a runaway loop or allocation) ends only the child. The child is started at the
// first request, and again at the request after one that ended it; what it prints goes nowhere. Its time is counted
// in its own CPU time, so that a busy machine does not cut a request short: each request has a bound, and all the
// requests of the worker's life one more. A child that neither answers nor runs is ended after a wall-clock guard.
class WorkerProcess {
public:
    struct Bounds {
        int64_t requestCpuMs;   // for one request
        int64_t totalCpuMs;     // for every request of the worker's life
        int64_t requestWallMs;  // for one request, in wall-clock time
        uint64_t memoryBytes;   // beyond what this process holds when a child starts
    };
    enum class Outcome {
        Answered,
        Faulted,     // the child ended (a crash, an assertion, memory past its bound)
        PastBound,   // the request ran past its bound; the child was ended
        Spent,       // the worker's CPU time is spent: the request was not sent
        NotStarted,  // no child could be started
    };

    WorkerProcess(std::function<std::string(const std::string&)> work, const Bounds& bounds);
    ~WorkerProcess();
    WorkerProcess(const WorkerProcess&) = delete;
    WorkerProcess& operator=(const WorkerProcess&) = delete;

    // Sends request to the child; what the work answered comes back in answer.
    Outcome Run(const std::string& request, std::string& answer);
    int32_t ChildrenStarted() const { return m_childrenStarted; }
    // What is left of the bound on every request of the worker's life.
    int64_t CpuLeftMs() const { return m_bounds.totalCpuMs - m_cpuUsedNs / 1000000; }

private:
    bool Start();
    // Ends the child and adds the CPU time it used since the request began.
    void End(bool kill);
    // The child's CPU time so far; 0 when it cannot be read (the child has ended).
    int64_t ChildCpuNs() const;

    std::function<std::string(const std::string&)> m_work;
    Bounds m_bounds;
    int m_socket = -1;
    int m_pid = 0;
    int64_t m_cpuUsedNs = 0;            // by the requests so far
    int64_t m_childCpuAtRequestNs = 0;  // the child's CPU time when the request began
    int32_t m_childrenStarted = 0;
};
