#include "collision/collision_tree.h"

#include <algorithm>
#include <cstddef>
#include <unordered_set>
#include <vector>

#include "collision/fetch_line.h"
#include "core/instance.h"
#include "datafile/options_chunk.h"
#include "world/object.h"
#include "world/room.h"

namespace {

// A plain pointer: instances left at exit may still leave the index after static destruction.
RTree* g_tree = nullptr;
InstanceLinkRing g_dirty = {{&g_dirty.head, &g_dirty.head, nullptr, nullptr}};
InstanceLinkRing g_collision = {{&g_collision.head, &g_collision.head, nullptr, nullptr}};
bool g_allObjectsIndexed = false;

// The tree keeps its filings on the instances: each tree made takes over the records of the one before.
RTree* MakeTree() { return new RTree(RTree::kBlockSize, RTree::Filings::OnInstances); }

RTree& Tree() {
    if (g_tree == nullptr) g_tree = MakeTree();
    return *g_tree;
}

void NewTree() {
    delete g_tree;
    g_tree = MakeTree();
}

RTreeRect Normalised(const InstanceBox& b) {
    return {std::min(b.left, b.right), std::min(b.top, b.bottom), std::max(b.left, b.right), std::max(b.top, b.bottom)};
}

InstanceBox BoxOf(const CInstance* instance) {
    return {instance->bboxLeft, instance->bboxTop, instance->bboxRight, instance->bboxBottom};
}

bool Filed(const CInstance* instance) { return (instance->flags & INSTANCE_IN_COLLISION_TREE) != 0; }

// Whether the instance is to stand in the tree where its box is: it is filed, or the membership rule files it (all
// objects indexed, its object in collision events or queried, or it is solid). The dirty list and the re-filing
// follow the same rule, so that no filing is left behind where its instance was.
bool KeptFiled(const CInstance* instance, const CObject* object) {
    return g_allObjectsIndexed || (object->flags & (OBJECT_IN_COLLISION_EVENTS | OBJECT_INDEXED_ON_DEMAND)) != 0 ||
           (instance->flags & (INSTANCE_SOLID | INSTANCE_IN_COLLISION_TREE)) != 0;
}

void ClearQueryFlags() {
    Object_ForEach([](CObject* object) { object->flags &= ~OBJECT_INDEXED_ON_DEMAND; });
}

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

// The dirty list's members, and the instances in the order they were put at its front, oldest first: read from the
// back, that is the list's order, but for the older places of instances put at the front again and for instances
// taken off the list. The flush fetches ahead from it, as following the list's links ahead would wait on each
// record in turn.
size_t g_dirtyCount = 0;
std::vector<CInstance*> g_dirtyOrder;

// The instances taken off the list other than by the flush since the order started: destroyed ones among them, whose
// records may be back in the instances' pool or another instance's by now. The flush fetches ahead only from the
// order's other places, which hold live instances: an instance the flush took (its older places stand further on)
// is not deleted before the flush ends, as destruction waits for the end of the step, and the order is emptied then.
// Never destroyed: instances left at exit may still leave the index after static destruction.
std::unordered_set<const CInstance*>& g_goneFromOrder = *new std::unordered_set<const CInstance*>();

bool NotGone(const CInstance* instance) { return g_goneFromOrder.empty() || !g_goneFromOrder.contains(instance); }

void ClearDirtyOrder() {
    g_dirtyOrder.clear();
    // Clearing the set wipes all its buckets even when it holds nothing, and a flush comes before every search.
    if (!g_goneFromOrder.empty()) g_goneFromOrder.clear();
}

// A list that is not flushed (a room stepped by its physics world) would make the order grow without end: past this
// many places a member it starts again, and the next flush fetches ahead only where it finds its instances there.
constexpr size_t kDirtyOrderSpread = 4;

void PutInDirtyList(CInstance* instance) {
    if (instance->links[INSTANCE_LINK_DIRTY].list != &g_dirty) ++g_dirtyCount;
    MoveToFront(&g_dirty, instance, INSTANCE_LINK_DIRTY);
    if (!g_dirtyOrder.empty() && g_dirtyOrder.back() == instance) return;
    if (g_dirtyOrder.size() >= kDirtyOrderSpread * g_dirtyCount) ClearDirtyOrder();
    g_dirtyOrder.push_back(instance);
}

void TakeFromDirtyList(InstanceLinkNode* node) {
    InstanceLink_Unlink(node);
    --g_dirtyCount;
}

void EmptyDirtyList() {
    Empty(&g_dirty);
    g_dirtyCount = 0;
    ClearDirtyOrder();
}

// Re-filing the dirty list's instances one after another would wait on each record and leaf in turn: the instances
// this many places ahead have their records fetched (the tree's filing among them), and those nearer their leaves.
constexpr size_t kFlushRecordAhead = 16;
constexpr size_t kFlushLeafAhead = 3;
// How far back the order is searched for the instance the flush takes next: past the older places of instances
// put at the front again and instances taken off.
constexpr size_t kFlushPlaceSearch = 8;

// The place in the dirty order of the instance the flush takes next, searched below the place of the one before;
// that place again when it is not found nearby (the instance was put at the front while the list was flushed, or
// the order started again). Game code run while a box is computed may flush the list itself, emptying the order.
size_t DirtyOrderPlace(const CInstance* instance, size_t before) {
    before = std::min(before, g_dirtyOrder.size());
    for (size_t place = before; place > 0 && before - place < kFlushPlaceSearch; --place) {
        if (g_dirtyOrder[place - 1] == instance) return place - 1;
    }
    return before;
}

// Every line the flush reads of the record (the mask shares the scales' line, the tree's filing the box's), the
// dirty list's node among them.
void FetchRecord(const CInstance* instance) {
    Collision_FetchLine(&instance->flags);
    Collision_FetchLine(&instance->x);
    Collision_FetchLine(&instance->imageXscale);
    Collision_FetchLine(&instance->bboxLeft);
    Collision_FetchLine(&instance->links[INSTANCE_LINK_DIRTY]);
}

// The leaf of the instance kFlushLeafAhead places down the dirty list. The tree keeps it on the instance's record, so
// the instance is found along the list's links, which only live instances are on, and not in the dirty order, which
// may still hold instances gone; the records on the way were fetched further ahead.
void FetchLeafAhead() {
    if (g_tree == nullptr) return;
    const InstanceLinkNode* ahead = g_dirty.head.next;
    for (size_t i = 1; i < kFlushLeafAhead && ahead != &g_dirty.head; ++i) ahead = ahead->next;
    if (ahead != &g_dirty.head) g_tree->FetchLeaf(ahead->owner);
}

// Unfiles under rect, else under the cover of the whole tree (the box it was filed under is not known).
void Unfile(CInstance* instance, const RTreeRect& rect) { g_tree->Unfile(rect, instance); }

}  // namespace

bool CollisionTree_InUse() { return gameOptions.CollisionIndexEnabled; }

bool CollisionTree_IndexesAllObjects() { return g_allObjectsIndexed; }

void CollisionTree_SetIndexesAllObjects() { g_allObjectsIndexed = true; }

void CollisionTree_ForgetQueries() {
    ClearQueryFlags();
    g_allObjectsIndexed = false;
}

RTree* CollisionTree_Get() { return g_tree; }

RTreeRect CollisionTree_RectOf(const CInstance* instance) { return Normalised(BoxOf(instance)); }

InstanceLinkRing* CollisionTree_CollisionList() { return &g_collision; }

void CollisionTree_AddToCollisionList(CInstance* instance) {
    MoveToFront(&g_collision, instance, INSTANCE_LINK_COLLISION);
}

void CollisionTree_Reset() {
    NewTree();
    EmptyDirtyList();
    Empty(&g_collision);
}

void CollisionTree_Drop() {
    delete g_tree;
    g_tree = nullptr;
}

void CollisionTree_Rebuild(bool clearQueryFlags) {
    NewTree();
    if (clearQueryFlags) ClearQueryFlags();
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
    InstanceLinkNode& dirty = instance->links[INSTANCE_LINK_DIRTY];
    if (dirty.list == &g_dirty) {
        TakeFromDirtyList(&dirty);
        g_goneFromOrder.insert(instance);
    }
    InstanceLinkNode& collision = instance->links[INSTANCE_LINK_COLLISION];
    if (collision.list == &g_collision) InstanceLink_Unlink(&collision);
}

void CollisionTree_MarkDirty(CInstance* instance) {
    if (!CollisionTree_InUse() || instance->object == nullptr || !KeptFiled(instance, instance->object)) return;
    PutInDirtyList(instance);
    if (HasCollisionEvents(instance)) CollisionTree_AddToCollisionList(instance);
}

void CollisionTree_Update(CInstance* instance, const InstanceBox& before) {
    if (!CollisionTree_InUse()) return;
    if (!Filed(instance) && !Instance_IsActive(instance)) return;
    const CObject* object = instance->object;
    if (object == nullptr || (object->flags & OBJECT_COLLISIONS_ENABLED) == 0 || !KeptFiled(instance, object)) return;
    RTree& tree = Tree();
    const RTreeRect old = Normalised(before), now = CollisionTree_RectOf(instance);
    if (old == now && Filed(instance)) return;
    if (Filed(instance)) tree.Unfile(old, instance);
    tree.Insert(now, instance);
    instance->flags |= INSTANCE_IN_COLLISION_TREE;
}

void CollisionTree_File(CInstance* instance) {
    if (Filed(instance)) return;
    // A skeleton's pose in the box's refresh raises its events, whose handler may read the box and so file the
    // instance itself: it is filed once.
    if ((instance->flags & INSTANCE_BBOX_STALE) != 0) CInstance_ComputeBoundingBox(instance, false);
    if (Filed(instance)) return;
    Tree().Insert(CollisionTree_RectOf(instance), instance);
    instance->flags |= INSTANCE_IN_COLLISION_TREE;
}

void CollisionTree_FlushDirty() {
    size_t place = g_dirtyOrder.size();
    while (!InstanceLinkRing_Empty(&g_dirty)) {
        InstanceLinkNode* node = g_dirty.head.next;
        TakeFromDirtyList(node);
        CInstance* instance = node->owner;
        place = DirtyOrderPlace(instance, place);
        if (place >= kFlushRecordAhead) {
            const CInstance* ahead = g_dirtyOrder[place - kFlushRecordAhead];
            if (NotGone(ahead)) FetchRecord(ahead);
        }
        FetchLeafAhead();
        if (Instance_IsActive(instance)) CInstance_ComputeBoundingBox(instance, true);
    }
    ClearDirtyOrder();
}
