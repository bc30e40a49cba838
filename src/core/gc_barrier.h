// The collector's hooks into the object runtime: the write barrier, the write-target stack, the collection
// count that stamps objects, and the registry range of each generation. While the collector is off the barrier
// and the stack do nothing.
#pragma once

#include <cstdint>

#include "core/object_registry.h"

class ZARaziduRira;
struct ValueArray;

constexpr int32_t GC_GENERATION_COUNT = 4;

// Incremented at the start of every collection; objects take it as their birth and mark stamps.
inline uint32_t GC_CollectionCount = 0;

// The lowest and highest registry slot of each generation's objects, widened as objects are registered while
// the collector is on.
inline RegistrySlotBounds GC_GenerationBounds[GC_GENERATION_COUNT];

// Releasing a plain object calls its "dispose" member; off only while the collector tears every object down.
inline bool GC_DisposeOnRelease = true;

// Called after a reference to object is stored into container; nothing while the collector is off. A store into
// an older container remembers the object in its generation and the container in every generation between.
void GC_WriteBarrier(ZARaziduRira* container, ZARaziduRira* object);
// An array stored into container: the barrier for every object its cells (and nested arrays) hold, since the
// collector sees those objects as the container's.
void GC_WriteBarrierArray(ZARaziduRira* container, ValueArray* array);
// Calls visit for every object held by the array's cells and nested arrays (each array walked once).
using GCObjectVisitor = void (*)(ZARaziduRira* object, void* context);
void GC_ForEachObjectInArray(ValueArray* array, GCObjectVisitor visit, void* context);
// The object that code is storing into at the moment, or null.
ZARaziduRira* GC_CurrentWriteTarget();
// Bracket code that stores into object; push answers object (and does nothing while the collector is off), pop
// answers the new depth (lowered only when above 0).
ZARaziduRira* GC_PushWriteTarget(ZARaziduRira* object);
int32_t GC_PopWriteTarget();
