// The collector's hooks into the object runtime: the write barrier, the write-target stack, the collection
// count that stamps objects, and the registry range of each generation. The collector itself is not running
// yet: the barrier and the stack do nothing, which is also what they do while the collector is off.
#pragma once

#include <cstdint>

#include "core/object_registry.h"

class ZARaziduRira;

constexpr int32_t GC_GENERATION_COUNT = 4;

// Incremented at the start of every collection; objects take it as their birth and mark stamps.
inline uint32_t GC_CollectionCount = 0;

// The lowest and highest registry slot of each generation's objects, widened as objects are registered while
// the collector is on.
inline RegistrySlotBounds GC_GenerationBounds[GC_GENERATION_COUNT];

// Releasing a plain object calls its "dispose" member; off only while the collector tears every object down.
inline bool GC_DisposeOnRelease = true;

// Called after a reference to object is stored into container; nothing while the collector is off.
void GC_WriteBarrier(ZARaziduRira* container, ZARaziduRira* object);
// The object that code is storing into at the moment, or null.
ZARaziduRira* GC_CurrentWriteTarget();
// Bracket code that stores into object; push answers object, pop the new depth.
ZARaziduRira* GC_PushWriteTarget(ZARaziduRira* object);
int32_t GC_PopWriteTarget();
