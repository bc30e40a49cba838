// The instance-id map: instance id to instance, a bucket hash of 512 buckets (bucket = id AND 511). New entries
// go at their bucket's end; ids are not checked for duplicates.
#pragma once

#include <cstdint>

class CInstance;

struct InstanceIdMapEntry {
    InstanceIdMapEntry* previous;
    InstanceIdMapEntry* next;
    int32_t key;
    CInstance* value;
};

struct InstanceIdMapBucket {
    InstanceIdMapEntry* first;
    InstanceIdMapEntry* last;
};

struct InstanceIdMap {
    InstanceIdMapBucket* buckets;
    int32_t mask;
    int32_t count;
};

constexpr int32_t INSTANCE_ID_MAP_BUCKETS = 512;

// The runtime's map, with 512 empty buckets from the start.
InstanceIdMap* Instance_IdMap();

void InstanceIdMap_Insert(InstanceIdMap* map, int32_t id, CInstance* instance);
// Removes the first entry of the id; false when there is none.
bool InstanceIdMap_Remove(InstanceIdMap* map, int32_t id);
// Removes every entry, last bucket first; with deleteInstances each entry's instance is deleted as well.
void IdMap_Clear(InstanceIdMap* map, bool deleteInstances);

// The instance with that id, or null (also for a negative id).
CInstance* Instance_FindById(int32_t id);
// Shut-down: deletes every instance still in the map, each once, and empties the map.
void Instance_FreeAll();
