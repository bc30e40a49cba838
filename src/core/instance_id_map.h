// The instance-id map: instance id to instance, an open-addressed table probed linearly from the id's home slot, so
// that a lookup reads a short run of neighbouring slots rather than a chain of separately allocated entries. The
// home keeps each sixteen neighbouring ids side by side, so that ids made in turn are filed in a few cache lines,
// and spreads those groups evenly over the table: a crowd of neighbouring ids forms no run much longer than a group
// that later ids would have to walk. Each id is filed at most once. The table starts at 1 024 slots, doubles when
// more than half of them are taken and halves again when fewer than an eighth are, never below the start, so that
// filing, finding and removing an id stay short beside 100 000 instances; rooms of up to 512 instances keep the
// start size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CInstance;

constexpr int32_t INSTANCE_ID_MAP_START_SLOTS = 1024;

// A slot holds an instance and the id it is filed under; an empty slot holds no instance.
struct InstanceIdMapSlot {
    CInstance* value = nullptr;
    int32_t key = 0;
};

// A map made empty holds the start's slots: a second map can stand in for the runtime's.
struct InstanceIdMap {
    std::vector<InstanceIdMapSlot> slots = std::vector<InstanceIdMapSlot>(INSTANCE_ID_MAP_START_SLOTS);
    int32_t count = 0;
};

// The slot where a search for the id starts in a table of that many slots (a power of two).
size_t InstanceIdMap_Home(int32_t id, size_t slots);

// The runtime's map, empty from the start.
InstanceIdMap* Instance_IdMap();

// Files the instance under the id; false, filing nothing, when the id is already filed.
bool InstanceIdMap_Insert(InstanceIdMap* map, int32_t id, CInstance* instance);
// Removes the entry of this very instance (whatever its id, negative ones too); false when it is not filed.
bool InstanceIdMap_Remove(InstanceIdMap* map, const CInstance* instance);
// Removes every entry and goes back to the start size; with deleteInstances each entry's instance is deleted as
// well (after the map is empty, so that nothing a deletion does finds the map half cleared).
void IdMap_Clear(InstanceIdMap* map, bool deleteInstances);

// The instance with that id, or null (also for a negative id).
CInstance* Instance_FindById(int32_t id);
// Shut-down: deletes every instance still in the map, each once, empties the map and deletes the member map kept
// for the next instance made.
void Instance_FreeAll();
