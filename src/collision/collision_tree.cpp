#include "collision/collision_tree.h"

#include <algorithm>

#include "collision/fetch_line.h"
#include "core/instance.h"
#include "datafile/options_chunk.h"
#include "world/object.h"
#include "world/room.h"

namespace {

// How far an instance's box may move before it is filed again: a unit moving a few pixels a step keeps its place in
// the tree for several steps, at the price of fatter covers for searches to descend.
constexpr int32_t kCollisionTreeMargin = 24;

// A plain pointer: instances left at exit may still leave the index after static destruction.
RTree* g_tree = nullptr;
InstanceLinkRing g_dirty = {{&g_dirty.head, &g_dirty.head, nullptr, nullptr}};
InstanceLinkRing g_collision = {{&g_collision.head, &g_collision.head, nullptr, nullptr}};
bool g_allObjectsIndexed = false;

RTree& Tree() {
    if (g_tree == nullptr) g_tree = new RTree(kCollisionTreeMargin);
    return *g_tree;
}

void NewTree() {
    delete g_tree;
    g_tree = new RTree(kCollisionTreeMargin);
}

RTreeRect Normalised(const InstanceBox& b) {
    return {std::min(b.left, b.right), std::min(b.top, b.bottom), std::max(b.left, b.right), std::max(b.top, b.bottom)};
}

InstanceBox BoxOf(const CInstance* instance) {
    return {instance->bboxLeft, instance->bboxTop, instance->bboxRight, instance->bboxBottom};
}

bool Filed(const CInstance* instance) { return (instance->flags & INSTANCE_IN_COLLISION_TREE) != 0; }

bool HasCollisionEvents(const CInstance* instance) {
    return instance->object != nullptr && (instance->object->flags & OBJECT_IN_COLLISION_EVENTS) != 0;
}

void MoveToFront(InstanceLinkRing* ring, CInstance* instance, int32_t link) {
    InstanceLinkNode* node = &instance->links[link];
    if (node->list != nullptr) InstanceLink_Unlink(node);
    InstanceLinkRing_Prepend(ring, node);
}

void Empty(InstanceLinkRing* ring) {
    while (!InstanceLinkRing_Empty(ring)) InstanceLink_Unlink(ring->head.next);
}

// Re-filing the dirty list's instances one after another would wait on each record, filing and leaf in turn: the
// instances this many places ahead have their records and filings fetched, and those nearer their leaves.
constexpr int32_t kFlushRecordAhead = 16;
constexpr int32_t kFlushLeafAhead = 8;

// The node distance places after the front of the dirty list, or the list's head when the list is shorter.
InstanceLinkNode* DirtyNodeAt(int32_t distance) {
    InstanceLinkNode* node = g_dirty.head.next;
    for (int32_t i = 0; i < distance && node != &g_dirty.head; ++i) node = node->next;
    return node;
}

// The node after one kept distance places ahead of the front, once the front has been taken. A node taken off the
// list meanwhile (game code run while a box is computed can) leaves no way on: the walk starts again from the front.
InstanceLinkNode* DirtyNodeAfter(InstanceLinkNode* node, int32_t distance) {
    if (node == &g_dirty.head) return node;
    if (node->list != &g_dirty) return DirtyNodeAt(distance);
    return node->next;
}

void FetchRecord(const InstanceLinkNode* node) {
    if (node == &g_dirty.head) return;
    const CInstance* instance = node->owner;
    Collision_FetchLine(&instance->flags);
    Collision_FetchLine(&instance->x);
    Collision_FetchLine(&instance->imageXscale);
    Collision_FetchLine(&instance->bboxLeft);
    Collision_FetchLine(&instance->maskIndex);
    if (g_tree != nullptr) g_tree->FetchFiling(instance);
}

void FetchLeaf(const InstanceLinkNode* node) {
    if (node != &g_dirty.head && g_tree != nullptr) g_tree->FetchLeaf(node->owner);
}

// Unfiles under rect, else under the cover of the whole tree (the box it was filed under is not known).
void Unfile(CInstance* instance, const RTreeRect& rect) { g_tree->Unfile(rect, instance); }

}  // namespace

bool CollisionTree_InUse() { return gameOptions.CollisionIndexEnabled; }

bool CollisionTree_IndexesAllObjects() { return g_allObjectsIndexed; }

void CollisionTree_SetIndexesAllObjects() { g_allObjectsIndexed = true; }

RTree* CollisionTree_Get() { return g_tree; }

RTreeRect CollisionTree_RectOf(const CInstance* instance) { return Normalised(BoxOf(instance)); }

InstanceLinkRing* CollisionTree_CollisionList() { return &g_collision; }

void CollisionTree_AddToCollisionList(CInstance* instance) {
    MoveToFront(&g_collision, instance, INSTANCE_LINK_COLLISION);
}

void CollisionTree_Reset() {
    NewTree();
    g_allObjectsIndexed = false;
    Empty(&g_dirty);
    Empty(&g_collision);
}

void CollisionTree_Drop() {
    delete g_tree;
    g_tree = nullptr;
}

void CollisionTree_Rebuild(bool clearQueryFlags) {
    NewTree();
    if (clearQueryFlags) g_allObjectsIndexed = false;
    if (clearQueryFlags) Object_ForEach([](CObject* object) { object->flags &= ~OBJECT_INDEXED_ON_DEMAND; });
    if (CurrentRoom == nullptr) return;
    for (CInstance* instance = CurrentRoom->activeInstances.first; instance != nullptr; instance = instance->next) {
        instance->flags = (instance->flags & ~INSTANCE_IN_COLLISION_TREE) | INSTANCE_BBOX_STALE;
        CollisionTree_MarkDirty(instance);
        if (Instance_IsActive(instance) && instance->object != nullptr &&
            (instance->object->flags & OBJECT_COLLISIONS_ENABLED) != 0) {
            CInstance_ComputeBoundingBox(instance, true);
        }
    }
    for (CInstance* instance = CurrentRoom->deactivatedInstances.first; instance != nullptr;
         instance = instance->next) {
        instance->flags &= ~INSTANCE_IN_COLLISION_TREE;
    }
}

void CollisionTree_Insert(CInstance* instance) {
    if (!CollisionTree_InUse()) return;
    Tree();
    CInstance_ComputeBoundingBox(instance, true);
    if (HasCollisionEvents(instance)) CollisionTree_AddToCollisionList(instance);
}

void CollisionTree_Remove(CInstance* instance) {
    if (g_tree != nullptr && Filed(instance)) {
        Unfile(instance, CollisionTree_RectOf(instance));
        instance->flags &= ~INSTANCE_IN_COLLISION_TREE;
    }
    if (!CollisionTree_InUse()) return;
    for (InstanceLinkNode& node : instance->links) {
        if (node.list == &g_dirty || node.list == &g_collision) InstanceLink_Unlink(&node);
    }
}

void CollisionTree_MarkDirty(CInstance* instance) {
    if (!CollisionTree_InUse() || instance->object == nullptr) return;
    const bool filed = (instance->object->flags & (OBJECT_IN_COLLISION_EVENTS | OBJECT_INDEXED_ON_DEMAND)) != 0 ||
                       (instance->flags & INSTANCE_SOLID) != 0;
    if (!filed) return;
    MoveToFront(&g_dirty, instance, INSTANCE_LINK_DIRTY);
    if (HasCollisionEvents(instance)) CollisionTree_AddToCollisionList(instance);
}

void CollisionTree_Update(CInstance* instance, const InstanceBox& before) {
    if (!CollisionTree_InUse()) return;
    if (!Filed(instance) && !Instance_IsActive(instance)) return;
    const CObject* object = instance->object;
    if (object == nullptr || (object->flags & OBJECT_COLLISIONS_ENABLED) == 0) return;
    if (!g_allObjectsIndexed && (object->flags & (OBJECT_IN_COLLISION_EVENTS | OBJECT_INDEXED_ON_DEMAND)) == 0 &&
        (instance->flags & INSTANCE_SOLID) == 0) {
        return;
    }
    RTree& tree = Tree();
    const RTreeRect old = Normalised(before), now = CollisionTree_RectOf(instance);
    if (old == now && Filed(instance)) return;
    if (Filed(instance)) {
        tree.Move(old, now, instance);
    } else {
        tree.Insert(now, instance);
    }
    instance->flags |= INSTANCE_IN_COLLISION_TREE;
}

void CollisionTree_File(CInstance* instance) {
    if (Filed(instance)) return;
    if ((instance->flags & INSTANCE_BBOX_STALE) != 0) CInstance_ComputeBoundingBox(instance, false);
    Tree().Insert(CollisionTree_RectOf(instance), instance);
    instance->flags |= INSTANCE_IN_COLLISION_TREE;
}

void CollisionTree_FlushDirty() {
    InstanceLinkNode* recordAhead = DirtyNodeAt(kFlushRecordAhead);
    InstanceLinkNode* leafAhead = DirtyNodeAt(kFlushLeafAhead);
    while (!InstanceLinkRing_Empty(&g_dirty)) {
        InstanceLinkNode* node = g_dirty.head.next;
        InstanceLink_Unlink(node);
        FetchRecord(recordAhead);
        FetchLeaf(leafAhead);
        recordAhead = DirtyNodeAfter(recordAhead, kFlushRecordAhead);
        leafAhead = DirtyNodeAfter(leafAhead, kFlushLeafAhead);
        CInstance* instance = node->owner;
        if (Instance_IsActive(instance)) CInstance_ComputeBoundingBox(instance, true);
    }
}
