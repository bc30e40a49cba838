// The remembered set of a collector generation: a robin-hood hash set of objects, laid out like the member map
// (capacity a power of two, growth past 0.6 of it, entries {value, key, hash}) with the object's address as key.
// Removal shifts the following entries back, so no tombstones build up.
#pragma once

#include <cstdint>

class ZARaziduRira;

struct RememberedSetEntry {
    ZARaziduRira* value;
    ZARaziduRira* key;
    int32_t hash;  // 0: empty
};

struct RememberedSet {
    int32_t capacity;  // a power of two
    int32_t count;
    int32_t mask;
    int32_t threshold;
    RememberedSetEntry* entries;
};

constexpr int32_t REMEMBERED_SET_START_CAPACITY = 16;

// ((address >> 8) + 1) AND 0x7FFFFFFF.
int32_t RememberedSet_Hash(const ZARaziduRira* object);

RememberedSet* RememberedSet_Create(int32_t capacity);
void RememberedSet_Delete(RememberedSet* set);
// Fresh empty entries for the current capacity (the old ones are not freed); count 0.
void RememberedSet_Init(RememberedSet* set);
// Adds the object unless present, growing first when the count is above the threshold.
void RememberedSet_Insert(RememberedSet* set, ZARaziduRira* object);
void RememberedSet_Grow(RememberedSet* set);
// Entry index of the object, or -1.
int32_t RememberedSet_Find(const RememberedSet* set, const ZARaziduRira* object);
void RememberedSet_RemoveAt(RememberedSet* set, int32_t index);
// False when the object is not in the set.
bool RememberedSet_Remove(RememberedSet* set, const ZARaziduRira* object);
// Empties the set, keeping its capacity.
void RememberedSet_Clear(RememberedSet* set);
