#include "core/object_instance_list.h"

#include "core/instance.h"
#include "core/memory_manager.h"

namespace {

// The instance's own node while it is free (its first list, its object's own), else a new one.
ObjectInstanceNode* NewNode(CInstance* instance) {
    if (instance->ownNode.list == nullptr) return &instance->ownNode;
    return static_cast<ObjectInstanceNode*>(MemAlloc(sizeof(ObjectInstanceNode), true));
}

void FreeNode(ObjectInstanceNode* node) {
    if (node == &node->instance->ownNode) {
        node->list = nullptr;
        return;
    }
    MemoryManager::Free(node);
}

void Unlink(ObjectInstanceNode* node) {
    ObjectInstanceList* list = node->list;
    (node->previous != nullptr ? node->previous->next : list->first) = node->next;
    (node->next != nullptr ? node->next->previous : list->last) = node->previous;
    --list->count;
}

// Drops the node from its instance's chain (a few nodes: one per list the instance is in).
void Unchain(ObjectInstanceNode* node) {
    for (ObjectInstanceNode** at = &node->instance->objectNodes; *at != nullptr; at = &(*at)->nextOfInstance) {
        if (*at == node) {
            *at = node->nextOfInstance;
            return;
        }
    }
}

}  // namespace

void ObjectInstanceList_Append(ObjectInstanceList* list, CInstance* instance) {
    ObjectInstanceNode* node = NewNode(instance);
    node->instance = instance;
    node->list = list;
    node->next = nullptr;
    node->previous = list->last;
    (list->last != nullptr ? list->last->next : list->first) = node;
    list->last = node;
    ++list->count;
    node->nextOfInstance = instance->objectNodes;
    instance->objectNodes = node;
}

void ObjectInstanceList_Remove(ObjectInstanceNode* node) {
    Unlink(node);
    Unchain(node);
    FreeNode(node);
}

void ObjectInstanceList_RemoveInstance(CInstance* instance) {
    for (ObjectInstanceNode* node = instance->objectNodes; node != nullptr;) {
        ObjectInstanceNode* next = node->nextOfInstance;
        Unlink(node);
        FreeNode(node);
        node = next;
    }
    instance->objectNodes = nullptr;
}

void ObjectInstanceList_Clear(ObjectInstanceList* list) {
    for (ObjectInstanceNode* node = list->first; node != nullptr;) {
        ObjectInstanceNode* next = node->next;
        Unchain(node);
        FreeNode(node);
        node = next;
    }
    *list = ObjectInstanceList{};
}
