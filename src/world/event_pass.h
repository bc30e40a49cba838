// One delivery pass of an event: the objects listed for (type, subtype) in list order, each object's own
// instances in turn (the next taken before the event runs), skipping marked and deactivated instances and those
// created after the pass began.
#pragma once

#include <cstdint>
#include <vector>

#include "core/instance.h"
#include "core/instance_walk.h"
#include "world/event_dispatch.h"
#include "world/event_lists.h"
#include "world/object.h"

// Starts a delivery pass: instances stamped after the answer were created during it.
inline int64_t BeginPass() { return Instance_CreationCounter++; }

inline bool Eligible(const CInstance* instance, int64_t pass) {
    return Instance_IsActive(instance) && instance->creationStamp <= pass;
}

// Calls run(stage, instance) for every eligible own instance of every object listed for (type, subtype), with
// the stage of that object's event. The objects are those listed when the pass began: an event that changes a parent
// or clears an event rebuilds the lists, and an object that gains the event meanwhile has it from the next pass on.
template <typename Run>
void WalkListed(int32_t type, int32_t subtype, int64_t pass, Run run) {
    const EventObjectList& list = EventObjectList_Get(type, subtype);
    if (list.count == 0) return;
    const std::vector<int32_t> listed(list.items, list.items + list.count);
    for (const int32_t index : listed) {
        CObject* object = Object_Find(index);
        if (object == nullptr) continue;
        EventStage stage(object, type, subtype);
        ObjectInstanceList_Walk(&object->instances, [&stage, &run, pass](CInstance* instance) {
            if (Eligible(instance, pass)) run(stage, instance);
        });
    }
}
