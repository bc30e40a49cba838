#include "collision/collision_events.h"

#include <vector>

#include "collision/bounding_box.h"
#include "collision/collision_pair_search.h"
#include "collision/collision_tree.h"
#include "collision/fetch_line.h"
#include "collision/instance_collision.h"
#include "core/instance.h"
#include "core/profiler_link.h"
#include "motion/instance_motion.h"
#include "sprites/sprite.h"
#include "world/event_dispatch.h"
#include "world/event_lists.h"
#include "world/object.h"

namespace {

CollisionSearchPairs g_pairs;
std::vector<CInstance*> g_queries;
// Precise instances with animated masks stay on the collision list for the next pass even when they do not move.
InstanceLinkRing g_holding = {{&g_holding.head, &g_holding.head, nullptr, nullptr}};

bool Solid(const CInstance* instance) { return (instance->flags & INSTANCE_SOLID) != 0; }

void Restore(CInstance* instance) {
    CInstance_SetPosition(instance, instance->xprevious, instance->yprevious);
    if (InstancePathState* state = instance->pathState) state->pathPosition = state->pathPositionPrevious;
}

void MoveBySpeed(CInstance* instance) {
    CInstance_SetPosition(instance, instance->x + instance->hspeed, instance->y + instance->vspeed);
}

// Both events of a colliding pair, with the solid restore around them.
void RunPairEvents(CInstance* a, CInstance* b) {
    if (Solid(a) || Solid(b)) {
        Restore(a);
        Restore(b);
    }
    Perform_Event(a, b, EVENT_COLLISION, b->objectIndex);
    Perform_Event(b, a, EVENT_COLLISION, a->objectIndex);
    if (!Solid(a) && !Solid(b)) return;
    CInstance_AdvancePath(a);
    CInstance_AdvancePath(b);
    MoveBySpeed(a);
    MoveBySpeed(b);
    if (CInstance_CollideInstance(a, b, true)) {
        Restore(a);
        Restore(b);
    }
}

void HandlePair(CInstance* a, CInstance* b) {
    if (!CInstance_CollideInstance(a, b, true)) return;
    if (((a->flags | b->flags) & INSTANCE_DEACTIVATED) != 0) return;
    if (b->object != nullptr && (b->object->flags & OBJECT_IN_COLLISION_EVENTS) != 0) {
        CollisionTree_AddToCollisionList(b);
    }
    RunPairEvents(a, b);
}

bool AnimatedPreciseMask(const CInstance* instance) {
    if ((instance->flags & INSTANCE_PRECISE_MASK) == 0) return false;
    const CSprite* mask = Instance_MaskSprite(instance);
    return mask != nullptr && mask->frameCount > 1;
}

// How many members ahead of the one taken the walk of the collision list guesses where the next members lie, and how
// many pairs ahead of the one handled the pairs' records are fetched.
constexpr uintptr_t kListFetchAhead = 8;
constexpr size_t kPairFetchAhead = 8;

// Starts loading the lines of the record that the pair's test reads: the flags, the sprite and skeleton, the object
// with the mask, and the box.
void FetchPairLines(const CInstance* instance) {
    Collision_FetchLine(&instance->flags);
    Collision_FetchLine(&instance->skeleton);
    Collision_FetchLine(&instance->object);
    Collision_FetchLine(&instance->bboxLeft);
}

// Takes the collision list's members, front first, the active ones as the pass's queries. Each member is known only
// once the one before it is read, but the list mostly runs through the records in memory order (they are made side
// by side, and moved and so listed in their list's order): the member some steps ahead is guessed from the last
// step's stride, and its lines fetched. A wrong guess fetches a line that is not read.
void FindPairs(RTree& tree) {
    InstanceLinkRing* list = CollisionTree_CollisionList();
    g_queries.clear();
    uintptr_t last = 0;
    while (!InstanceLinkRing_Empty(list)) {
        InstanceLinkNode* node = list->head.next;
        CInstance* query = node->owner;
        // What the walk reads of a member: its link and its flags.
        const auto at = reinterpret_cast<uintptr_t>(node);
        if (last != 0) {
            const uintptr_t ahead = at + kListFetchAhead * (at - last);
            const uintptr_t toFlags = reinterpret_cast<uintptr_t>(&query->flags) - at;
            Collision_FetchLine(reinterpret_cast<const void*>(ahead));
            Collision_FetchLine(reinterpret_cast<const void*>(ahead + toFlags));
        }
        last = at;
        InstanceLink_Unlink(node);
        if (!Instance_IsActive(query)) continue;
        g_queries.push_back(query);
        if (AnimatedPreciseMask(query)) InstanceLinkRing_Append(&g_holding, node);
    }
    CollisionPairSearch_Find(tree, g_queries, g_pairs);
}

void RunIndexMode() {
    g_pairs.clear();
    // The flush may run game code (a skeleton's pose raises its animation events), and that may make the tree
    // anew: the tree is taken once the flush is done.
    if (CollisionTree_Get() != nullptr) {
        CollisionTree_FlushDirty();
        if (RTree* tree = CollisionTree_Get()) FindPairs(*tree);
    }
    InstanceLinkRing* list = CollisionTree_CollisionList();
    while (!InstanceLinkRing_Empty(list)) InstanceLink_Unlink(list->head.next);
    while (!InstanceLinkRing_Empty(&g_holding)) {
        InstanceLinkNode* node = g_holding.head.next;
        InstanceLink_Unlink(node);
        InstanceLinkRing_Append(list, node);
    }
    for (size_t i = 0; i < g_pairs.size(); ++i) {
        if (i + kPairFetchAhead < g_pairs.size()) {
            FetchPairLines(g_pairs[i + kPairFetchAhead].first);
            FetchPairLines(g_pairs[i + kPairFetchAhead].second);
        }
        HandlePair(g_pairs[i].first, g_pairs[i].second);
    }
}

bool Eligible(const CInstance* instance, int64_t pass) {
    return Instance_IsActive(instance) && instance->creationStamp <= pass;
}

// The pass delivers the pairs listed when it began: a collision event that changes a parent or clears an event
// rebuilds the list and frees its entries. The objects are found again by index at each entry, since an event may
// delete one of a later entry (it has no instances then, and its pairs are dropped).
void RunListMode() {
    const CollisionPairList& listed = CollisionPairs_Get();
    const std::vector<CollisionPair> pairs(listed.items, listed.items + listed.count);
    for (const CollisionPair& entry : pairs) {
        if (!entry.active) continue;
        const CObject* first = Object_Find(entry.first);
        const CObject* second = Object_Find(entry.second);
        if (first == nullptr || second == nullptr || first->instances.first == nullptr) continue;
        const int64_t pass = Instance_CreationCounter++;
        for (ObjectInstanceNode* na = first->instances.first; na != nullptr;) {
            ObjectInstanceNode* nextA = na->next;
            for (ObjectInstanceNode* nb = second->instances.first; nb != nullptr;) {
                ObjectInstanceNode* nextB = nb->next;
                CInstance* a = na->instance;
                CInstance* b = nb->instance;
                if (Eligible(a, pass) && Eligible(b, pass) && CInstance_CollideInstance(a, b, true)) {
                    RunPairEvents(a, b);
                }
                nb = nextB;
            }
            na = nextA;
        }
    }
}

}  // namespace

void CollisionEvents_Run() {
    const ProfilerMarker marker(kProfileSection, kPS_HandleCollision);
    if (CollisionTree_InUse()) {
        RunIndexMode();
    } else {
        RunListMode();
    }
}
