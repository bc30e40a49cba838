#include "collision/collision_events.h"

#include <utility>
#include <vector>

#include "collision/bounding_box.h"
#include "collision/collision_tree.h"
#include "collision/instance_collision.h"
#include "core/instance.h"
#include "motion/instance_motion.h"
#include "sprites/sprite.h"
#include "world/event_dispatch.h"
#include "world/event_lists.h"
#include "world/object.h"

namespace {

std::vector<std::pair<CInstance*, CInstance*>> g_pairs;
int32_t g_passNumber = 0;
// Precise instances with animated masks stay on the collision list for the next pass even when they do not move.
InstanceLinkRing g_holding = {{&g_holding.head, &g_holding.head, nullptr, nullptr}};

bool Solid(const CInstance* instance) { return (instance->flags & INSTANCE_SOLID) != 0; }

bool HasCollisionWith(const CInstance* instance, const CInstance* other) {
    return instance->object != nullptr && instance->object->HasEvent(EVENT_COLLISION, other->objectIndex);
}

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

void FindPairs(RTree& tree) {
    CollisionTree_FlushDirty();
    InstanceLinkRing* list = CollisionTree_CollisionList();
    while (!InstanceLinkRing_Empty(list)) {
        InstanceLinkNode* node = list->head.next;
        CInstance* query = node->owner;
        InstanceLink_Unlink(node);
        if (!Instance_IsActive(query)) continue;
        int32_t hits = 0;
        // An unordered pair is taken once, from the first of its instances to be searched for.
        tree.Search(CollisionTree_RectOf(query), hits, [query](CInstance* found) {
            if (found != query && found->collisionPassStamp != g_passNumber &&
                (HasCollisionWith(query, found) || HasCollisionWith(found, query))) {
                g_pairs.emplace_back(query, found);
            }
            return true;
        });
        if (AnimatedPreciseMask(query)) InstanceLinkRing_Append(&g_holding, node);
        query->collisionPassStamp = g_passNumber;
    }
}

void RunIndexMode() {
    g_pairs.clear();
    if (RTree* tree = CollisionTree_Get()) FindPairs(*tree);
    ++g_passNumber;
    InstanceLinkRing* list = CollisionTree_CollisionList();
    while (!InstanceLinkRing_Empty(list)) InstanceLink_Unlink(list->head.next);
    while (!InstanceLinkRing_Empty(&g_holding)) {
        InstanceLinkNode* node = g_holding.head.next;
        InstanceLink_Unlink(node);
        InstanceLinkRing_Append(list, node);
    }
    for (size_t i = 0; i < g_pairs.size(); ++i) HandlePair(g_pairs[i].first, g_pairs[i].second);
}

bool Eligible(const CInstance* instance, int64_t pass) {
    return Instance_IsActive(instance) && instance->creationStamp <= pass;
}

void RunListMode() {
    const CollisionPairList& pairs = CollisionPairs_Get();
    for (int32_t i = 0; i < pairs.count; ++i) {
        const CollisionPair& entry = pairs.items[i];
        if (!entry.active || entry.firstObject == nullptr || entry.secondObject == nullptr) continue;
        if (entry.firstObject->instances.first == nullptr) continue;
        const int64_t pass = Instance_CreationCounter++;
        for (ObjectInstanceNode* na = entry.firstObject->instances.first; na != nullptr;) {
            ObjectInstanceNode* nextA = na->next;
            for (ObjectInstanceNode* nb = entry.secondObject->instances.first; nb != nullptr;) {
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
    if (CollisionTree_InUse()) {
        RunIndexMode();
    } else {
        RunListMode();
    }
}
