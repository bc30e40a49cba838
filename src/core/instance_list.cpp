#include "core/instance_list.h"

#include "core/instance.h"

void InstanceList_InsertByDepth(InstanceList* list, CInstance* instance) {
    ++list->count;
    instance->sortDepth = instance->depth;
    if (list->first == nullptr) {
        instance->next = nullptr;
        instance->previous = nullptr;
        list->first = instance;
        list->last = instance;
        return;
    }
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
    (instance->previous != nullptr ? instance->previous->next : list->first) = instance->next;
    (instance->next != nullptr ? instance->next->previous : list->last) = instance->previous;
    instance->next = nullptr;
    instance->previous = nullptr;
    --list->count;
    return true;
}
