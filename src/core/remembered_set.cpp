/*
 * Stores object pointers in an open-addressing hash table with Robin Hood placement: an entry far
 * from its home slot displaces one that is nearer to its own. That order lets a lookup stop early,
 * and removal keeps it by shifting followers back. Hash 0 marks an empty slot, and the capacity
 * must be a power of two because positions come from masking. Inserting and removing can move
 * entries, so an index is good only until the next change.
 */
#include "core/remembered_set.h"

#include <cstring>

#include "core/memory_manager.h"

namespace {

// Rounds down: capacity 64 gives 38, and the table doubles at the first insertion that finds 39
// entries.
int32_t ThresholdFor(int32_t capacity) { return static_cast<int32_t>(static_cast<float>(capacity) * 0.6f); }

int32_t ProbeDistance(const RememberedSet* set, int32_t position, int32_t hash) {
    // Adding the capacity keeps the sum from going negative after a wrap: with capacity 8, home 7
    // and position 1, the distance is 2.
    return (set->capacity + position - (hash & set->mask)) & set->mask;
}

}  // namespace

int32_t RememberedSet_Hash(const ZARaziduRira* object) {
    const auto address = static_cast<int64_t>(reinterpret_cast<uintptr_t>(object));
    // Addresses within the same 256 bytes share a hash, so lookups compare the key too. Adding one
    // gives the lowest addresses 1 instead of the empty mark 0.
    return static_cast<int32_t>(static_cast<uint32_t>((address >> 8) + 1) & 0x7FFFFFFFu);
}

RememberedSet* RememberedSet_Create(int32_t capacity) {
    auto* set = static_cast<RememberedSet*>(MemAlloc(sizeof(RememberedSet), true));
    // Init sizes the table from the capacity, so it has to be set first.
    set->capacity = capacity;
    RememberedSet_Init(set);
    return set;
}

void RememberedSet_Delete(RememberedSet* set) {
    if (set == nullptr) return;
    MemoryManager::Free(set->entries);
    MemoryManager::Free(set);
}

void RememberedSet_Init(RememberedSet* set) {
    // Replaces the pointer without freeing an earlier block; Grow keeps the old one and frees it
    // itself.
    set->entries = static_cast<RememberedSetEntry*>(
        MemAlloc(sizeof(RememberedSetEntry) * static_cast<uint32_t>(set->capacity), true));
    set->count = 0;
    set->mask = set->capacity - 1;
    set->threshold = ThresholdFor(set->capacity);
}

void RememberedSet_Insert(RememberedSet* set, ZARaziduRira* object) {
    // Runs before the duplicate check, so inserting an object already present can also grow the
    // table.
    if (set->count > set->threshold) RememberedSet_Grow(set);
    RememberedSetEntry carried{object, object, RememberedSet_Hash(object)};
    int32_t i = carried.hash & set->mask;
    int32_t d = 0;
    for (;;) {
        RememberedSetEntry& resident = set->entries[i];
        if (resident.hash == 0) {
            resident = carried;
            ++set->count;
            return;
        }
        if (resident.hash == carried.hash && resident.key == carried.key) return;
        const int32_t e = ProbeDistance(set, i, resident.hash);
        // A carried entry at distance 2 takes the slot of a resident at distance 0, and the search
        // goes on for the resident from its own distance.
        if (e < d) {
            const RememberedSetEntry displaced = resident;
            resident = carried;
            carried = displaced;
            d = e;
        }
        i = (i + 1) & set->mask;
        ++d;
    }
}

void RememberedSet_Grow(RememberedSet* set) {
    RememberedSetEntry* old = set->entries;
    const int32_t oldCapacity = set->capacity;
    set->capacity = oldCapacity * 2;
    RememberedSet_Init(set);
    for (int32_t i = 0; i < oldCapacity; ++i) {
        // Home slots depend on the mask, so entries are placed afresh, which also rebuilds the
        // count from zero.
        if (old[i].hash != 0) RememberedSet_Insert(set, old[i].key);
    }
    MemoryManager::Free(old);
}

int32_t RememberedSet_Find(const RememberedSet* set, const ZARaziduRira* object) {
    const int32_t h = RememberedSet_Hash(object);
    int32_t i = h & set->mask;
    for (int32_t d = 0;; ++d) {
        const RememberedSetEntry& e = set->entries[i];
        // An object this far from home would have displaced a nearer resident when inserted, so it
        // cannot lie further on.
        if (e.hash == 0 || d > ProbeDistance(set, i, e.hash)) return -1;
        if (e.hash == h && e.key == object) return i;
        i = (i + 1) & set->mask;
    }
}

void RememberedSet_RemoveAt(RememberedSet* set, int32_t index) {
    int32_t i = index;
    for (;;) {
        const int32_t next = (i + 1) & set->mask;
        const RememberedSetEntry& following = set->entries[next];
        // An entry in its home slot must stay, since a step back would put it before the place
        // where its lookup starts.
        if (following.hash == 0 || ProbeDistance(set, next, following.hash) == 0) break;
        set->entries[i] = following;
        i = next;
    }
    // The gap has moved to the end of the shifted run, so this slot is cleared rather than the one
    // at index.
    set->entries[i] = RememberedSetEntry{};
    --set->count;
}

bool RememberedSet_Remove(RememberedSet* set, const ZARaziduRira* object) {
    const int32_t i = RememberedSet_Find(set, object);
    if (i < 0) return false;
    RememberedSet_RemoveAt(set, i);
    return true;
}

void RememberedSet_Clear(RememberedSet* set) {
    // Empties the entries but keeps the capacity, so refilling to the same size needs no growth.
    std::memset(set->entries, 0, sizeof(RememberedSetEntry) * static_cast<uint32_t>(set->capacity));
    set->count = 0;
}
