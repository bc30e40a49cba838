/*
 * Keeps arrays of instance pointers free of duplicates and tells which pending instances a walk
 * over an object has to take. Adding and removing search from the front, so their cost grows with
 * the list. The arrays hold plain pointers and own no instance, so one must leave them before it
 * is deleted.
 */
#include "core/instance_pending_lists.h"

#include "core/instance.h"
#include "core/instance_hooks.h"
#include "core/memory_manager.h"
#include "core/object_instance_list.h"

namespace {

constexpr int32_t kStartCapacity = 32;

int32_t IndexOf(const PendingInstanceList* list, const CInstance* instance) {
    for (int32_t i = 0; i < list->count; ++i) {
        if (list->items[i] == instance) return i;
    }
    return -1;
}

}  // namespace

void PendingInstanceList_Add(PendingInstanceList* list, CInstance* instance) {
    if (IndexOf(list, instance) >= 0) return;
    if (list->count == list->capacity) {
        // The new capacity is set first because the size below is computed from it: 0 becomes 32,
        // then 64, then 128.
        list->capacity = list->capacity == 0 ? kStartCapacity : list->capacity * 2;
        list->items = static_cast<CInstance**>(
            MemRealloc(list->items, sizeof(CInstance*) * static_cast<uint32_t>(list->capacity)));
    }
    list->items[list->count++] = instance;
}

void PendingInstanceList_Remove(PendingInstanceList* list, const CInstance* instance) {
    const int32_t i = IndexOf(list, instance);
    if (i < 0) return;
    for (int32_t j = i + 1; j < list->count; ++j) list->items[j - 1] = list->items[j];
    --list->count;
}

bool PendingInstance_IsOf(const CInstance* instance, int32_t objectIndex) {
    if (!Instance_IsActive(instance)) return false;
    return instance->objectIndex == objectIndex ||
           (instance->object != nullptr && InstanceHooks.isDescendantOf(instance->object, objectIndex));
}

bool PendingInstance_JoinsWalk(const CInstance* instance, int32_t objectIndex, const ObjectInstanceList* list) {
    if (!PendingInstance_IsOf(instance, objectIndex)) return false;
    // Searches the instance's own nodes instead of the list, which may be far longer.
    for (const ObjectInstanceNode* node = instance->objectNodes; node != nullptr; node = node->nextOfInstance) {
        if (node->list == list) return false;
    }
    return true;
}
