/*
 * Keeps references from older objects to younger ones visible to collections that do not trace the
 * older generation. A store compares the two generations and fills the remembered sets, which a
 * collection uses as roots. Arrays go through a stamped walk that hands each object found to the
 * same barrier. A separate stack, sharing no state with the barrier, tracks the object being
 * stored into.
 */
#include "core/gc_barrier.h"

#include "core/game_data_flags.h"
#include "core/gc_generation.h"
#include "core/memory_manager.h"
#include "core/object_base.h"
#include "core/value_array.h"

namespace {

ZARaziduRira** g_writeTargets = nullptr;
int32_t g_writeTargetCount = 0;
int32_t g_writeTargetCapacity = 0;

// Stamps arrays already walked by one walk, so an array nested in itself ends it. Walks use stamps with the top
// bit set; the collector's marking stamps arrays with collection counts.
uint32_t g_arrayWalk = 0;

void WalkCells(ValueArray* array, GCObjectVisitor visit, void* context) {
    // Stamping before the descent ends cycles. The visitor must not start another walk, since that
    // changes the stamp this one compares against.
    if (array == nullptr || array->gcStamp == g_arrayWalk) return;
    array->gcStamp = g_arrayWalk;
    for (int32_t i = 0; i < array->rowCount; ++i) {
        const ValueArrayRow& row = array->rows[i];
        for (int32_t j = 0; j < row.length; ++j) {
            const TaggedValue& cell = row.cells[j];
            const uint32_t kind = cell.kind & VALUE_KIND_MASK;
            if ((kind == VALUE_OBJECT || kind == VALUE_ACCESSOR) && cell.obj != nullptr) {
                visit(cell.obj, context);
            } else if (kind == VALUE_ARRAY) {
                WalkCells(cell.arr, visit, context);
            }
        }
    }
}

}  // namespace

void GC_WriteBarrier(ZARaziduRira* container, ZARaziduRira* object) {
    if (!RunnerHeader_GCEnabled || container == nullptr || object == nullptr) return;
    const int32_t from = object->generation;
    const int32_t to = container->generation;
    // An object in generation 0 stored into a container in generation 3 enters set 0, and the
    // container enters sets 1 and 2, because those collections also sweep generation 0.
    if (to <= from) return;
    RememberedSet_Add(&GC_Generations[from], object);
    for (int32_t g = from + 1; g < to; ++g) RememberedSet_Add(&GC_Generations[g], container);
}

void GC_WriteBarrierArray(ZARaziduRira* container, ValueArray* array) {
    // Nothing is younger than generation 0, so the walk can be skipped.
    if (!RunnerHeader_GCEnabled || container == nullptr || container->generation == 0) return;
    GC_ForEachObjectInArray(
        array, [](ZARaziduRira* object, void* c) { GC_WriteBarrier(static_cast<ZARaziduRira*>(c), object); },
        container);
}

void GC_ForEachObjectInArray(ValueArray* array, GCObjectVisitor visit, void* context) {
    // The OR keeps the top bit set when the counter wraps from 0xFFFFFFFF to 0.
    g_arrayWalk = (g_arrayWalk + 1) | 0x80000000u;
    WalkCells(array, visit, context);
}

ZARaziduRira* GC_CurrentWriteTarget() {
    return g_writeTargetCount > 0 ? g_writeTargets[g_writeTargetCount - 1] : nullptr;
}

ZARaziduRira* GC_PushWriteTarget(ZARaziduRira* object) {
    if (!RunnerHeader_GCEnabled) return object;
    // Capacity grows 1, 2, 4 and is never reduced here.
    if (g_writeTargetCount == g_writeTargetCapacity) {
        const int32_t capacity = g_writeTargetCapacity == 0 ? 1 : g_writeTargetCapacity * 2;
        g_writeTargets = static_cast<ZARaziduRira**>(
            MemRealloc(g_writeTargets, sizeof(ZARaziduRira*) * static_cast<uint32_t>(capacity)));
        g_writeTargetCapacity = capacity;
    }
    g_writeTargets[g_writeTargetCount++] = object;
    return object;
}

int32_t GC_PopWriteTarget() {
    if (g_writeTargetCount > 0) --g_writeTargetCount;
    return g_writeTargetCount;
}
