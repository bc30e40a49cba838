// Walks over a room's instance list for the passes of a step that visit every instance.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/instance.h"
#include "core/instance_list.h"

// How many places ahead of the visited instance the walk fetches a record: enough to cover a read from memory
// with the work of the visits between.
constexpr size_t kInstanceWalkLookahead = 8;

// The front of the record, where the step's passes find what they read (flags to gravityDirection): fields less
// than a line apart, so that every line of it is fetched.
inline void Instance_FetchFront(const CInstance* instance) {
    __builtin_prefetch(&instance->flags);
    __builtin_prefetch(&instance->spriteIndex);
    __builtin_prefetch(&instance->x);
    __builtin_prefetch(&instance->gravityDirection);
}

// Calls visit(instance) for every instance of list from first to last, exactly as following the instances' next
// links would when each successor is read before its instance's visit (so a visit may destroy or move its own
// instance). While no list changes, the walk steps through the list's saved order and fetches records ahead;
// once a visit changes a list, it goes on along the links from the successor it had read.
template <typename Visit>
void InstanceList_Walk(const InstanceList* list, Visit visit) {
    const InstanceListOrder& order = InstanceList_Order(list);
    const uint64_t changes = order.changes, builds = order.builds;
    const size_t count = order.items.size();
    for (size_t i = 0; i < count && i < kInstanceWalkLookahead; ++i) Instance_FetchFront(order.items[i]);
    for (size_t i = 0; i < count; ++i) {
        if (i + kInstanceWalkLookahead < count) Instance_FetchFront(order.items[i + kInstanceWalkLookahead]);
        CInstance* next = i + 1 < count ? order.items[i + 1] : nullptr;
        visit(order.items[i]);
        if (InstanceList_Changes == changes && order.builds == builds) continue;
        for (CInstance* instance = next; instance != nullptr;) {
            CInstance* following = instance->next;
            visit(instance);
            instance = following;
        }
        return;
    }
}
