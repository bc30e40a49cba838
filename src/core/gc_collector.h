// The generational collector: mark and sweep over the object registry in four generations. Each step collects
// one generation and everything younger; the step policy escalates to older generations as live counts, freed
// counts, costs and ages grow. Dead plain objects with a "dispose" member have it called once first; with the
// multithreaded mode on, the members of dead objects are freed by "GC Thread" (core/gc_thread.h).
//
// Live instances are never swept: they are destroyed by their rooms and at shut-down. Every live instance is a
// root, so what instances of any room (kept persistent rooms, carried instances, the dummy instances of layer and
// camera scripts) hold stays alive. An instance destroyed while instance results are objects is retired instead of
// deleted (Instance_Delete): no longer a root, it is swept like any object once no value refers to it. Arrays are
// looked through: objects in array cells are reached.
#pragma once

#include <cstdint>

#include "core/gc_generation.h"
#include "core/tagged_value.h"

class ZARaziduRira;

// The generation the next step collects, and the step counter of the collector.
inline int32_t GC_CurrentGeneration = 0;
inline int32_t GC_FrameNumber = 0;

// Areas above the core that hold values outside the object graph (the data structures) register a walker that
// calls visit for every value that may hold an object. The collector calls each walker while it gathers roots and
// while a full collection marks.
using GCValueVisitor = void (*)(const TaggedValue* value, void* context);
using GCRootWalker = void (*)(GCValueVisitor visit, void* context);
void GC_AddRootWalker(GCRootWalker walker);

// Game load, after the global object is made: the generation records; the global object goes to generation 3;
// with the collector on it joins generation 3's remembered set for good and "GC Thread" starts.
void GC_GameLoad(ZARaziduRira* globalObject);

// Once per game step, first thing: collects the current generation and decides which one the next step collects.
void GC_Step();
// Collects generation and every younger one; frame is the collector frame the statistics record.
void GC_Collect(int32_t generation, int32_t frame, bool gatherRoots);
// With a probe object: whether it is unreachable. Without: releases every unreachable registered object (game
// end) and answers false. False while the collector is off.
bool GC_FullCollect(ZARaziduRira* probe);

// The object of a value of kind object or accessor, or every object an array value holds, onto the record's work
// list when it belongs to the generation the record collects or a younger one.
void GC_GatherValue(const TaggedValue* value, GCGeneration* record);

// Shut-down, in this order: every registered object but the live instances is released (without dispose calls),
// the global object cleared and instance results made ids again; then the thread is joined and the records reset.
void GC_InstanceFlush();
void GC_Flush();
