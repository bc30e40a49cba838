// The depth-ordered instance lists of a room (its active and its deactivated instances), linked through the
// instances' own next and previous fields. From first to last sort depths rise; instances of equal depth keep
// their insertion order.
#pragma once

#include <cstdint>
#include <vector>

class CInstance;

struct InstanceList {
    CInstance* first = nullptr;
    CInstance* last = nullptr;
    int32_t count = 0;
};

// Links the instance after the last element whose sort depth is at most its depth; its sort depth becomes its
// depth.
void InstanceList_InsertByDepth(InstanceList* list, CInstance* instance);
// Unlinks the instance; its links are cleared. Always true.
bool InstanceList_Remove(InstanceList* list, CInstance* instance);

// Counts every change of any instance list made through the two functions above; a saved order of a list holds
// while the count stands.
inline uint64_t InstanceList_Changes = 0;

// The instances of a list from first to last, saved from the last walk of that list and made again when any list
// has changed since. Walks that come back to an unchanged list step through this array instead of from record to
// record, so they can fetch records ahead of the one they are at.
struct InstanceListOrder {
    const InstanceList* list = nullptr;
    uint64_t changes = 0;
    uint64_t builds = 0;  // how often it was made: a walk inside a walk may make it again
    std::vector<CInstance*> items;
};
inline InstanceListOrder InstanceList_SavedOrder;

// The saved order of list, made again when it no longer holds.
const InstanceListOrder& InstanceList_Order(const InstanceList* list);
