/*
 * Precomputes which objects hold which events, so that callers fetch a list of object indexes
 * instead of asking every object. Object_BuildEventLists refills the global lists and the
 * collision pairs from the object table; the getters hand out references to that same storage, so
 * a rebuild changes what a caller in the middle of a walk sees.
 */
#include "world/event_lists.h"

#include <algorithm>

#include "core/memory_manager.h"
#include "datafile/game_data.h"
#include "datafile/options_chunk.h"
#include "world/object.h"

namespace {

constexpr int32_t kGrowth = 5;
// Bit of the header's feature word that asks for the collision pair list.
constexpr uint64_t kFeaturePairList = 1ull << 57;

EventObjectList g_lists[EVENT_TYPE_COUNT][kEventListSubtypes];
CollisionPairList g_pairs;

// The highest subtype each type lists; -1 for a type whose lists stay empty.
constexpr int32_t kLastListedSubtype[EVENT_TYPE_COUNT] = {0, 0, 12, 16, -1, 128, 128, 128, 77, 128, 128, -1, -1,
                                                          128, 0};

// Capacity goes 0, 5, 10 and so on; growing may move items, so a pointer to them must not be kept
// across a rebuild.
void Append(EventObjectList& list, int32_t index) {
    if (list.count == list.capacity) {
        list.capacity += kGrowth;
        list.items = static_cast<int32_t*>(
            MemRealloc(list.items, static_cast<uint32_t>(list.capacity) * sizeof(int32_t)));
    }
    list.items[list.count++] = index;
}

void AppendPair(const CollisionPair& pair) {
    if (g_pairs.count == g_pairs.capacity) {
        g_pairs.capacity += kGrowth;
        g_pairs.items = static_cast<CollisionPair*>(
            MemRealloc(g_pairs.items, static_cast<uint32_t>(g_pairs.capacity) * sizeof(CollisionPair)));
    }
    g_pairs.items[g_pairs.count++] = pair;
}

bool PairListed(int32_t first, int32_t second) {
    for (int32_t i = 0; i < g_pairs.count; ++i) {
        if (g_pairs.items[i].first == first && g_pairs.items[i].second == second) return true;
    }
    return false;
}

void FreePairs() {
    MemoryManager::Free(g_pairs.items);
    g_pairs = CollisionPairList{};
}

bool PairListWanted() {
    if ((gameData.header.HeaderFeatureWord & kFeaturePairList) != 0 || !gameOptions.CollisionIndexEnabled) {
        return true;
    }
    bool physics = false;
    // Reached only when neither setting above asks for the list: one object using physics is then
    // enough.
    Object_ForEach([&](const CObject* object) { physics = physics || object->usesPhysics; });
    return physics;
}

}  // namespace

const EventObjectList& EventObjectList_Get(int32_t type, int32_t subtype) { return g_lists[type][subtype]; }

const CollisionPairList& CollisionPairs_Get() { return g_pairs; }

void Object_BuildEventLists() {
    const int32_t count = Object_Count();
    for (int32_t type = 0; type < EVENT_TYPE_COUNT; ++type) {
        if (type == EVENT_TRIGGER || type == EVENT_CLEAN_UP) continue;
        // Only the count is reset, so the appends that follow reuse the storage.
        for (EventObjectList& list : g_lists[type]) list.count = 0;
        for (int32_t subtype = 0; subtype <= kLastListedSubtype[type]; ++subtype) {
            // Going up through the indexes is what keeps each list ascending.
            for (int32_t i = 0; i < count; ++i) {
                const CObject* object = Object_Find(i);
                if (object != nullptr && object->HasEvent(type, subtype)) Append(g_lists[type][subtype], i);
            }
        }
    }

    FreePairs();
    const bool wanted = PairListWanted();
    for (int32_t i = 0; i < count; ++i) {
        CObject* object = Object_Find(i);
        if (object == nullptr) continue;
        for (int32_t j = 0; j < count; ++j) {
            if (!object->HasEvent(EVENT_COLLISION, j)) continue;
            // When 2 and 5 each have an event for the other, (2, 5) is added at i = 2 and found
            // again at i = 5. When only 5 has one, nothing is found and the pair is stored as (5,
            // 2).
            if (wanted && PairListed(std::min(i, j), std::max(i, j))) continue;
            CObject* other = Object_Find(j);
            object->flags |= OBJECT_IN_COLLISION_EVENTS;
            if (other != nullptr) other->flags |= OBJECT_IN_COLLISION_EVENTS;
            if (wanted) AppendPair({i, j, object, other, true});
        }
    }
}

void Object_FreeEventLists() {
    for (auto& lists : g_lists) {
        for (EventObjectList& list : lists) {
            if (list.items != nullptr && list.capacity > 0) MemoryManager::Free(list.items);
            list = EventObjectList{};
        }
    }
    FreePairs();
}

void EventLists_ForgetObject(int32_t index) {
    int32_t kept = 0;
    for (int32_t i = 0; i < g_pairs.count; ++i) {
        // Entries move down in place and keep their order; kept never passes i, so no unread pair
        // is overwritten. Forgetting 2 in (1, 2), (3, 4), (2, 5) leaves (3, 4) and a count of 1.
        if (g_pairs.items[i].first != index && g_pairs.items[i].second != index) g_pairs.items[kept++] = g_pairs.items[i];
    }
    g_pairs.count = kept;
}
