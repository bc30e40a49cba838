// The runner's only lock type: a recursive lock created with a name that documents its use.
#pragma once

#include <mutex>

class NamedMutex {
public:
    explicit NamedMutex(const char* name);
    NamedMutex(const NamedMutex&) = delete;
    NamedMutex& operator=(const NamedMutex&) = delete;
    ~NamedMutex();

    // Always true; the owning thread may enter again.
    bool Lock() {
        m_section->lock();
        return true;
    }
    // Always 0.
    int Unlock() {
        m_section->unlock();
        return 0;
    }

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
