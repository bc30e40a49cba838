// Counting and freeing the structures of every kind.
#include "core/debug_builtins.h"
#include "core/gc_collector.h"
#include "ds/ds_common.h"
#include "ds/ds_entry_points.h"
#include "ds/ds_grid.h"
#include "ds/ds_list.h"
#include "ds/ds_map.h"
#include "ds/ds_priority.h"
#include "ds/ds_queue.h"
#include "ds/ds_stack.h"

namespace {

// Goes through every index, empty slots included, so Ds_End has to accept a handle whose structure
// is already gone.
template <class T>
void DestroyAll(HandleTable<T>& table) {
    for (int32_t i = 0; i < table.length; ++i) Ds_End(table, i);
}

}  // namespace

int32_t DsMaps_CountLive() {
    // The map count is the only one taken under DsMutex; the other kinds read their tables without
    // it.
    NamedMutexLock lock(DsMutex());
    return dsMaps.CountLive();
}

int32_t DsLists_CountLive() { return dsLists.CountLive(); }
int32_t DsStacks_CountLive() { return dsStacks.CountLive(); }
int32_t DsQueues_CountLive() { return dsQueues.CountLive(); }
int32_t DsGrids_CountLive() { return dsGrids.CountLive(); }
int32_t DsPriorities_CountLive() { return dsPriorities.CountLive(); }

namespace {

// The debug resource report counts the live structures of each kind.
[[maybe_unused]] const bool g_countersRegistered = [] {
    // The lambda runs during static initialization, and the bool exists only to give it a place to
    // run. A new kind of structure needs its own line here.
    Debug_SetResourceCounter(CountedResource::DsLists, DsLists_CountLive);
    Debug_SetResourceCounter(CountedResource::DsMaps, DsMaps_CountLive);
    Debug_SetResourceCounter(CountedResource::DsQueues, DsQueues_CountLive);
    Debug_SetResourceCounter(CountedResource::DsGrids, DsGrids_CountLive);
    Debug_SetResourceCounter(CountedResource::DsPriority, DsPriorities_CountLive);
    Debug_SetResourceCounter(CountedResource::DsStacks, DsStacks_CountLive);
    return true;
}();

// Ended handles leave null slots, which are skipped. Each structure decides which of its slots to
// show: a stack only those below its count, a queue all of them.
template <class T>
void VisitAll(const HandleTable<T>& table, GCValueVisitor visit, void* context) {
    for (int32_t i = 0; i < table.length; ++i) {
        if (const T* structure = table.slots[i]) structure->GatherGCRefs(visit, context);
    }
}

// The collector's roots in the structures: every value any of them holds, read under DsMutex.
void VisitStructureValues(GCValueVisitor visit, void* context) {
    // One lock spans all six tables. A kind left out of this list would hide its values from the
    // collector, and objects held only there could be freed while still in use.
    NamedMutexLock lock(DsMutex());
    VisitAll(dsMaps, visit, context);
    VisitAll(dsLists, visit, context);
    VisitAll(dsStacks, visit, context);
    VisitAll(dsQueues, visit, context);
    VisitAll(dsGrids, visit, context);
    VisitAll(dsPriorities, visit, context);
}

// The comma expression makes the registering call first and then yields true for the flag.
[[maybe_unused]] const bool g_collectorRootsRegistered = (GC_AddRootWalker(VisitStructureValues), true);

}  // namespace

// The slots still belong to the table and can be null, so callers must test each one up to length.
CDS_Grid** DsGrids_GetTable(int32_t* length) {
    *length = dsGrids.length;
    return dsGrids.slots;
}

CDS_Priority** DsPriorities_GetTable(int32_t* length) {
    *length = dsPriorities.length;
    return dsPriorities.slots;
}

CDS_Queue** DsQueues_GetTable(int32_t* length) {
    *length = dsQueues.length;
    return dsQueues.slots;
}

CDS_Stack** DsStacks_GetTable(int32_t* length) {
    *length = dsStacks.length;
    return dsStacks.slots;
}

void DataStructures_FreeAll() {
    NamedMutexLock lock(DsMutex());
    // Maps and lists first: ending them ends the structures they own, whose slots are then already empty.
    DestroyAll(dsMaps);
    DestroyAll(dsLists);
    // By now only the structures that no map or list owned are left.
    DestroyAll(dsStacks);
    DestroyAll(dsQueues);
    DestroyAll(dsPriorities);
    DestroyAll(dsGrids);
}
