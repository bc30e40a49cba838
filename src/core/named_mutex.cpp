#include "core/named_mutex.h"

// The critical section comes from the run-time heap, never the memory manager (the manager's own lock is one of
// these). The name only documents the lock's use and is not kept.
NamedMutex::NamedMutex(const char* name) : m_section(new std::recursive_mutex) { (void)name; }

NamedMutex::~NamedMutex() { delete m_section; }
