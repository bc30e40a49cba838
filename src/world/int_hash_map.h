// IntHashMap: a Robin Hood open-addressing map from an int32 id to a record pointer, the lookup behind a room's
// layers, elements and instance elements. A slot's stored hash is Hash_Int(key) AND 0x7FFFFFFF; hash 0 marks an
// empty slot. Only hashes are compared, which is exact for the non-negative 31-bit keys that ids are.
#pragma once

#include <cstdint>

struct IntHashMapSlot {
    void* value;
    int32_t key;
    int32_t hash;
};

struct IntHashMap {
    int32_t capacity = 0;  // a power of two
    int32_t count = 0;
    int32_t mask = 0;
    int32_t threshold = 0;  // capacity x 0.6: the map grows when count goes above it
    IntHashMapSlot* slots = nullptr;
};

constexpr int32_t kRoomMapCapacity = 128;

// capacity empty slots (the map's current capacity when 0 is given and it has one, else 128).
void IntHashMap_Init(IntHashMap* map, int32_t capacity);
void IntHashMap_Free(IntHashMap* map);
// An existing key has its value replaced.
void IntHashMap_Insert(IntHashMap* map, int32_t key, void* value);
int32_t IntHashMap_FindIndex(const IntHashMap* map, int32_t key);
void* IntHashMap_Find(const IntHashMap* map, int32_t key);
void IntHashMap_Remove(IntHashMap* map, int32_t key);
void IntHashMap_RemoveAt(IntHashMap* map, int32_t slot);
