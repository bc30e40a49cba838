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
};
std::vector<PairSearchAnswer> g_pairAnswers;
// Whether the query of each place was searched for: a byte a query, so that the leaf walk's look-ups stay in the
// cache.
std::vector<uint8_t> g_pairSearched;
std::vector<CInstance*> g_pairFound;
// The filings in the tree's leaf order, each with its place in the list (kNotQuery for one that is no query) and
// its leaf.
struct PairSearchFiling {
    CInstance* instance;
    uint32_t place;
    const RTree::Node* leaf;
};
std::vector<PairSearchFiling> g_leafOrder;
// Each query's place in the list, by instance, looked up once a filing a pass, when the filings are marked: the
// searches then read a found instance's place (and object index) from its mark in the tree's leaf, beside its box,
// rather than from this table or from its record.
InstanceMap<uint32_t> g_queryPlaces;

// A filing's mark: its object index in the low half, its place in the list in the high half.
constexpr uint32_t kNotQuery = 0x7FFFFFFF;
// Set in the place half for an instance whose object is not the one its index names (one that runs no object):
// the searches then read its object from its record.
constexpr uint32_t kOwnObject = 0x80000000u;

// Queries close together in the tree's leaf order are searched for in groups of this many: one descent serves them
// all.
constexpr size_t kPairSearchGroup = 16;
// How many filings ahead of the one taken their queries' records are fetched, so that the walk and a group's
// searches need not wait on each in turn. Farther ahead, the queries' leaves are fetched, and then their parents:
// a group's search reads its members' leaves and those around them, which the marking read long before.
constexpr size_t kPairSearchFetchAhead = 8;
constexpr size_t kPairSearchParentAhead = 24;
constexpr size_t kPairSearchLeafAhead = 40;
// How many queries ahead of the one filed into the place table its slot there is fetched.
constexpr size_t kPairPlaceAhead = 16;

// The queries gathered for one search, by their places in the list, and what the search kept: a member's index and
// the instance found.
struct PairSearchGroup {
    std::array<uint32_t, kPairSearchGroup> places{};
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
// subtree it need not have. A mark's low six bits are its object index's: its kind is that of the index.
uint64_t PairSearchKindOfIndex(int32_t objectIndex) {
    return uint64_t{1} << (static_cast<uint32_t>(objectIndex) & 63u);
}

// By object index, the kinds an object's instances may pair with: those its collision events name and those of the
// objects whose collision events name it; and the object itself. Made again each pass, as events can be added
// while the game runs.
std::vector<uint64_t> g_pairWants;
std::vector<const CObject*> g_pairObjects;

void MakePairSearchWants() {
    int32_t size = 0;
    Object_ForEach([&size](const CObject* object) { size = std::max(size, object->objectIndex + 1); });
    g_pairWants.assign(static_cast<size_t>(std::clamp(size, 0, kMaxObjectIndex + 1)), 0);
    g_pairObjects.assign(g_pairWants.size(), nullptr);
    Object_ForEach([](const CObject* object) {
        const int32_t index = object->objectIndex;
        const bool indexed = index >= 0 && static_cast<size_t>(index) < g_pairWants.size();
        if (indexed) g_pairObjects[static_cast<size_t>(index)] = object;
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

// The object of the index, null for an index no object has.
const CObject* PairSearchObjectAt(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= g_pairObjects.size()) return nullptr;
    return g_pairObjects[static_cast<size_t>(index)];
}

// Whatever either test of PairSearchHasEvent can pair the query with: the events of the object it runs, and those
// of objects naming its object index. An index no object has wants everything.
uint64_t PairSearchWantsOf(const CInstance* query) {
    const int32_t index = query->objectIndex;
    if (index < 0 || static_cast<size_t>(index) >= g_pairWants.size()) return ~uint64_t{0};
    return g_pairWants[static_cast<size_t>(index)];
}

void FetchPairSearchMark(const CInstance* instance) {
    g_queryPlaces.Fetch(instance);
    Collision_FetchLine(&instance->objectIndex);
    Collision_FetchLine(&instance->object);
}

uint64_t PairSearchMarkOf(const CInstance* instance) {
    const uint32_t* place = g_queryPlaces.Find(instance);
    uint32_t high = place != nullptr ? *place : kNotQuery;
    if (instance->object != PairSearchObjectAt(instance->objectIndex)) high |= kOwnObject;
    return (uint64_t{high} << 32) | static_cast<uint32_t>(instance->objectIndex);
}

// An unordered pair is taken once, from the first of its instances on the list. Each member's answer is put
// together from what the group's search kept, in the order found.
void SearchGroupForPairs(const RTree& tree, std::span<CInstance* const> queries) {
    PairSearchGroup& group = g_pairGroup;
    group.kept.clear();
    const std::span rects(group.rects.data(), group.count);
    const std::span wants(group.wants.data(), group.count);
    tree.SearchGroup(rects, wants, [&group, queries](int32_t member, CInstance* found, uint64_t mark) {
        const auto m = static_cast<size_t>(member);
        const uint32_t place = group.places[m];
        const auto high = static_cast<uint32_t>(mark >> 32);
        const uint32_t foundPlace = high & ~kOwnObject;
        if (found == queries[place] || foundPlace < place) return;
        const auto foundIndex = static_cast<int32_t>(static_cast<uint32_t>(mark));
        const CObject* foundObject = (high & kOwnObject) != 0 ? found->object : PairSearchObjectAt(foundIndex);
        if (PairSearchHasEvent(group.objects[m], foundIndex) ||
            PairSearchHasEvent(foundObject, group.objectIndices[m])) {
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

void AddToPairSearchGroup(const RTree& tree, std::span<CInstance* const> queries, uint32_t place) {
    PairSearchGroup& group = g_pairGroup;
    g_pairSearched[place] = 1;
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
    g_pairSearched.assign(queries.size(), 0);
    g_pairGroup.count = 0;
    g_queryPlaces.Clear();
    for (size_t i = 0; i < queries.size(); ++i) {
        if (i + kPairPlaceAhead < queries.size()) g_queryPlaces.Fetch(queries[i + kPairPlaceAhead]);
        g_queryPlaces[queries[i]] = static_cast<uint32_t>(i);
    }
    // An instance filed more than once is met more than once; one not filed at all is searched for afterwards.
    MakePairSearchWants();
    g_leafOrder.clear();
    tree.MarkKinds(PairSearchMarkOf, FetchPairSearchMark,
                   [](CInstance* instance, uint64_t mark, const RTree::Node* leaf) {
                       g_leafOrder.push_back({instance, static_cast<uint32_t>(mark >> 32) & ~kOwnObject, leaf});
                   });
    const size_t filings = g_leafOrder.size();
    for (size_t i = 0; i < filings; ++i) {
        // A leaf holds a few filings one after another: it and its parent are fetched at its first.
        const auto firstOfLeaf = [](size_t at) {
            return g_leafOrder[at].place != kNotQuery && (at == 0 || g_leafOrder[at - 1].leaf != g_leafOrder[at].leaf);
        };
        if (i + kPairSearchLeafAhead < filings && firstOfLeaf(i + kPairSearchLeafAhead)) {
            RTree::FetchNode(g_leafOrder[i + kPairSearchLeafAhead].leaf);
        }
        if (i + kPairSearchParentAhead < filings && firstOfLeaf(i + kPairSearchParentAhead)) {
            if (const RTree::Node* parent = g_leafOrder[i + kPairSearchParentAhead].leaf->parent) {
                RTree::FetchNode(parent);
            }
        }
        if (i + kPairSearchFetchAhead < filings) {
            const PairSearchFiling& ahead = g_leafOrder[i + kPairSearchFetchAhead];
            if (ahead.place != kNotQuery) {
                Collision_FetchLine(&ahead.instance->bboxLeft);
                Collision_FetchLine(&ahead.instance->objectIndex);
                Collision_FetchLine(&ahead.instance->object);
            }
        }
        const uint32_t place = g_leafOrder[i].place;
        if (place == kNotQuery || g_pairSearched[place] != 0) continue;
        AddToPairSearchGroup(tree, queries, place);
    }
    for (size_t i = 0; i < queries.size(); ++i) {
        if (g_pairSearched[i] == 0) AddToPairSearchGroup(tree, queries, static_cast<uint32_t>(i));
    }
    if (g_pairGroup.count > 0) SearchGroupForPairs(tree, queries);
    for (size_t i = 0; i < queries.size(); ++i) {
        for (uint32_t f = g_pairAnswers[i].begin; f < g_pairAnswers[i].end; ++f) {
            pairs.emplace_back(queries[i], g_pairFound[f]);
        }
    }
}
