// The depth-ordered instance lists of a room (its active and its deactivated instances), linked through the
// instances' own next and previous fields. From first to last sort depths rise; instances of equal depth keep
// their insertion order.
#pragma once

#include <cstdint>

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
