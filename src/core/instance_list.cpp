/*
 * Links instances into depth-sorted lists through their own fields and serves walks from one
 * cached array. Inserting and removing advance a counter shared by all lists, so a change to any
 * list makes the cached order stale. It is rebuilt only when next asked for.
 */
#include "core/instance_list.h"

#include "core/instance.h"

void InstanceList_InsertByDepth(InstanceList* list, CInstance* instance) {
    ++InstanceList_Changes;
    ++list->count;
    instance->sortDepth = instance->depth;
    if (list->first == nullptr) {
        instance->next = nullptr;
        instance->previous = nullptr;
        list->first = instance;
        list->last = instance;
        return;
    }
    // Searching from the back puts equals in insertion order: into sort depths 0, 5, 5, 9 a new 5
    // passes the 9 and lands after the second 5.
    CInstance* at = list->last;
    while (at != nullptr && instance->depth < at->sortDepth) at = at->previous;
    if (at == nullptr) {
        instance->previous = nullptr;
        instance->next = list->first;
        list->first->previous = instance;
        list->first = instance;
        return;
    }
    instance->previous = at;
    instance->next = at->next;
    (at->next != nullptr ? at->next->previous : list->last) = instance;
    at->next = instance;
}

bool InstanceList_Remove(InstanceList* list, CInstance* instance) {
    // The instance must be in this list: with both links null it counts as the sole element, and
    // first and last become null.
    ++InstanceList_Changes;
    (instance->previous != nullptr ? instance->previous->next : list->first) = instance->next;
    (instance->next != nullptr ? instance->next->previous : list->last) = instance->previous;
    instance->next = nullptr;
    instance->previous = nullptr;
    --list->count;
    return true;
}

const InstanceListOrder& InstanceList_Order(const InstanceList* list) {
    InstanceListOrder& order = InstanceList_SavedOrder;
    // A list emptied or refilled by assignment (a room set up anew) does not pass through the count: its first
    // instance or its length tells.
    const bool holds = order.list == list && order.changes == InstanceList_Changes &&
                       order.items.size() == static_cast<size_t>(list->count) &&
                       (order.items.empty() ? list->first == nullptr : order.items.front() == list->first);
    if (holds) return order;
    order.list = list;
    order.changes = InstanceList_Changes;
    ++order.builds;
    // Refills the one shared array, so an outer walk still holding the returned reference sees its
    // items replaced.
    order.items.clear();
    for (CInstance* instance = list->first; instance != nullptr; instance = instance->next) {
        order.items.push_back(instance);
    }
    return order;
}
