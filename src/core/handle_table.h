// A table of resources named by handle: scripts hold the index of a resource, never the resource. A freed handle is
// the first one the next creation of the same kind reuses. A resource leaves through Remove, which empties its slot
// at once and retires the record (core/resource_hold.h): a built-in that holds it keeps a valid record until the
// outermost hold ends, and a HeldResource from Hold tells it went though another took the handle.
#pragma once

#include <cstdint>

#include "core/memory_manager.h"
#include "core/resource_hold.h"

template <class T>
struct HandleTable {
    int32_t capacity = 0;
    T** slots = nullptr;
    int32_t length = 0;  // the highest handle ever given + 1

    // One unsigned comparison: a negative handle wraps above every length.
    T* Find(int32_t handle) const {
        return static_cast<uint32_t>(handle) < static_cast<uint32_t>(length) ? slots[handle] : nullptr;
    }

    // The resource of handle as a holder keeps it across game code.
    HeldResource<T> Hold(int32_t handle) const { return HeldResource<T>(handle, Find(handle)); }
    // The held resource while the table still names it.
    T* Live(const HeldResource<T>& held) const {
        return held.Live([this](int32_t handle) { return Find(handle); });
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

    // Stores a new resource in a fresh slot and gives its handle.
    int32_t Add(T* resource) {
        const int32_t handle = AllocSlot();
        slots[handle] = resource;
        return handle;
    }

    // Empties the handle's slot and retires its resource, which the release deletes; walkValues keeps the values it
    // holds alive for the collector meanwhile. False when the handle names nothing.
    bool Remove(int32_t handle, RetiredValueWalker walkValues = nullptr) {
        T* resource = Find(handle);
        if (resource == nullptr) return false;
        slots[handle] = nullptr;
        Resource_RetireDeleted(resource, walkValues);
        return true;
    }

    // Removes every resource, lowest handle first.
    void RemoveAll(RetiredValueWalker walkValues = nullptr) {
        for (int32_t i = 0; i < length; ++i) Remove(i, walkValues);
    }

    int32_t CountLive() const {
        int32_t live = 0;
        for (int32_t i = 0; i < length; ++i) {
            live += slots[i] != nullptr;
        }
        return live;
    }
};
