// The instance-id map: instance id to instance, a bucket hash of 512 buckets (bucket = id AND 511). New entries
// go at their bucket's end; each id is filed at most once.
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

// Files the instance under the id; false, filing nothing, when the id is already filed.
bool InstanceIdMap_Insert(InstanceIdMap* map, int32_t id, CInstance* instance);
// Removes the entry of this very instance (whatever its id, negative ones too); false when it is not filed.
bool InstanceIdMap_Remove(InstanceIdMap* map, const CInstance* instance);
// Removes every entry, last bucket first; with deleteInstances each entry's instance is deleted as well.
void IdMap_Clear(InstanceIdMap* map, bool deleteInstances);

// The instance with that id, or null (also for a negative id).
CInstance* Instance_FindById(int32_t id);
// Shut-down: deletes every instance still in the map, each once, and empties the map.
void Instance_FreeAll();
