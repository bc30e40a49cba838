#include "collision/collision_pair_search.h"

#include <algorithm>
#include <array>

#include "collision/collision_tree.h"
#include "collision/fetch_line.h"
#include "collision/instance_map.h"
#include "core/instance.h"
#include "world/object.h"

namespace {

// What each query's search kept, by the query's place in the list: its found instances lie in g_pairFound from
// begin to end. Kept between passes for their storage.
struct PairSearchAnswer {
    uint32_t begin = 0;
    uint32_t end = 0;
    bool searched = false;
};
std::vector<PairSearchAnswer> g_pairAnswers;
std::vector<CInstance*> g_pairFound;
std::vector<CInstance*> g_leafOrder;
// Each query's place in the list, by instance: the leaf walk and the searches look an instance up here, in a table a
// few bytes an instance, rather than in its record.
InstanceMap<uint32_t> g_queryPlaces;

// Queries close together in the tree's leaf order are searched for in groups of this many: one descent serves them
// all.
constexpr size_t kPairSearchGroup = 16;
// How many filings ahead of the one taken their places are fetched, and, nearer, the records of those that are
// queries, so that the walk and a group's searches need not wait on each in turn.
constexpr size_t kPairSearchPlaceAhead = 16;
constexpr size_t kPairSearchFetchAhead = 8;

// The queries gathered for one search, by their places in the list, and what the search kept: a member's index and
// the instance found.
struct PairSearchGroup {
    std::array<size_t, kPairSearchGroup> places{};
    std::array<RTreeRect, kPairSearchGroup> rects{};
    std::array<uint64_t, kPairSearchGroup> wants{};
    // The member's object and object index, read with its box: the searches' tests need not read its record again.
    std::array<const CObject*, kPairSearchGroup> objects{};
    std::array<int32_t, kPairSearchGroup> objectIndices{};
    size_t count = 0;
    std::vector<std::pair<uint32_t, CInstance*>> kept;
};
PairSearchGroup g_pairGroup;

bool PairSearchHasEvent(const CObject* object, int32_t otherIndex) {
    return object != nullptr && object->HasEvent(EVENT_COLLISION, otherIndex);
}

// An object index stands for one of 64 kinds: indices 64 apart share a kind, which only lets a search enter a
// subtree it need not have. An instance runs the object its index names (or none), so its index gives its kind.
uint64_t PairSearchKindOfIndex(int32_t objectIndex) {
    return uint64_t{1} << (static_cast<uint32_t>(objectIndex) & 63u);
}
uint64_t PairSearchKindOf(const CInstance* instance) { return PairSearchKindOfIndex(instance->objectIndex); }

// By object index, the kinds an object's instances may pair with: those its collision events name and those of the
// objects whose collision events name it. Made again each pass, as events can be added while the game runs.
std::vector<uint64_t> g_pairWants;

void MakePairSearchWants() {
    int32_t size = 0;
    Object_ForEach([&size](const CObject* object) { size = std::max(size, object->objectIndex + 1); });
    g_pairWants.assign(static_cast<size_t>(std::clamp(size, 0, kMaxObjectIndex + 1)), 0);
    Object_ForEach([](const CObject* object) {
        const int32_t index = object->objectIndex;
        const bool indexed = index >= 0 && static_cast<size_t>(index) < g_pairWants.size();
        for (int32_t slot = 0; slot < object->events.Capacity(); ++slot) {
            if (!object->events.Occupied(slot)) continue;
            const int64_t key = object->events.At(slot).key;
            if (EventKey_Type(key) != EVENT_COLLISION) continue;
            const int32_t other = EventKey_Subtype(key);
            if (indexed) g_pairWants[static_cast<size_t>(index)] |= PairSearchKindOfIndex(other);
            if (other >= 0 && static_cast<size_t>(other) < g_pairWants.size()) {
                g_pairWants[static_cast<size_t>(other)] |= PairSearchKindOfIndex(index);
            }
        }
    });
}

// Whatever either test of PairSearchHasEvent can pair the query with: the events of the object it runs, and those
// of objects naming its object index. An index no object has wants everything.
uint64_t PairSearchWantsOf(const CInstance* query) {
    const int32_t index = query->objectIndex;
    if (index < 0 || static_cast<size_t>(index) >= g_pairWants.size()) return ~uint64_t{0};
    return g_pairWants[static_cast<size_t>(index)];
}

// An unordered pair is taken once, from the first of its instances on the list. Each member's answer is put
// together from what the group's search kept, in the order found.
void SearchGroupForPairs(const RTree& tree, std::span<CInstance* const> queries) {
    PairSearchGroup& group = g_pairGroup;
    group.kept.clear();
    const std::span rects(group.rects.data(), group.count);
    const std::span wants(group.wants.data(), group.count);
    tree.SearchGroup(rects, wants, [&group, queries](int32_t member, CInstance* found) {
        const auto m = static_cast<size_t>(member);
        const size_t place = group.places[m];
        CInstance* query = queries[place];
        const uint32_t* foundPlace = g_queryPlaces.Find(found);
        const bool searchedEarlier = foundPlace != nullptr && *foundPlace < place;
        if (found != query && !searchedEarlier &&
            (PairSearchHasEvent(group.objects[m], found->objectIndex) ||
             PairSearchHasEvent(found->object, group.objectIndices[m]))) {
            group.kept.emplace_back(static_cast<uint32_t>(member), found);
        }
    });
    for (size_t member = 0; member < group.count; ++member) {
        PairSearchAnswer& answer = g_pairAnswers[group.places[member]];
        answer.begin = static_cast<uint32_t>(g_pairFound.size());
        for (const auto& [index, found] : group.kept) {
            if (index == member) g_pairFound.push_back(found);
        }
        answer.end = static_cast<uint32_t>(g_pairFound.size());
    }
    group.count = 0;
}

void AddToPairSearchGroup(const RTree& tree, std::span<CInstance* const> queries, size_t place) {
    PairSearchGroup& group = g_pairGroup;
    g_pairAnswers[place].searched = true;
    group.places[group.count] = place;
    group.rects[group.count] = CollisionTree_RectOf(queries[place]);
    group.wants[group.count] = PairSearchWantsOf(queries[place]);
    group.objects[group.count] = queries[place]->object;
    group.objectIndices[group.count] = queries[place]->objectIndex;
    if (++group.count == kPairSearchGroup) SearchGroupForPairs(tree, queries);
}

}  // namespace

void CollisionPairSearch_Find(RTree& tree, std::span<CInstance* const> queries, CollisionSearchPairs& pairs) {
    pairs.clear();
    g_pairFound.clear();
    g_pairAnswers.assign(queries.size(), PairSearchAnswer{});
    g_pairGroup.count = 0;
    g_queryPlaces.Clear();
    for (size_t i = 0; i < queries.size(); ++i) g_queryPlaces[queries[i]] = static_cast<uint32_t>(i);
    // An instance filed more than once is met more than once; one not filed at all is searched for afterwards.
    MakePairSearchWants();
    g_leafOrder.clear();
    tree.MarkKinds(PairSearchKindOf, [](CInstance* instance) { g_leafOrder.push_back(instance); });
    for (size_t i = 0; i < g_leafOrder.size(); ++i) {
        if (i + kPairSearchPlaceAhead < g_leafOrder.size()) {
            g_queryPlaces.Fetch(g_leafOrder[i + kPairSearchPlaceAhead]);
        }
        if (i + kPairSearchFetchAhead < g_leafOrder.size()) {
            const CInstance* ahead = g_leafOrder[i + kPairSearchFetchAhead];
            if (g_queryPlaces.Find(ahead) != nullptr) {
                Collision_FetchLine(&ahead->bboxLeft);
                Collision_FetchLine(&ahead->objectIndex);
                Collision_FetchLine(&ahead->object);
            }
        }
        const uint32_t* place = g_queryPlaces.Find(g_leafOrder[i]);
        if (place == nullptr || g_pairAnswers[*place].searched) continue;
        AddToPairSearchGroup(tree, queries, *place);
    }
    for (size_t i = 0; i < queries.size(); ++i) {
        if (!g_pairAnswers[i].searched) AddToPairSearchGroup(tree, queries, i);
    }
    if (g_pairGroup.count > 0) SearchGroupForPairs(tree, queries);
    for (size_t i = 0; i < queries.size(); ++i) {
        for (uint32_t f = g_pairAnswers[i].begin; f < g_pairAnswers[i].end; ++f) {
            pairs.emplace_back(queries[i], g_pairFound[f]);
        }
    }
}
