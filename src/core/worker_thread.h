// The only way the runner starts a thread of its own.
#pragma once

#include <atomic>
#include <cstdint>
#include <pthread.h>

#include "platform/main_thread.h"

class NamedMutex;

class WorkerThread {
public:
    using Routine = int32_t (*)(WorkerThread* thread);

    WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;
    ~WorkerThread();

    // Priority code: 0 below normal, 1 normal, 2 time-critical, any other the system default. A priority the
    // system refuses is ignored. The name (cut to 15 characters) becomes the thread's system name. False when the
    // thread cannot be created (LastError holds the system's code). A joined wrapper may be started again.
    bool Start(Routine routine, void* argument, const char* name, int32_t priority);
    // Waits without time-out for the thread to end; nothing when no thread was started.
    void Join();
    static void Sleep(int32_t milliseconds);

    bool StopRequested() const;
    void RequestStop();
    bool Running() const { return m_running; }
    void* Argument() const { return m_argument; }
    int32_t LastError() const { return m_lastError; }
    int32_t ExitCode() const { return m_exitCode; }  // the routine's result, after Join
    NamedMutex& TermLock() { return *m_termLock; }

private:
    static void* Entry(void* self);

    pthread_t m_thread{};
    bool m_started = false;
    int32_t m_lastError = 0;
    int32_t m_exitCode = 0;
    int32_t m_priority = 1;
    std::atomic<bool> m_stopRequested{false};
    std::atomic<bool> m_running{false};
    void* m_argument = nullptr;
    Routine m_routine = nullptr;
    NamedMutex* m_termLock;
};
