/*
 * Keeps pointers to member values in a hash array where an entry far from its home slot displaces
 * a nearer one. Create and CreateCopy put a map and its entries in one block, while Grow uses Init
 * to get a separate, larger array and inserts the old entries again, so Delete must tell the two
 * layouts apart. Insert keeps the distance order that lets MemberMap_FindIndex stop early on an
 * absent key. Iterate and TakeNext both scan through Next. The values themselves are not freed
 * here.
 */
#include "core/member_map.h"

#include <cstring>

#include "core/member_layout.h"
#include "core/memory_manager.h"

namespace {

// Rounds down: capacity 8 gives 4, so at most five of the eight slots fill before growth.
int32_t ThresholdFor(int32_t capacity) { return static_cast<int32_t>(static_cast<float>(capacity) * 0.6f); }

MemberMapEntry* AllocEntries(int32_t capacity, bool clear) {
    return static_cast<MemberMapEntry*>(MemAlloc(sizeof(MemberMapEntry) * static_cast<uint32_t>(capacity), clear));
}

// A map is made in one block with the entries of its first capacity right after it: reading a member then
// fetches the map and its entries together, not from two places. A map that grew has its entries elsewhere.
MemberMapEntry* InlineEntries(MemberMap* map) { return reinterpret_cast<MemberMapEntry*>(map + 1); }

MemberMap* AllocWithEntries(int32_t capacity, bool clear) {
    const size_t bytes = sizeof(MemberMap) + sizeof(MemberMapEntry) * static_cast<size_t>(capacity);
    auto* map = static_cast<MemberMap*>(MemAlloc(static_cast<uint32_t>(bytes), clear));
    map->capacity = capacity;
    map->entries = InlineEntries(map);
    return map;
}

void FreeEntries(MemberMap* map) {
    // Inline entries are part of the map's own block and are released with it.
    if (map->entries != InlineEntries(map)) MemoryManager::Free(map->entries);
}

void SetCapacityFields(MemberMap* map) {
    map->count = 0;
    map->mask = map->capacity - 1;
    map->threshold = ThresholdFor(map->capacity);
}

}  // namespace

MemberMap* MemberMap_Create(int32_t capacity) {
    MemberMap* map = AllocWithEntries(capacity, true);
    SetCapacityFields(map);
    return map;
}

MemberMap* MemberMap_CreateCopy(const MemberMap* model) {
    MemberMap* map = AllocWithEntries(model->capacity, false);
    // The struct assignment overwrites entries with the model's pointer; without restoring this
    // one, both maps would share an array.
    MemberMapEntry* entries = map->entries;
    *map = *model;
    map->entries = entries;
    std::memcpy(map->entries, model->entries, sizeof(MemberMapEntry) * static_cast<size_t>(model->capacity));
    return map;
}

void MemberMap_Delete(MemberMap* map) {
    FreeEntries(map);
    MemoryManager::Free(map);
}

void MemberMap_Init(MemberMap* map) {
    // The former array is not freed here, because Grow still has to read it.
    map->entries = AllocEntries(map->capacity, true);
    SetCapacityFields(map);
}

void MemberMap_Insert(MemberMap* map, int32_t key, TaggedValue* value) {
    // Tested before the key is searched for, so replacing an existing key's value can also grow
    // the map.
    if (map->count > map->threshold) MemberMap_Grow(map);
    ++map->count;
    MemberMapEntry carried{value, key, MemberMap_Hash(key)};
    int32_t i = carried.hash & map->mask;
    int32_t d = 0;
    for (;;) {
        MemberMapEntry& resident = map->entries[i];
        if (resident.hash == 0) {
            resident = carried;
            return;
        }
        const int32_t e = MemberMap_ProbeDistance(map, i, resident.hash);
        // With capacity 8, an entry of home slot 6 reaches slot 0 at d = 2; a resident there with
        // e = 1 gives way and moves on, continuing from its own distance.
        if (e < d) {
            const MemberMapEntry displaced = resident;
            resident = carried;
            carried = displaced;
            d = e;
        } else if (e == d && resident.hash == carried.hash && resident.key == carried.key) {
            resident.value = carried.value;
            --map->count;
            return;
        }
        i = (i + 1) & map->mask;
        ++d;
    }
}

void MemberMap_Grow(MemberMap* map) {
    MemberMapEntry* old = map->entries;
    const int32_t oldCapacity = map->capacity;
    map->capacity = oldCapacity * 2;
    MemberMap_Init(map);
    for (int32_t i = 0; i < oldCapacity; ++i) {
        // The wider mask changes home slots, so entries cannot just be copied across.
        if (old[i].hash != 0) MemberMap_Insert(map, old[i].key, old[i].value);
    }
    if (old != InlineEntries(map)) MemoryManager::Free(old);
}

MemberMapEntry* MemberMap_Next(MemberMap* map, int32_t* position) {
    while (*position < map->capacity) {
        MemberMapEntry* e = &map->entries[(*position)++];
        if (e->hash != 0) return e;
    }
    return nullptr;
}

MemberMapEntry* MemberMap_Iterate(MemberMap* map, int32_t* position, int32_t* visited) {
    if (*visited >= map->count) return nullptr;
    MemberMapEntry* e = MemberMap_Next(map, position);
    if (e != nullptr) ++*visited;
    return e;
}

MemberMapEntry* MemberMap_TakeNext(MemberMap* map, int32_t* position) {
    MemberMapEntry* e = MemberMap_Next(map, position);
    if (e != nullptr) {
        e->hash = 0;
        --map->count;
    }
    return e;
}
