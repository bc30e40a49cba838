#include "core/worker_thread.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "core/named_mutex.h"

namespace {

// Priority codes become the calling thread's nice value, relative to the one it started with: below normal one
// step lower, time-critical 15 steps higher. Raising it needs a privilege; when the system refuses, the thread
// keeps the default priority and runs all the same.
void ApplyPriority(int32_t priority) {
    int step = 0;
    if (priority == 0) step = 1;
    if (priority == 2) step = -15;
    if (step == 0) return;  // 1 normal, any other code: the system default
    const auto tid = static_cast<id_t>(syscall(SYS_gettid));
    errno = 0;
    const int current = getpriority(PRIO_PROCESS, tid);
    if (current == -1 && errno != 0) return;
    (void)setpriority(PRIO_PROCESS, tid, current + step);
}

}  // namespace


WorkerThread::WorkerThread() : m_termLock(new NamedMutex("TermMutex")) {}

WorkerThread::~WorkerThread() {
    // The owner stops and joins the thread before deleting it; a thread still attached is asked to stop and
    // waited for rather than left running on a deleted object.
    if (m_started) {
        RequestStop();
        Join();
    }
    delete m_termLock;
}

bool WorkerThread::Start(Routine routine, void* argument, const char* name, int32_t priority) {
    if (m_started) Join();  // a wrapper reused for a new run (its previous routine has returned)
    m_routine = routine;
    m_argument = argument;
    m_priority = priority;
    m_stopRequested.store(false);
    m_running.store(true);
    const int rc = pthread_create(&m_thread, nullptr, &WorkerThread::Entry, this);
    if (rc != 0) {
        m_lastError = rc;
        m_running.store(false);
        return false;
    }
    m_started = true;
    if (name != nullptr) {
        char shortName[16];  // the system keeps 15 characters and the terminator
        std::strncpy(shortName, name, sizeof shortName - 1);
        shortName[sizeof shortName - 1] = '\0';
        (void)pthread_setname_np(m_thread, shortName);
    }
    return true;
}

void* WorkerThread::Entry(void* self) {
    auto* thread = static_cast<WorkerThread*>(self);
    ApplyPriority(thread->m_priority);
    const int32_t result = thread->m_routine(thread);
    thread->m_running.store(false);
    return reinterpret_cast<void*>(static_cast<intptr_t>(result));
}

void WorkerThread::Join() {
    if (!m_started) return;
    void* result = nullptr;
    (void)pthread_join(m_thread, &result);
    m_exitCode = static_cast<int32_t>(reinterpret_cast<intptr_t>(result));
    m_started = false;
}

void WorkerThread::Sleep(int32_t milliseconds) {
    if (milliseconds <= 0) return;
    timespec left{milliseconds / 1000, static_cast<long>(milliseconds % 1000) * 1000000L};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

bool WorkerThread::StopRequested() const { return m_stopRequested.load(); }
void WorkerThread::RequestStop() { m_stopRequested.store(true); }
