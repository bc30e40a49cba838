// The member map: slot number to member value, open addressing with robin-hood probing. The map holds only
// pointers to the pooled member values, so growing it never moves a value.
#pragma once

#include <cstdint>

#include "core/tagged_value.h"

struct MemberMapEntry {
    TaggedValue* value;
    int32_t key;
    int32_t hash;  // 0: empty
};

struct MemberMap {
    int32_t capacity;  // a power of two
    int32_t count;
    int32_t mask;
    int32_t threshold;  // grows when count exceeds it
    MemberMapEntry* entries;
};

constexpr int32_t MEMBER_MAP_START_CAPACITY = 8;

// 1 + key × 0x9E3779B1 in 32-bit wrap-around arithmetic.
inline uint32_t Hash_Int(int32_t key) { return 1u + static_cast<uint32_t>(key) * 0x9E3779B1u; }
// The hash a member map stores: odd multiplier, so one-to-one on the non-negative keys.
inline int32_t MemberMap_Hash(int32_t key) { return static_cast<int32_t>(Hash_Int(key) & 0x7FFFFFFFu); }

// A new map of the given capacity (memory-manager memory); MemberMap_Delete frees it and its entries.
MemberMap* MemberMap_Create(int32_t capacity);
void MemberMap_Delete(MemberMap* map);
// Fresh empty entries for the current capacity; count 0; the threshold for the capacity.
void MemberMap_Init(MemberMap* map);

inline int32_t MemberMap_ProbeDistance(const MemberMap* map, int32_t position, int32_t hash) {
    return (map->capacity + position - (hash & map->mask)) & map->mask;
}

// Entry index of key, or -1. Only hashes are compared.
inline int32_t MemberMap_FindIndex(const MemberMap* map, int32_t key) {
    const int32_t h = MemberMap_Hash(key);
    int32_t i = h & map->mask;
    for (int32_t step = 0;; ++step) {
        const MemberMapEntry& e = map->entries[i];
        if (e.hash == 0) return -1;
        if (e.hash == h) return i;
        if (step > MemberMap_ProbeDistance(map, i, e.hash)) return -1;
        i = (i + 1) & map->mask;
    }
}

// Adds key → value, growing first when the count is above the threshold; an existing key takes the new value.
void MemberMap_Insert(MemberMap* map, int32_t key, TaggedValue* value);
void MemberMap_Grow(MemberMap* map);

// Walks used entries in array order from *position (start at 0); null after the last.
MemberMapEntry* MemberMap_Next(MemberMap* map, int32_t* position);
// As MemberMap_Next, stopping once *visited reaches the count.
MemberMapEntry* MemberMap_Iterate(MemberMap* map, int32_t* position, int32_t* visited);
// The next used entry, taken out of the map (its neighbours are not moved: only for emptying a map). The
// answered entry keeps its value and key; null after the last.
MemberMapEntry* MemberMap_TakeNext(MemberMap* map, int32_t* position);
