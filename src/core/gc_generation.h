// The collector's four generations: each keeps the objects that must count as roots when it is collected (its
// remembered set), the roots gathered for the running collection (its work list) and the statistics the step
// policy reads.
#pragma once

#include <cstdint>

#include "core/remembered_set.h"

class ZARaziduRira;

struct GCGeneration {
    RememberedSet* rememberedSet = nullptr;
    ZARaziduRira** workList = nullptr;
    int32_t workCount = 0;
    int32_t workCapacity = 0;
    int32_t index = 0;
    int32_t lastFrame = -1;       // collector frame of the last collection
    int32_t baselineLive = 0;     // live count at the last re-baselining
    int32_t lastLive = 0;         // objects marked by the last collection
    int32_t lastFreed = 0;        // objects found dead by the last collection
    float freedRatio = 4096.0f;   // last freed / live at the last re-baselining
    int32_t baselineAge = 0;
    int32_t maximumAge = 0;       // oldest remembered object of this generation seen by the last collection
    int32_t escalationTarget = 0;
    int64_t lastDuration = 0;     // microseconds
};

inline GCGeneration GC_Generations[4];

// Game load: the indices 0 to 3 and fresh records with their remembered sets.
void GC_InitGenerations();
// Fresh remembered set of the same capacity, empty work list, empty slot range, counters and ages 0, freed ratio
// 4096; the last duration stays.
void GCGeneration_Reset(GCGeneration* record);
// Appends object to the record's work list when force is set or the object is of the record's generation.
void GC_WorkList_Push(GCGeneration* record, ZARaziduRira* object, bool force);
void RememberedSet_Add(GCGeneration* record, ZARaziduRira* object);
// Takes object out of the remembered sets of generations 0 to its own.
void GC_ForgetObject(ZARaziduRira* object);
// Frees every record's remembered set and work list (shut-down).
void GC_FreeGenerations();
