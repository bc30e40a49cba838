// Entry points of the data structures for the compiled game code (its hottest operations, without the built-in
// dispatcher) and for other subsystems (event maps, collision result lists, the collector, the CSV loader).
// Handles are int32 here.
#pragma once

#include <cstdint>

#include "core/tagged_value.h"
#include "ds/ds_list.h"

class CDS_Grid;
class CDS_Map;
class CDS_Priority;
class CDS_Queue;
class CDS_Stack;

// Direct entries of the compiled game code. The grid accessors check handle and bounds; the messages are written
// only while DsCheckedMode is on.
int32_t DsGrid_Create(int32_t width, int32_t height);
TaggedValue& DsGrid_GetFast(TaggedValue& result, int32_t grid, int32_t x, int32_t y);
void DsGrid_SetFast(int32_t grid, int32_t x, int32_t y, const TaggedValue& value);
bool DsMap_AddFast(int32_t map, const TaggedValue& key, const TaggedValue& value);
// ds_map_set of count real keys to real values, pair by pair in order, under one lock (a bad handle reports as
// ds_map_set does). The pairs from setCount on have keys the caller knows to be absent from the map and distinct
// from each other: they are appended without a search for the key (a key given twice would be kept twice).
void DsMap_SetRealsFast(int32_t map, int32_t count, const double* keys, const double* values, int32_t setCount);
// ds_list_add of one value and ds_list_find_value: the handle error for a bad handle; past the end result is
// undefined. Inline: game code calls them in its tightest loops.
inline void DsList_AddFast(int32_t list, const TaggedValue& value) {
    if (CDS_List* target = DsList_FromIndex(list)) target->Add(&value);
}
// The result is written as DsValue_CopyOutAtOnce writes it: game code reads it back at once and calls again with
// the same result.
inline TaggedValue& DsList_GetFast(TaggedValue& result, int32_t list, int32_t pos) {
    Value_Release(&result);
    const CDS_List* target = DsList_FromIndex(list);
    if (target == nullptr || static_cast<uint32_t>(pos) >= static_cast<uint32_t>(target->Size())) {
        Value_InitUndefined(&result);
        return result;
    }
    DsValue_CopyOutAtOnce(&result, target->GetItem(pos));
    return result;
}
int32_t DsStack_Create();
// args[0] is the stack handle, args[1 .. count-1] the values pushed in order.
void DsStack_Push(int32_t count, TaggedValue** args);
// The popped value, left in the stack's storage until a later push (copy it at once); a shared real 0 for an empty
// stack; null with the handle error for a bad handle.
TaggedValue* DsStack_Pop(int32_t stack);

// Lists and maps built for other subsystems.
int32_t DsList_CreateC();
void DsList_AddC(int32_t list, int64_t value);
// Appends the map handle and marks it as a nested map the list owns.
void DsList_AddMapC(int32_t list, int32_t map);
void DsList_ClearC(int32_t list);
double DsMap_CreateC();
void DsMap_AddRealC(int32_t map, const char* key, double value);
void DsMap_AddIntC(int32_t map, const char* key, int32_t value);
void DsMap_AddInt64C(int32_t map, const char* key, int64_t value);
void DsMap_AddStringC(int32_t map, const char* key, const char* value);
void DsMap_AddListC(int32_t map, const char* key, int32_t list);
void DsMap_ClearC(int32_t map);
void DsMap_DestroyC(int32_t map);

// After count come count triples {const char* key, double value, const char* text or null}: a new map of text
// keys whose values are the text when given, else the real (the first of repeated keys wins). Safe from any thread.
int32_t DsMap_CreateFromKeyValues(int32_t count, ...);
// Safe from any thread: under DsMutex; false for a missing map or a key already present.
bool DsMap_AddStringLocked(int32_t map, const char* key, const char* text);
bool DsMap_AddRealLocked(int32_t map, const char* key, double value);
// False when key is null or the map does not exist; true otherwise (also when the key was present).
bool DsMap_AddRealVa(int32_t map, const char* key, double value);
CDS_Map* DsMap_FromIndex(int32_t map);

void DsQueue_DequeueInto(int32_t queue, TaggedValue* out);
int32_t DsQueue_Size(int32_t queue);

// The slot searches of the list and map tables (the map one under DsMutex); the slot stays empty until the caller
// stores its structure.
int32_t DsLists_AllocSlot();
int32_t DsMaps_AllocSlot();

// Each kind's table of structures, its length written to length.
CDS_Grid** DsGrids_GetTable(int32_t* length);
CDS_Priority** DsPriorities_GetTable(int32_t* length);
CDS_Queue** DsQueues_GetTable(int32_t* length);
CDS_Stack** DsStacks_GetTable(int32_t* length);

int32_t DsMaps_CountLive();
int32_t DsLists_CountLive();
int32_t DsStacks_CountLive();
int32_t DsQueues_CountLive();
int32_t DsGrids_CountLive();
int32_t DsPriorities_CountLive();

// Ends every structure at game end, as the destroy built-ins end them; the tables keep their lengths.
void DataStructures_FreeAll();
