/*
 * Runs a loop over the instances that a target number selects, making each of them self in turn.
 * With_Begin saves self and other, copies the selection into an array and sets up the first round;
 * With_Next moves self on, and With_End frees the array and restores both. The array is walked
 * from its last entry down to a null entry at the front. Object targets gather instances in a
 * shared ring first, which is emptied into the array before the first round, so loops can nest.
 */
#include "core/with_iteration.h"

#include "core/instance.h"
#include "core/instance_hooks.h"
#include "core/instance_id_map.h"
#include "core/instance_pending_lists.h"
#include "core/memory_manager.h"

namespace {

InstanceLinkRing g_withList = {{&g_withList.head, &g_withList.head, nullptr, nullptr}};

// Entry 0 stays null as the stop mark: two instances give null, A, B, visited B then A.
CInstance** NewList(int32_t count) {
    auto** list = static_cast<CInstance**>(MemAlloc(sizeof(CInstance*) * static_cast<uint32_t>(count + 1), true));
    list[0] = nullptr;
    return list;
}

void EmptyWithList() {
    while (!InstanceLinkRing_Empty(&g_withList)) InstanceLink_Unlink(g_withList.head.next);
}

int32_t WithListCount() {
    int32_t count = 0;
    for (InstanceLinkNode* n = g_withList.head.next; n != &g_withList.head; n = n->next) ++count;
    return count;
}

// An instance listed already moves to the end.
void AddPendingOfObject(const PendingInstanceList& pending, int32_t objectIndex) {
    for (int32_t i = 0; i < pending.count; ++i) {
        CInstance* instance = pending.items[i];
        if (PendingInstance_IsOf(instance, objectIndex)) WithList_Add(instance);
    }
}

// Gives the iterator a list of count instances and starts at its last entry.
int32_t Start(WithIterator* iterator, CInstance** list, int32_t count, CInstance** self, CInstance** other) {
    iterator->list = list;
    iterator->cursor = list + count;
    *self = list[count];
    *other = iterator->savedSelf;
    return count;
}

int32_t BeginRoom(WithIterator* iterator, CInstance** self, CInstance** other) {
    const InstanceList* room = InstanceHooks_RoomInstances();
    if (room == nullptr) return 0;
    int32_t count = 0;
    // The first pass only counts, so that the array gets its exact size.
    for (CInstance* i = room->first; i != nullptr; i = i->next) count += Instance_IsActive(i);
    if (count == 0) return 0;
    CInstance** list = NewList(count);
    CInstance** at = list;
    for (CInstance* i = room->first; i != nullptr; i = i->next) {
        // The pointer moves before it writes, which leaves the null in entry 0.
        if (Instance_IsActive(i)) *++at = i;
    }
    return Start(iterator, list, count, self, other);
}

int32_t BeginObject(WithIterator* iterator, CInstance** self, CInstance** other, int32_t objectIndex) {
    const CObject* object = InstanceHooks_FindObject(objectIndex);
    if (object == nullptr) return 0;
    // Instances left in the ring by earlier WithList_Add calls would otherwise join this
    // selection.
    EmptyWithList();
    for (const ObjectInstanceNode* n = InstanceHooks.objectInstances(object)->first; n != nullptr; n = n->next) {
        if (Instance_IsActive(n->instance)) WithList_Add(n->instance);
    }
    // Pending instances go last and the walk runs backwards, so they come first: a list A, B with
    // A pending becomes B, A, and A is visited first.
    AddPendingOfObject(Instance_ObjectChangeList, objectIndex);
    AddPendingOfObject(Instance_ActivationChangeList, objectIndex);
    const int32_t count = WithListCount();
    if (count == 0) return 0;
    CInstance** list = NewList(count);
    CInstance* last = nullptr;
    // Filling starts at entry 1 to keep the null in front.
    WithList_Drain(list + 1, &last);
    return Start(iterator, list, count, self, other);
}

int32_t BeginInstance(WithIterator* iterator, CInstance** self, CInstance** other, int32_t id) {
    CInstance* instance = Instance_FindById(id);
    if (instance == nullptr || !Instance_IsActive(instance)) return 0;
    CInstance** list = NewList(1);
    list[1] = instance;
    return Start(iterator, list, 1, self, other);
}

}  // namespace

// Answers the number of rounds. When it is positive, self and other are already set for the first
// round, so the body runs before With_Next; otherwise both keep their values.
int32_t With_Begin(WithIterator* iterator, CInstance** self, CInstance** other, int32_t target) {
    iterator->savedSelf = *self;
    iterator->savedOther = *other;
    iterator->list = nullptr;
    iterator->cursor = nullptr;
    if (target == -1 || target == -6 || target == -2) {
        // One round with no instance in the list: the cursor starts past the null entry.
        iterator->list = NewList(0);
        iterator->cursor = iterator->list + 1;
        // For -2 self and other trade places; for -1 and -6 self stays and other becomes the same
        // instance.
        if (target == -2) *self = iterator->savedOther;
        *other = iterator->savedSelf;
        return 1;
    }
    if (target == -3) return BeginRoom(iterator, self, other);
    if (target >= 0 && target < 100000) return BeginObject(iterator, self, other, target);
    if (target >= 100000) return BeginInstance(iterator, self, other, target);
    // Here -4, -5 and -7 give -1 and anything lower gives 0; the list stays null, which With_Next
    // answers with false.
    return target >= -7 ? -1 : 0;
}

// Once it has reached the null entry it must not be called again for this loop, since the cursor
// would step below the array.
bool With_Next(WithIterator* iterator, CInstance** self) {
    if (iterator->list == nullptr) return false;
    --iterator->cursor;
    if (*iterator->cursor == nullptr) return false;
    *self = *iterator->cursor;
    return true;
}

void With_End(WithIterator* iterator, CInstance** self, CInstance** other) {
    MemoryManager::Free(iterator->list);
    iterator->list = nullptr;
    iterator->cursor = nullptr;
    *self = iterator->savedSelf;
    *other = iterator->savedOther;
}

void WithList_Add(CInstance* instance) { WithList_Append(instance); }

// The link node lies inside the instance, so an instance can be in the ring only once; it is
// unlinked before it is appended again. Answers whether it was listed already.
bool WithList_Append(CInstance* instance) {
    InstanceLinkNode* node = &instance->links[INSTANCE_LINK_WITH];
    const bool listed = node->list == &g_withList;
    if (listed) InstanceLink_Unlink(node);
    InstanceLinkRing_Append(&g_withList, node);
    return listed;
}

// The array needs room for every listed instance. Answers the place after the last one written,
// and self ends as the last instance taken or stays unchanged when the ring is empty.
CInstance** WithList_Drain(CInstance** array, CInstance** self) {
    while (!InstanceLinkRing_Empty(&g_withList)) {
        InstanceLinkNode* node = g_withList.head.next;
        InstanceLink_Unlink(node);
        *self = node->owner;
        *array++ = node->owner;
    }
    return array;
}
