// The handle table of one kind of data structure: scripts hold the index of a structure, never the structure.
// A freed handle is the first one the next creation of the same kind reuses.
#pragma once

#include <cstdint>

#include "core/memory_manager.h"

struct TaggedValue;

// The collector's walk over the values a structure holds (its gather and mark passes): called once per value that
// may hold an object reference. The collector holds DsMutex while it walks.
using DsValueVisitor = void (*)(const TaggedValue* v, void* context);

template <class T>
struct DsHandleTable {
    int32_t capacity = 0;
    T** slots = nullptr;
    int32_t length = 0;  // the highest handle ever given + 1

    // One unsigned comparison: a negative handle wraps above every length.
    T* Find(int32_t handle) const {
        return static_cast<uint32_t>(handle) < static_cast<uint32_t>(length) ? slots[handle] : nullptr;
    }

    // The first empty slot below length, else a new one at the end (the table grows by 16 slots when full).
    int32_t AllocSlot() {
        for (int32_t i = 0; i < length; ++i) {
            if (slots[i] == nullptr) return i;
        }
        if (length >= capacity) {
            slots = static_cast<T**>(MemRealloc(slots, static_cast<uint32_t>(length + 16) * sizeof(T*)));
            capacity = length + 16;
        }
        return length++;
    }

    // Stores a new structure in a fresh slot and gives its handle.
    int32_t Add(T* structure) {
        const int32_t handle = AllocSlot();
        slots[handle] = structure;
        return handle;
    }

    int32_t CountLive() const {
        int32_t live = 0;
        for (int32_t i = 0; i < length; ++i) {
            live += slots[i] != nullptr;
        }
        return live;
    }
};
