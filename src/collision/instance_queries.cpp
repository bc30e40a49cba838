#include "collision/instance_queries.h"

#include <cfloat>
#include <cstddef>
#include <deque>
#include <type_traits>
#include <vector>

#include "collision/bounding_box.h"
#include "collision/collision_tree.h"
#include "collision/instance_collision.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "core/instance_pending_lists.h"
#include "core/value_conversion.h"
#include "motion/instance_motion.h"
#include "world/object.h"
#include "world/room.h"

namespace {

// The answer of a query: the first match, or every match appended to the list.
struct Matches {
    InstanceMatches* list;
    CInstance* first = nullptr;

    // Whether the search goes on after this match.
    bool Take(CInstance* instance) {
        if (list != nullptr) {
            list->push_back(instance);
            return true;
        }
        first = instance;
        return false;
    }
};

// The instances a walk gathered before it tests them, in the order it met them. A test may recompute a stale box,
// which re-files the instance, or run game code (a skeleton's pose raises its animation events) that files and
// unfiles others or changes a parent, which frees the nodes of the parent's list: a search the tree changed under
// would meet some filings twice and miss others, and a walk of a list would follow a freed node. So the walk only
// gathers, and the tests run once it is done. Game code in a test may query in turn: each walk in progress has its
// own list, kept between walks for its storage.
class GatheredInstances {
public:
    GatheredInstances() {
        if (s_lists.size() == s_open) s_lists.emplace_back();
        m_list = &s_lists[s_open++];
        m_list->clear();
    }
    GatheredInstances(const GatheredInstances&) = delete;
    GatheredInstances& operator=(const GatheredInstances&) = delete;
    ~GatheredInstances() { --s_open; }

    std::vector<CInstance*>& List() const { return *m_list; }

private:
    // A deque keeps every list where it is while a nested walk adds one.
    static inline std::deque<std::vector<CInstance*>> s_lists;
    static inline size_t s_open = 0;
    std::vector<CInstance*>* m_list;
};

// Calls visit(instance) for each active instance the target names, in list order, until visit answers false. The
// instances are gathered before the first visit: a test may run game code that makes instances, which would join the
// room's list behind the walk, so that the scan answers what the index's search, which gathers too, does.
template <typename Visit>
void ScanTarget(int32_t target, Visit visit) {
    if (target > kMaxObjectIndex) {
        CInstance* instance = Instance_FindById(target);
        if (instance != nullptr && Instance_IsActive(instance)) visit(instance);
        return;
    }
    const GatheredInstances gathered;
    if (target == QUERY_ALL) {
        if (CurrentRoom == nullptr) return;
        for (CInstance* instance = CurrentRoom->activeInstances.first; instance != nullptr; instance = instance->next) {
            if (Instance_IsActive(instance)) gathered.List().push_back(instance);
        }
    } else if (target >= 0) {
        const CObject* object = Object_Find(target);
        if (object == nullptr) return;
        for (const ObjectInstanceNode* node = object->instancesWithDescendants.first;
             node != nullptr && node->instance != nullptr; node = node->next) {
            if (Instance_IsActive(node->instance)) gathered.List().push_back(node->instance);
        }
    }
    for (CInstance* instance : gathered.List()) {
        if (Instance_IsActive(instance) && !visit(instance)) return;
    }
}

template <typename Test>
CInstance* Scan(int32_t target, CInstance* skip, InstanceMatches* list, Test test) {
    Matches matches{list};
    ScanTarget(target, [&](CInstance* instance) { return instance == skip || !test(instance) || matches.Take(instance); });
    return matches.first;
}

// Searches the index, by search(tree, visit), for active instances of the target that pass test.
template <typename Search, typename Test>
CInstance* SearchIndexBy(Search search, int32_t target, CInstance* skip, InstanceMatches* list, Test test) {
    CollisionTree_FlushDirty();
    const RTree* tree = CollisionTree_Get();
    Matches matches{list};
    if (tree == nullptr) return nullptr;
    const GatheredInstances found;
    std::vector<CInstance*>& candidates = found.List();
    search(*tree, [&](CInstance* instance) {
        if (instance != skip && Instance_IsActive(instance) && Query_MatchesTarget(instance, target)) {
            candidates.push_back(instance);
        }
        return true;
    });
    for (CInstance* instance : candidates) {
        // Game code run by an earlier test may have ended or deactivated it.
        if (Instance_IsActive(instance) && test(instance) && !matches.Take(instance)) break;
    }
    return matches.first;
}

// Searches the index under rect.
template <typename Test>
CInstance* SearchIndex(const RTreeRect& rect, int32_t target, CInstance* skip, InstanceMatches* list, Test test) {
    const auto search = [&rect](const RTree& tree, auto&& visit) {
        int32_t hits = 0;
        tree.Search(rect, hits, visit);
    };
    return SearchIndexBy(search, target, skip, list, test);
}

RTreeRect RectOfCorners(float x1, float y1, float x2, float y2) {
    const auto lo = [](float a, float b) { return Real_TruncateInt32(a < b ? a : b); };
    const auto hi = [](float a, float b) { return Real_TruncateInt32(a < b ? b : a); };
    return {lo(x1, x2), lo(y1, y2), hi(x1, x2), hi(y1, y2)};
}

// The shape queries: the caller is skipped with not-me, and not-me with the caller's own id finds nothing. Those
// that may search the index give indexSearch(skip, test), the others none.
template <typename IndexSearch, typename Test>
CInstance* ShapeQuery(CInstance* self, int32_t target, bool notMe, InstanceMatches* list,
                      [[maybe_unused]] IndexSearch indexSearch, Test test) {
    CInstance* skip = notMe ? self : nullptr;
    if (skip != nullptr && target == skip->id) return nullptr;
    constexpr bool indexable = !std::is_same_v<IndexSearch, std::nullptr_t>;
    const QueryPlan plan = indexable ? Query_PrepareIndex(target) : QueryPlan::Scan;
    if (plan == QueryPlan::Nothing) return nullptr;
    if constexpr (indexable) {
        if (plan == QueryPlan::Index) return indexSearch(skip, test);
    }
    return Scan(target, skip, list, test);
}

void FileWhereQueried(CObject* object, bool needMask) {
    // Filing a stale box poses a skeleton, whose events may change a parent and free the list's nodes.
    const GatheredInstances gathered;
    for (const ObjectInstanceNode* node = (needMask ? object->instances : object->instancesWithDescendants).first;
         node != nullptr && node->instance != nullptr; node = node->next) {
        gathered.List().push_back(node->instance);
    }
    for (CInstance* instance : gathered.List()) {
        if (!Instance_IsActive(instance) || (needMask && Instance_MaskSprite(instance) == nullptr)) continue;
        CollisionTree_File(instance);
    }
}

// Self standing at (x, y) for a placement test, with its box computed there when refile asks (re-filing it in the
// index when it is filed); put back at its position when done, its box then stale.
class PlacedAt {
public:
    PlacedAt(CInstance* self, float x, float y, bool refile) : m_self(self), m_x(self->x), m_y(self->y) {
        CInstance_SetPosition(self, x, y);
        if (refile) CInstance_FreshBox(self);
    }
    PlacedAt(const PlacedAt&) = delete;
    PlacedAt& operator=(const PlacedAt&) = delete;
    ~PlacedAt() { CInstance_SetPosition(m_self, m_x, m_y); }

private:
    CInstance* m_self;
    float m_x, m_y;
};

// Self's box with self standing at (x, y), computed without re-filing self; the destructor puts self and its box
// back.
class TrialPosition {
public:
    TrialPosition(CInstance* self, float x, float y) : m_self(self), m_x(self->x), m_y(self->y) {
        CInstance_FreshBox(self);
        m_box = {self->bboxLeft, self->bboxTop, self->bboxRight, self->bboxBottom};
        CInstance_SetPosition(self, x, y);
        if ((self->flags & INSTANCE_BBOX_STALE) != 0) CInstance_ComputeBoundingBox(self, false);
    }
    TrialPosition(const TrialPosition&) = delete;
    TrialPosition& operator=(const TrialPosition&) = delete;
    ~TrialPosition() {
        // Game code run by the tests (a skeleton's pose raises its events) may have changed self's shape: its box is
        // then left to be computed anew.
        const bool changed = (m_self->flags & INSTANCE_BBOX_STALE) != 0;
        CInstance_SetPosition(m_self, m_x, m_y);
        if (changed) return;
        m_self->bboxLeft = m_box.left;
        m_self->bboxTop = m_box.top;
        m_self->bboxRight = m_box.right;
        m_self->bboxBottom = m_box.bottom;
        m_self->flags &= ~INSTANCE_BBOX_STALE;
    }

private:
    CInstance* m_self;
    float m_x, m_y;
    InstanceBox m_box{};
};

template <typename Closer>
CInstance* ExtremeInstance(float x, float y, int32_t target, float start, Closer better) {
    if (target > kMaxObjectIndex) return nullptr;
    CInstance* best = nullptr;
    float bestDistance = start;
    ScanTarget(target, [&](CInstance* instance) {
        const float dx = instance->x - x, dy = instance->y - y;
        const float distance = dx * dx + dy * dy;
        if (better(distance, bestDistance)) {
            best = instance;
            bestDistance = distance;
        }
        return true;
    });
    return best;
}

}  // namespace

bool Query_MatchesTarget(const CInstance* instance, int32_t target) {
    if (target == QUERY_ALL) return true;
    if (target > kMaxObjectIndex) return instance->id == target;
    return instance->objectIndex == target || (instance->object != nullptr && instance->object->IsDescendantOf(target));
}

QueryPlan Query_PrepareIndex(int32_t target) {
    if (target > kMaxObjectIndex || !CollisionTree_InUse()) return QueryPlan::Scan;
    if (target == QUERY_ALL) {
        if (!CollisionTree_IndexesAllObjects()) {
            CollisionTree_SetIndexesAllObjects();
            Object_ForEach([](CObject* object) {
                if ((object->flags & (OBJECT_IN_COLLISION_EVENTS | OBJECT_INDEXED_ON_DEMAND)) != 0) return;
                object->flags |= OBJECT_INDEXED_ON_DEMAND;
                FileWhereQueried(object, true);
            });
        }
        return QueryPlan::Index;
    }
    CObject* object = target >= 0 ? Object_Find(target) : nullptr;
    if (object == nullptr || object->instancesWithDescendants.count == 0) return QueryPlan::Nothing;
    const RTree* tree = CollisionTree_Get();
    if (tree != nullptr && object->instancesWithDescendants.count < tree->Root()->level) return QueryPlan::Scan;
    if ((object->flags & (OBJECT_IN_COLLISION_EVENTS | OBJECT_INDEXED_ON_DEMAND)) != 0 ||
        CollisionTree_IndexesAllObjects()) {
        return QueryPlan::Index;
    }
    object->MarkIndexedOnDemand();
    FileWhereQueried(object, false);
    return QueryPlan::Index;
}

CInstance* Command_CollisionPoint(CInstance* self, float x, float y, int32_t target, bool precise, bool notMe,
                                  InstanceMatches* list) {
    return ShapeQuery(self, target, notMe, list, nullptr,
                      [&](CInstance* i) { return CInstance_CollidePoint(i, x, y, precise); });
}

CInstance* Command_CollisionEllipse(CInstance* self, float x1, float y1, float x2, float y2, int32_t target,
                                    bool precise, bool notMe, InstanceMatches* list) {
    return ShapeQuery(self, target, notMe, list, nullptr,
                      [&](CInstance* i) { return CInstance_CollideEllipse(i, x1, y1, x2, y2, precise); });
}

CInstance* Command_CollisionRectangle(CInstance* self, float x1, float y1, float x2, float y2, int32_t target,
                                      bool precise, bool notMe, InstanceMatches* list) {
    const auto indexSearch = [&](CInstance* skip, auto test) {
        return SearchIndex(RectOfCorners(x1, y1, x2, y2), target, skip, list, test);
    };
    return ShapeQuery(self, target, notMe, list, indexSearch,
                      [&](CInstance* i) { return CInstance_CollideRectangle(i, x1, y1, x2, y2, precise); });
}

// The index is walked along the line with its endpoints truncated; the line test decides.
CInstance* Command_CollisionLine(CInstance* self, float x1, float y1, float x2, float y2, int32_t target,
                                 bool precise, bool notMe, InstanceMatches* list) {
    const auto indexSearch = [&](CInstance* skip, auto test) {
        const auto search = [&](const RTree& tree, auto&& visit) {
            tree.SearchLine(Real_TruncateInt32(x1), Real_TruncateInt32(y1), Real_TruncateInt32(x2),
                            Real_TruncateInt32(y2), visit);
        };
        return SearchIndexBy(search, target, skip, list, test);
    };
    return ShapeQuery(self, target, notMe, list, indexSearch,
                      [&](CInstance* i) { return CInstance_CollideLine(i, x1, y1, x2, y2, precise); });
}

CInstance* Command_InstancePlace(CInstance* self, float x, float y, int32_t target, InstanceMatches* list) {
    const QueryPlan plan = Query_PrepareIndex(target);
    if (plan == QueryPlan::Nothing) return nullptr;
    const auto meets = [&](CInstance* i) { return CInstance_CollideInstance(i, self, true); };
    if (plan == QueryPlan::Scan) {
        const PlacedAt placed(self, x, y, false);
        return Scan(target, self, list, meets);
    }
    CollisionTree_FlushDirty();
    const TrialPosition trial(self, x, y);
    return SearchIndex(CollisionTree_RectOf(self), target, self, list, meets);
}

bool Command_PlaceMeeting(CInstance* self, int32_t target, float x, float y) {
    return Command_InstancePlace(self, x, y, target, nullptr) != nullptr;
}

// Unlike instance_place, the placement tests file self in the index where they try it, when it is filed.
bool Command_PlaceEmpty(CInstance* self, float x, float y, int32_t target) {
    const bool index = Query_PrepareIndex(target) == QueryPlan::Index;
    if (index) CollisionTree_FlushDirty();
    const PlacedAt placed(self, x, y, index);
    const auto meets = [&](CInstance* i) { return CInstance_CollideInstance(i, self, true); };
    if (index) return SearchIndex(CollisionTree_RectOf(self), target, self, nullptr, meets) == nullptr;
    return Scan(target, self, nullptr, meets) == nullptr;
}

bool Command_PlaceFree(CInstance* self, float x, float y) {
    const bool index = CollisionTree_InUse();
    if (index) CollisionTree_FlushDirty();
    const PlacedAt placed(self, x, y, index);
    const auto blocks = [&](CInstance* i) {
        return (i->flags & INSTANCE_SOLID) != 0 && CInstance_CollideInstance(i, self, true);
    };
    if (index) return SearchIndex(CollisionTree_RectOf(self), QUERY_ALL, self, nullptr, blocks) == nullptr;
    return Scan(QUERY_ALL, self, nullptr, blocks) == nullptr;
}

CInstance* Command_InstancePosition(float x, float y, int32_t target, InstanceMatches* list) {
    return Scan(target, nullptr, list, [&](CInstance* i) { return CInstance_CollidePoint(i, x, y, true); });
}

bool Command_PositionMeeting(float x, float y, int32_t target) {
    return Command_InstancePosition(x, y, target, nullptr) != nullptr;
}

CInstance* Command_InstanceNearest(float x, float y, int32_t target) {
    return ExtremeInstance(x, y, target, FLT_MAX, [](float d, float best) { return d < best; });
}

CInstance* Command_InstanceFurthest(float x, float y, int32_t target) {
    return ExtremeInstance(x, y, target, -1.0f, [](float d, float best) { return d > best; });
}

int32_t Instance_Number(int32_t target) {
    int32_t count = 0;
    ScanTarget(target, [&](CInstance*) { return ++count, true; });
    const CObject* object = target >= 0 && target <= kMaxObjectIndex ? Object_Find(target) : nullptr;
    if (object == nullptr) return count;
    // Instances changed into the object or activated this step join its lists only when the step applies them.
    for (const PendingInstanceList* pending : {&Instance_ObjectChangeList, &Instance_ActivationChangeList}) {
        for (int32_t n = 0; n < pending->count; ++n) {
            if (PendingInstance_JoinsWalk(pending->items[n], target, &object->instancesWithDescendants)) ++count;
        }
    }
    return count;
}
