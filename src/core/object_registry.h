// The object registry: one table of every registered object, through which the collector sees them all. An
// object's registry slot is its index here (-1 when it is not registered).
#pragma once

#include <cstdint>

class ZARaziduRira;

constexpr int32_t OBJECT_REGISTRY_START_CAPACITY = 128;

struct ObjectRegistry {
    ZARaziduRira** slots;
    int32_t capacity;
    int32_t count;
    int32_t searchHint;
};

// A {lowest, highest} pair of registry slots; empty when lowest is above highest.
struct RegistrySlotBounds {
    int32_t lowest = 0x7FFFFFFF;
    int32_t highest = -1;
};

// The table: 128 empty slots before the first registration.
const ObjectRegistry& ObjectRegistry_Get();
// Files object in the first free slot from the search hint on (growing the table by half when it is full),
// stores the slot in the object and answers it.
int32_t ObjectRegistry_Add(ZARaziduRira* object);
// Empties the object's slot, lowers the search hint to it and sets the object's registry slot to -1; nothing for
// an object that is not registered.
void ObjectRegistry_Remove(ZARaziduRira* object);
// Moves every object down into the lowest empty slot below it, keeping their order (each object's registry slot
// follows); the search hint moves to the first empty slot.
void ObjectRegistry_Compact();
void ObjectRegistry_UpdateBounds(RegistrySlotBounds* bounds, int32_t slot);
