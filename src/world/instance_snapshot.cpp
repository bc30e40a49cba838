#include "world/instance_snapshot.h"

#include "core/instance.h"
#include "core/instance_list.h"
#include "core/instance_pending_lists.h"
#include "world/instance_lifecycle.h"
#include "world/room.h"

namespace {

// What the snapshot was made from: the room, the count of list changes, and the ends of both lists (a list emptied
// or refilled by assignment does not pass through the count).
struct ListsState {
    const CRoom* room = nullptr;
    uint64_t changes = 0;
    const CInstance* firstActive = nullptr;
    int32_t activeCount = 0;
    const CInstance* firstDeactivated = nullptr;
    int32_t deactivatedCount = 0;
    bool operator==(const ListsState&) const = default;
};

ListsState CurrentState() {
    if (CurrentRoom == nullptr) return {};
    return {CurrentRoom,
            InstanceList_Changes,
            CurrentRoom->activeInstances.first,
            CurrentRoom->activeInstances.count,
            CurrentRoom->deactivatedInstances.first,
            CurrentRoom->deactivatedInstances.count};
}

struct Snapshot {
    std::shared_ptr<std::vector<CInstance*>> items = std::make_shared<std::vector<CInstance*>>();
    ListsState made;
    bool valid = false;
    uint64_t builds = 0;
};

Snapshot g_snapshots[2];  // by the deactivated flag

}  // namespace

InstanceSnapshot InstanceSnapshot_Get(bool deactivated) {
    Snapshot& snapshot = g_snapshots[deactivated ? 1 : 0];
    bool& marker = deactivated ? Instance_DeactivatedListChanged : Instance_ActiveListChanged;
    const ListsState now = CurrentState();
    if (snapshot.valid && !marker && snapshot.made == now) return snapshot.items;
    marker = false;
    snapshot.made = now;
    snapshot.valid = true;
    ++snapshot.builds;
    if (snapshot.items.use_count() > 1) {  // a walk still holds it
        snapshot.items = std::make_shared<std::vector<CInstance*>>();
    } else {
        snapshot.items->clear();
    }
    std::vector<CInstance*>& items = *snapshot.items;
    if (CurrentRoom == nullptr) return snapshot.items;
    // An instance is out of its flag's list only between its activation change and the step applying it: the other
    // list is walked only while changes wait.
    const bool pending = Instance_ActivationChangeList.count != 0;
    for (const InstanceList* list : {&CurrentRoom->activeInstances, &CurrentRoom->deactivatedInstances}) {
        const bool ownList = (list == &CurrentRoom->deactivatedInstances) == deactivated;
        if (!ownList && !pending) continue;
        for (CInstance* i = list->first; i != nullptr; i = i->next) {
            const bool off = (i->flags & INSTANCE_DEACTIVATED) != 0;
            if ((i->flags & INSTANCE_MARKED) == 0 && off == deactivated) items.push_back(i);
        }
    }
    return snapshot.items;
}

uint64_t InstanceSnapshot_Builds(bool deactivated) { return g_snapshots[deactivated ? 1 : 0].builds; }
