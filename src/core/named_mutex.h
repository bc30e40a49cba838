// The runner's only lock type: a recursive lock created with a name that documents its use.
#pragma once

#include <mutex>

class NamedMutex {
public:
    explicit NamedMutex(const char* name);
    NamedMutex(const NamedMutex&) = delete;
    NamedMutex& operator=(const NamedMutex&) = delete;
    ~NamedMutex();

    bool Lock();   // always true; the owning thread may enter again
    int Unlock();  // always 0

private:
    std::recursive_mutex* m_section;
};

// Scoped hold of a NamedMutex.
class NamedMutexLock {
public:
    explicit NamedMutexLock(NamedMutex& m) : m_mutex(m) { m_mutex.Lock(); }
    NamedMutexLock(const NamedMutexLock&) = delete;
    NamedMutexLock& operator=(const NamedMutexLock&) = delete;
    ~NamedMutexLock() { m_mutex.Unlock(); }

private:
    NamedMutex& m_mutex;
};
