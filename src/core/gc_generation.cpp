/*
 * Keeps the per-generation records: growing work lists, remembered sets, and the counters the step
 * policy reads. Records are initialised at game load, filled while collecting and writing, reset
 * in place between uses, and freed at shut-down in a state from which they can be initialised
 * again.
 */
#include "core/gc_generation.h"

#include "core/gc_barrier.h"
#include "core/memory_manager.h"
#include "core/object_base.h"

void GC_InitGenerations() {
    for (int32_t g = 0; g < GC_GENERATION_COUNT; ++g) {
        GCGeneration& record = GC_Generations[g];
        // Set before the reset, which uses the index to pick the slot range it clears.
        record.index = g;
        if (record.rememberedSet == nullptr) record.rememberedSet = RememberedSet_Create(REMEMBERED_SET_START_CAPACITY);
        GCGeneration_Reset(&record);
    }
}

void GCGeneration_Reset(GCGeneration* record) {
    // Read before the set is deleted, so a set that has grown keeps its size.
    const int32_t capacity =
        record->rememberedSet != nullptr ? record->rememberedSet->capacity : REMEMBERED_SET_START_CAPACITY;
    RememberedSet_Delete(record->rememberedSet);
    record->rememberedSet = RememberedSet_Create(capacity);
    record->workCount = 0;
    GC_GenerationBounds[record->index] = RegistrySlotBounds{};
    record->lastFrame = -1;
    record->baselineLive = 0;
    record->lastLive = 0;
    record->lastFreed = 0;
    record->freedRatio = 4096.0f;
    record->baselineAge = 0;
    record->maximumAge = 0;
    record->escalationTarget = 0;
}

void GC_WorkList_Push(GCGeneration* record, ZARaziduRira* object, bool force) {
    if (!force && object->generation != record->index) return;
    if (record->workCount == record->workCapacity) {
        // Capacity doubles from 1, so five pushes grow the list through 1, 2, 4 and 8.
        const int32_t capacity = record->workCapacity == 0 ? 1 : record->workCapacity * 2;
        record->workList = static_cast<ZARaziduRira**>(
            MemRealloc(record->workList, sizeof(ZARaziduRira*) * static_cast<uint32_t>(capacity)));
        record->workCapacity = capacity;
    }
    record->workList[record->workCount++] = object;
}

void RememberedSet_Add(GCGeneration* record, ZARaziduRira* object) {
    if (record->rememberedSet == nullptr) record->rememberedSet = RememberedSet_Create(REMEMBERED_SET_START_CAPACITY);
    RememberedSet_Insert(record->rememberedSet, object);
}

void GC_ForgetObject(ZARaziduRira* object) {
    // An object of generation 2 is taken out of sets 0, 1 and 2. The sets hold plain pointers, so
    // an entry left behind would dangle once the object is freed.
    for (int32_t g = 0; g <= object->generation && g < GC_GENERATION_COUNT; ++g) {
        if (GC_Generations[g].rememberedSet != nullptr) RememberedSet_Remove(GC_Generations[g].rememberedSet, object);
    }
}

void GC_FreeGenerations() {
    for (GCGeneration& record : GC_Generations) {
        RememberedSet_Delete(record.rememberedSet);
        // Null pointers and zero capacity let later adds and pushes allocate afresh.
        record.rememberedSet = nullptr;
        MemoryManager::Free(record.workList);
        record.workList = nullptr;
        record.workCount = 0;
        record.workCapacity = 0;
    }
}
