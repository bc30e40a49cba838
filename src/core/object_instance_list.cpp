/*
 * Maintains the instance lists of objects and remembers the node order of longer ones for later
 * walks. Each node sits in two structures, its list and its instance's chain, and removal has to
 * undo both. Every change stamps the list from one shared counter. A recording saves its nodes
 * only if the stamp stood still during the walk, and a lookup accepts them only while it still
 * matches, which keeps freed nodes out of use.
 */
#include "core/object_instance_list.h"

#include <array>
#include <utility>

#include "core/instance.h"
#include "core/memory_manager.h"

namespace {

// The lists of the objects whose events a step runs, each with its saved order; a list saved anew takes its own
// old place, else the oldest.
constexpr size_t kSavedOrders = 16;
std::array<ObjectInstanceListOrder, kSavedOrders> g_savedOrders;
// The place to overwrite next, moving round the array: after 15 comes 0.
size_t g_nextSaved = 0;
// Shorter lists stay in the cache between walks.
constexpr int32_t kShortestNoted = 32;

// The instance's own node while it is free (its first list, its object's own), else a new one.
ObjectInstanceNode* NewNode(CInstance* instance) {
    // A null list marks the embedded node as free, so Append must set list before another node is
    // requested for this instance.
    if (instance->ownNode.list == nullptr) return &instance->ownNode;
    return static_cast<ObjectInstanceNode*>(MemAlloc(sizeof(ObjectInstanceNode), true));
}

void FreeNode(ObjectInstanceNode* node) {
    // The embedded node is part of the instance and must not reach the allocator. Reading it
    // through node->instance requires the instance to be still alive.
    if (node == &node->instance->ownNode) {
        node->list = nullptr;
        return;
    }
    MemoryManager::Free(node);
}

void Unlink(ObjectInstanceNode* node) {
    ObjectInstanceList* list = node->list;
    // Makes any saved order holding this node stale before the caller frees it.
    list->stamp = ++ObjectInstanceList_LastStamp;
    (node->previous != nullptr ? node->previous->next : list->first) = node->next;
    (node->next != nullptr ? node->next->previous : list->last) = node->previous;
    --list->count;
}

// Drops the node from its instance's chain (a few nodes: one per list the instance is in).
void Unchain(ObjectInstanceNode* node) {
    // Walking the links themselves lets the head and later nodes be removed by the same
    // assignment.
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
    list->stamp = ++ObjectInstanceList_LastStamp;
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
        // Read before FreeNode, which may give the node's memory back.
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
        // Needed per node, since the instance may remain in other lists.
        Unchain(node);
        FreeNode(node);
        node = next;
    }
    *list = ObjectInstanceList{};
    // The reset above put the stamp to 0; a fresh one tells running recordings that the list
    // changed.
    list->stamp = ++ObjectInstanceList_LastStamp;
}

const ObjectInstanceListOrder* ObjectInstanceList_FindOrder(const ObjectInstanceList* list) {
    for (const ObjectInstanceListOrder& order : g_savedOrders) {
        if (order.list == list && order.stamp == list->stamp && !order.nodes.empty() &&
            order.nodes.size() == static_cast<size_t>(list->count) && order.nodes.front() == list->first) {
            return &order;
        }
    }
    return nullptr;
}

ObjectInstanceListRecording::ObjectInstanceListRecording(const ObjectInstanceList* list)
    : m_list(list), m_stamp(list->stamp), m_noting(list->count >= kShortestNoted) {
    if (m_noting) m_nodes.reserve(static_cast<size_t>(list->count));
}

ObjectInstanceListRecording::~ObjectInstanceListRecording() {
    // A walk stopped early, say after 10 of 40 nodes, fails the size test and is not saved.
    if (!m_noting || m_list->stamp != m_stamp || m_nodes.size() != static_cast<size_t>(m_list->count)) return;
    ObjectInstanceListOrder* place = nullptr;
    for (ObjectInstanceListOrder& order : g_savedOrders) {
        if (order.list == m_list) place = &order;
    }
    if (place == nullptr) {
        place = &g_savedOrders[g_nextSaved];
        g_nextSaved = (g_nextSaved + 1) % kSavedOrders;
    }
    place->list = m_list;
    place->stamp = m_stamp;
    // Counts per place, so a walk still using the old nodes can notice their replacement.
    ++place->builds;
    place->nodes = std::move(m_nodes);
}
