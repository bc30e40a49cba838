/*
 * Keeps names and their values in one array, each entry at or after its home position, hash &
 * mask, wrapping at the end. Inserts move entries so that one far from home takes the place of one
 * nearer, and lookups rely on that order to stop early. BuiltinVariableMap_Init must run before
 * the first insert.
 */
#include "core/name_map.h"

#include <cstring>
#include <utility>

#include "core/memory_manager.h"
#include "core/runner_utility.h"

namespace {

// How far an entry of this hash sits from its home position when it is at position p.
int32_t ProbeDistance(const BuiltinVariableMap* map, int32_t p, int32_t hash) {
    // Adding the capacity keeps the difference positive across the wrap: with capacity 8, home 6
    // and p 1, 7 & (8 + 1 - 6) gives 3.
    return map->mask & (map->capacity + p - (map->mask & hash));
}

void InsertHashed(BuiltinVariableMap* map, NameMapEntry item) {
    // Counted as new up front; the branch that only replaces a value takes this back.
    ++map->count;
    int32_t p = item.hash & map->mask;
    int32_t d = 0;
    for (;;) {
        NameMapEntry& resident = map->entries[p];
        if (resident.hash == 0) {
            resident = item;
            return;
        }
        int32_t residentDistance = ProbeDistance(map, p, resident.hash);
        // The resident is nearer its home than the carried entry, so it gives up the place and is
        // carried on from its own distance.
        if (residentDistance < d) {
            std::swap(resident, item);
            d = residentDistance;
        } else if (residentDistance == d && resident.hash == item.hash && resident.key == item.key) {
            resident.value = item.value;
            --map->count;
            return;
        }
        p = (p + 1) & map->mask;
        ++d;
    }
}

template <typename Match>
int32_t Walk(const BuiltinVariableMap* map, int32_t hash, Match match) {
    if (map->entries == nullptr) return -1;
    int32_t p = hash & map->mask;
    for (int32_t d = 0;; ++d) {
        const NameMapEntry& resident = map->entries[p];
        if (resident.hash == 0) return -1;
        if (resident.hash == hash && match(resident)) return p;
        // An insert of this hash would have displaced a resident this near its home, so the key
        // cannot lie further on.
        if (d > ProbeDistance(map, p, resident.hash)) return -1;
        p = (p + 1) & map->mask;
    }
}

}  // namespace

int32_t NameMap_Hash(const char* key) {
    auto hash = static_cast<int32_t>(Hash_String(key) & 0x7FFFFFFF);
    return hash != 0 ? hash : 1;
}

void BuiltinVariableMap_Init(BuiltinVariableMap* map) {
    map->count = 0;
    map->mask = map->capacity - 1;
    map->threshold = static_cast<int32_t>(static_cast<float>(map->capacity) * 0.6f);
    map->entries = static_cast<NameMapEntry*>(
        MemAlloc(static_cast<uint32_t>(map->capacity) * sizeof(NameMapEntry), true));
}

void BuiltinVariableMap_Free(BuiltinVariableMap* map) {
    MemoryManager::Free(map->entries);
    map->entries = nullptr;
    map->count = 0;
}

void BuiltinVariableMap_Insert(BuiltinVariableMap* map, const char* key, int32_t value) {
    // Tested before the insert: at capacity 8 the threshold is 4, so the sixth key, arriving at
    // count 5, grows the map.
    if (map->count > map->threshold) BuiltinVariableMap_Grow(map);
    InsertHashed(map, NameMapEntry{value, key, NameMap_Hash(key)});
}

void BuiltinVariableMap_Grow(BuiltinVariableMap* map) {
    NameMapEntry* old = map->entries;
    int32_t oldCapacity = map->capacity;
    map->capacity *= 2;
    // This replaces the entries and zeroes the count, so the old array is held above and the
    // inserts below count again.
    BuiltinVariableMap_Init(map);
    for (int32_t i = 0; i < oldCapacity; ++i) {
        if (old[i].hash > 0) InsertHashed(map, old[i]);
    }
    MemoryManager::Free(old);
}

int32_t MemberNameMap_Find(const BuiltinVariableMap* map, const char* key) {
    return Walk(map, NameMap_Hash(key), [key](const NameMapEntry& e) { return strcmp(e.key, key) == 0; });
}

int32_t BuiltinVariableMap_Find(const BuiltinVariableMap* map, const char* key) {
    return Walk(map, NameMap_Hash(key), [](const NameMapEntry&) { return true; });
}

const char* MemberNameMap_EntryAt(const BuiltinVariableMap* map, int32_t n) {
    if (n < 0 || n >= map->count) return nullptr;
    for (int32_t i = 0; i < map->capacity; ++i) {
        // n counts down at used entries alone, as && skips the decrement at empty ones.
        if (map->entries[i].hash != 0 && n-- == 0) return map->entries[i].key;
    }
    return nullptr;
}
