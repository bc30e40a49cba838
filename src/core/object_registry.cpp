/*
 * Keeps one growable table of object pointers, created on first use, with a hint for where the
 * search for an empty slot begins. Adding writes the slot number into the object, and removal goes
 * straight to that number instead of searching, so table and object have to change together.
 * Compaction closes the gaps and rewrites the stored numbers, which makes a slot number remembered
 * elsewhere stale.
 */
#include "core/object_registry.h"

#include <cstring>

#include "core/memory_manager.h"
#include "core/object_base.h"

namespace {

ObjectRegistry& Registry() {
    static ObjectRegistry registry = [] {
        ObjectRegistry r;
        r.capacity = OBJECT_REGISTRY_START_CAPACITY;
        r.slots = static_cast<ZARaziduRira**>(MemAlloc(sizeof(ZARaziduRira*) * r.capacity, true));
        r.count = 0;
        r.searchHint = 0;
        return r;
    }();
    return registry;
}

}  // namespace

const ObjectRegistry& ObjectRegistry_Get() { return Registry(); }

int32_t ObjectRegistry_Add(ZARaziduRira* object) {
    ObjectRegistry& r = Registry();
    if (r.count >= r.capacity) {
        // Whole-number growth by half: 128 becomes 192, then 288.
        const int32_t capacity = r.capacity * 3 / 2;
        r.slots = static_cast<ZARaziduRira**>(MemRealloc(r.slots, sizeof(ZARaziduRira*) * capacity));
        // A free slot is recognised by null, so the added tail is cleared: 64 pointers when 128
        // grows to 192.
        std::memset(r.slots + r.capacity, 0, sizeof(ZARaziduRira*) * (capacity - r.capacity));
        r.capacity = capacity;
    }
    int32_t slot = r.searchHint < r.capacity ? r.searchHint : 0;
    for (int32_t tried = 0; tried < r.capacity; ++tried) {
        if (r.slots[slot] == nullptr) {
            r.slots[slot] = object;
            ++r.count;
            // No slot below the hint is empty: the search fills the first gap it meets, and a
            // removal further down lowers the hint.
            r.searchHint = slot;
            object->registrySlot = slot;
            return slot;
        }
        slot = slot + 1 < r.capacity ? slot + 1 : 0;
    }
    return -1;  // not reached: the table grew above when it was full
}

void ObjectRegistry_Remove(ZARaziduRira* object) {
    const int32_t slot = object->registrySlot;
    // A second removal of the same object ends here, before count could drop twice.
    if (slot < 0) return;
    ObjectRegistry& r = Registry();
    r.slots[slot] = nullptr;
    --r.count;
    if (slot < r.searchHint) r.searchHint = slot;
    object->registrySlot = -1;
}

void ObjectRegistry_Compact() {
    ObjectRegistry& r = Registry();
    int32_t next = 0;
    for (int32_t slot = 0; slot < r.capacity; ++slot) {
        ZARaziduRira* object = r.slots[slot];
        if (object == nullptr) continue;
        // With A, null, B in the first three slots, B moves to slot 1 and slot 2 becomes null; A
        // stays untouched.
        if (slot != next) {
            r.slots[next] = object;
            r.slots[slot] = nullptr;
            object->registrySlot = next;
        }
        ++next;
    }
    r.searchHint = next;
}

void ObjectRegistry_UpdateBounds(RegistrySlotBounds* bounds, int32_t slot) {
    // Two separate tests, because the first slot put into an empty pair, say 5, has to become both
    // lowest and highest.
    if (slot < bounds->lowest) bounds->lowest = slot;
    if (slot > bounds->highest) bounds->highest = slot;
}
