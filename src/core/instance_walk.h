// Walks over a room's instance list for the passes of a step that visit every instance, and over an object's
// instance list for the event stages.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/instance.h"
#include "core/instance_list.h"
#include "core/object_instance_list.h"

// How many places ahead of the visited instance the walk fetches a record: enough to cover a read from memory
// with the work of the visits between.
constexpr size_t kInstanceWalkLookahead = 8;

// The lines of the record that the first walk of a step reads (flags, previous position, path, animation) and that
// the motion stage reads with gravity's line (instance.h), and the links a move writes when it puts the instance on
// the collision index's waiting lists.
inline void Instance_FetchFront(const CInstance* instance) {
    __builtin_prefetch(&instance->flags);
    __builtin_prefetch(&instance->x);
}
inline void Instance_FetchMotion(const CInstance* instance) {
    Instance_FetchFront(instance);
    __builtin_prefetch(&instance->gravity);
    const auto* lists = reinterpret_cast<const char*>(&instance->links[INSTANCE_LINK_COLLISION]);
    static_assert(INSTANCE_LINK_DIRTY == INSTANCE_LINK_COLLISION + 1);
    __builtin_prefetch(lists, 1);
    __builtin_prefetch(lists + 2 * sizeof(InstanceLinkNode) - 1, 1);
}

// Calls visit(instance) for every instance of list from first to last, exactly as following the instances' next
// links would when each successor is read before its instance's visit (so a visit may destroy or move its own
// instance). While no list changes, the walk steps through the list's saved order and fetches records ahead;
// once a visit changes a list, it goes on along the links from the successor it had read. fetch(instance) asks for
// the lines of a record that the visits read.
template <typename Visit>
void InstanceList_Walk(const InstanceList* list, Visit visit, void (*fetch)(const CInstance*) = Instance_FetchFront) {
    const InstanceListOrder& order = InstanceList_Order(list);
    const uint64_t changes = order.changes, builds = order.builds;
    const size_t count = order.items.size();
    for (size_t i = 0; i < count && i < kInstanceWalkLookahead; ++i) fetch(order.items[i]);
    for (size_t i = 0; i < count; ++i) {
        if (i + kInstanceWalkLookahead < count) fetch(order.items[i + kInstanceWalkLookahead]);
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

// What running an event on the instance reads first after its flags: its variable storage, the direct slots or the
// first two lines of the member map, where a small map keeps its entries (member_map.cpp).
inline void Instance_FetchVariables(const CInstance* instance) {
    if (instance->slots != nullptr) __builtin_prefetch(instance->slots);
    if (instance->members != nullptr) {
        __builtin_prefetch(instance->members);
        __builtin_prefetch(reinterpret_cast<const char*>(instance->members) + 64);
    }
}

// Calls visit(instance) for the instance of every node of list from first to last, exactly as following the nodes'
// next links would when each successor is read before its instance's visit (so a visit may destroy its own
// instance, or create instances). A list walked before and unchanged since is walked through its saved order,
// fetching ahead each node (for an object's own list, the line of its instance's record that holds the flags and
// the variable storage) and then the variables of its instance; once a visit changes the list, the walk goes on
// along the links from the successor it had read.
template <typename Visit>
void ObjectInstanceList_Walk(const ObjectInstanceList* list, Visit visit) {
    const uint64_t stamp = list->stamp;
    const ObjectInstanceListOrder* order = ObjectInstanceList_FindOrder(list);
    if (order == nullptr) {
        ObjectInstanceListRecording recording(list);
        for (ObjectInstanceNode* node = list->first; node != nullptr;) {
            ObjectInstanceNode* next = node->next;
            recording.Add(node);
            visit(node->instance);
            node = next;
        }
        return;
    }
    const uint64_t builds = order->builds;
    ObjectInstanceNode* const* nodes = order->nodes.data();
    const size_t count = order->nodes.size();
    constexpr size_t kNodeAhead = 2 * kInstanceWalkLookahead, kVariablesAhead = kInstanceWalkLookahead;
    for (size_t i = 0; i < count && i < kNodeAhead; ++i) __builtin_prefetch(nodes[i]);
    for (size_t i = 0; i < count; ++i) {
        if (i + kNodeAhead < count) __builtin_prefetch(nodes[i + kNodeAhead]);
        if (i + kVariablesAhead < count) Instance_FetchVariables(nodes[i + kVariablesAhead]->instance);
        ObjectInstanceNode* next = i + 1 < count ? nodes[i + 1] : nullptr;
        visit(nodes[i]->instance);
        if (list->stamp == stamp && order->builds == builds) continue;
        for (ObjectInstanceNode* node = next; node != nullptr;) {
            ObjectInstanceNode* following = node->next;
            visit(node->instance);
            node = following;
        }
        return;
    }
}
