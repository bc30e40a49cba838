// The instance-id map: instance id to instance, a bucket hash of 512 buckets at start (bucket = id AND mask). New
// entries go at their bucket's end; each id is filed at most once. A crowded map doubles its buckets (more than 8
// entries a bucket) and halves them again when it thins out (fewer than 2), never below 512, so that filing,
// finding and removing an id stay short beside 100 000 instances; rooms of up to 4 096 instances keep the 512.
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
// Removes every entry, last bucket first, and goes back to 512 buckets; with deleteInstances each entry's instance
// is deleted as well.
void IdMap_Clear(InstanceIdMap* map, bool deleteInstances);

// The instance with that id, or null (also for a negative id).
CInstance* Instance_FindById(int32_t id);
// Shut-down: deletes every instance still in the map, each once, empties the map and deletes the member map kept
// for the next instance made.
void Instance_FreeAll();
