/*
 * Stores entries by linear probing, letting an entry far from its home slot displace one nearer to
 * its own. That order lets a lookup stop early, and removal shifts entries back to preserve it, so
 * no deleted markers are needed. Inserting allocates on demand and grows before placing.
 */
#include "world/int_hash_map.h"

#include "core/member_map.h"

namespace {

int32_t SlotHash(int32_t key) { return static_cast<int32_t>(Hash_Int(key) & 0x7FFFFFFFu); }

int32_t Distance(const IntHashMap* map, int32_t slot) {
    // Steps from the entry's home slot, wrapping at the end: with capacity 128, home 126 and slot
    // 1 give 3.
    return (map->capacity + slot - (map->slots[slot].hash & map->mask)) & map->mask;
}

void Allocate(IntHashMap* map, int32_t capacity) {
    map->capacity = capacity;
    map->count = 0;
    map->mask = capacity - 1;
    map->threshold = static_cast<int32_t>(capacity * 0.6);
    map->slots = new IntHashMapSlot[capacity]();
}

void Place(IntHashMap* map, IntHashMapSlot entry) {
    ++map->count;
    int32_t slot = entry.hash & map->mask;
    int32_t distance = 0;
    while (map->slots[slot].hash != 0) {
        const int32_t occupant = Distance(map, slot);
        // The nearer occupant gives up its slot, and the loop goes on to place it instead.
        if (occupant < distance) {
            IntHashMapSlot displaced = map->slots[slot];
            map->slots[slot] = entry;
            entry = displaced;
            distance = occupant;
        } else if (occupant == distance && map->slots[slot].hash == entry.hash && map->slots[slot].key == entry.key) {
            map->slots[slot].value = entry.value;
            // A replaced value is not a new entry, so the count made on entry is undone.
            --map->count;
            return;
        }
        slot = (slot + 1) & map->mask;
        ++distance;
    }
    map->slots[slot] = entry;
}

void Grow(IntHashMap* map) {
    // Kept because Allocate overwrites the pointer and resets the count, which Place then
    // rebuilds.
    IntHashMapSlot* old = map->slots;
    const int32_t oldCapacity = map->capacity;
    Allocate(map, oldCapacity * 2);
    for (int32_t i = 0; i < oldCapacity; ++i) {
        if (old[i].hash > 0) Place(map, old[i]);
    }
    delete[] old;
}

}  // namespace

void IntHashMap_Init(IntHashMap* map, int32_t capacity) {
    // IntHashMap_Free leaves capacity set, so a freed map returns at its former size.
    if (capacity <= 0) capacity = map->capacity > 0 ? map->capacity : kRoomMapCapacity;
    IntHashMap_Free(map);
    Allocate(map, capacity);
}

void IntHashMap_Free(IntHashMap* map) {
    delete[] map->slots;
    map->slots = nullptr;
    map->count = 0;
}

void IntHashMap_Insert(IntHashMap* map, int32_t key, void* value) {
    if (map->slots == nullptr) IntHashMap_Init(map, 0);
    // At capacity 128 the threshold is 76, so an insert that finds 77 entries doubles the map
    // first.
    if (map->count > map->threshold) Grow(map);
    Place(map, {value, key, SlotHash(key)});
}

int32_t IntHashMap_FindIndex(const IntHashMap* map, int32_t key) {
    if (map->slots == nullptr) return -1;
    const int32_t hash = SlotHash(key);
    int32_t slot = hash & map->mask;
    int32_t distance = 0;
    while (map->slots[slot].hash != 0) {
        if (map->slots[slot].hash == hash) return slot;
        // A resident nearer its home than this probe would have been displaced by the key, so the
        // key is absent.
        if (distance > Distance(map, slot)) return -1;
        slot = (slot + 1) & map->mask;
        ++distance;
    }
    return -1;
}

void* IntHashMap_Find(const IntHashMap* map, int32_t key) {
    const int32_t slot = IntHashMap_FindIndex(map, key);
    return slot < 0 ? nullptr : map->slots[slot].value;
}

void IntHashMap_Remove(IntHashMap* map, int32_t key) {
    const int32_t slot = IntHashMap_FindIndex(map, key);
    if (slot >= 0) IntHashMap_RemoveAt(map, slot);
}

void IntHashMap_RemoveAt(IntHashMap* map, int32_t slot) {
    int32_t next = (slot + 1) & map->mask;
    // Entries move back one slot until a gap or an entry already at home, which must not move
    // before it.
    while (map->slots[next].hash != 0 && Distance(map, next) != 0) {
        map->slots[slot] = map->slots[next];
        slot = next;
        next = (next + 1) & map->mask;
    }
    map->slots[slot] = {nullptr, 0, 0};
    --map->count;
}
