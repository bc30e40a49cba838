// The pairs of the index's collision pass against searching the queries one after another in the list's order, on
// random crowded scenes (some with giants over much of the scene and instances far out at either end) and on boards
// of mixed sizes with many huge boxes or many queries the tree does not hold: the same pairs in the same order, also
// for instances that change object while filed, run none or run another object than their index's, for objects
// whose kinds do not tell their events, and for queries listed after the instances they meet.
#include "collision/collision_pair_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "collision/collision_tree.h"
#include "collision/testing/collision_world.h"
#include "core/instance.h"
#include "world/instance_lifecycle.h"
#include "world/object.h"

namespace collision_pair_search_test {

void Collide(CInstance*, CInstance*) {}

const CompiledFunction kFunctions[] = {{"collide", Collide, nullptr}};

bool HasEvent(const CInstance* instance, const CInstance* other) {
    return instance->object != nullptr && instance->object->HasEvent(EVENT_COLLISION, other->objectIndex);
}

// Each query searched for in turn, skipping itself, the queries before it and instances without an event either way.
CollisionSearchPairs SearchedInListOrder(const RTree& tree, const std::vector<CInstance*>& queries) {
    CollisionSearchPairs pairs;
    std::unordered_set<const CInstance*> searched;
    for (CInstance* query : queries) {
        int32_t hits = 0;
        tree.Search(CollisionTree_RectOf(query), hits, [&](CInstance* found) {
            if (found != query && !searched.contains(found) && (HasEvent(query, found) || HasEvent(found, query))) {
                pairs.emplace_back(query, found);
            }
            return true;
        });
        searched.insert(query);
    }
    return pairs;
}

void PlaceAt(CInstance* instance, float x, float y) {
    instance->x = x;
    instance->y = y;
    CInstance_ComputeBoundingBox(instance, false);
}

// Moves every filed instance but kept by a step each way, passing over one in skipOneIn of them.
void MoveFiled(RTree& tree, const std::vector<CInstance*>& filed, const CInstance* kept, uint32_t skipOneIn,
               std::mt19937& random, std::uniform_real_distribution<float>& step) {
    for (CInstance* instance : filed) {
        if (instance == kept || random() % skipOneIn == 0) continue;
        const RTreeRect before = CollisionTree_RectOf(instance);
        PlaceAt(instance, instance->x + step(random), instance->y + step(random));
        tree.Unfile(before, instance);
        tree.Insert(CollisionTree_RectOf(instance), instance);
    }
}

struct Scene {
    const char* name;
    float giantScale;  // every 50th instance scaled up by this much
    float farOut;      // every 40th instance placed this far from the origin, either way
};

class CollisionPairSearchScenes : public ::testing::TestWithParam<Scene> {};

TEST_P(CollisionPairSearchScenes, FindsThePairsOfSearchingInListOrder) {
    const Scene scene = GetParam();
    CollisionWorld world{kFunctions, false};
    // Bugs collide with bugs and rocks, rocks with grass; grass has no event of its own, and dust none either way.
    const int32_t bug = world.AddObject(kBox32, false);
    const int32_t rock = world.AddObject(kBox32, false);
    const int32_t grass = world.AddObject(kBox32, false);
    const int32_t dust = world.AddObject(kBox32, false);
    world.World().AddEvent(bug, EVENT_COLLISION, bug, 0);
    world.World().AddEvent(bug, EVENT_COLLISION, rock, 0);
    world.World().AddEvent(rock, EVENT_COLLISION, grass, 0);
    world.World().Link();

    std::mt19937 random(7);
    std::uniform_real_distribution<float> place(0, 800), step(-12, 12);
    RTree tree;
    std::vector<CInstance*> filed;
    const int32_t objects[] = {bug, rock, grass, dust};
    for (int i = 0; i < 400; ++i) {
        CInstance* instance = Command_CreateInstance(objects[i % 4], 0, 0);
        if (i % 50 == 7) instance->imageXscale = instance->imageYscale = scene.giantScale;
        const float far = i % 80 == 3 ? -scene.farOut : i % 80 == 43 ? scene.farOut : 0;
        PlaceAt(instance, place(random) + far, place(random) + far);
        tree.Insert(CollisionTree_RectOf(instance), instance);
        filed.push_back(instance);
    }
    // One instance filed twice (met twice by searches and by the leaf walk) and one searched for but not filed.
    tree.Insert(CollisionTree_RectOf(filed[5]), filed[5]);
    CInstance* unfiled = Command_CreateInstance(bug, 0, 0);
    PlaceAt(unfiled, 400, 400);

    size_t compared = 0;
    for (int32_t pass = 0; pass < 30; ++pass) {
        // Now and then instances change object where they are filed: they pair by their new object from then on.
        for (int change = 0; change < 3; ++change) {
            CInstance_SetObjectIndex(filed[random() % filed.size()], objects[random() % 4]);
        }
        // Now and then one runs no object while its index still names the bugs: others' events with bugs pair
        // with it, its own object has none.
        if (pass % 4 == 1) Instance_SetObjectIndex(filed[random() % filed.size()], -1, false);
        MoveFiled(tree, filed, filed[5], 2, random, step);
        // A shuffled part of the instances, now and then the unfiled one or none at all.
        std::vector<CInstance*> queries = filed;
        queries.push_back(unfiled);
        std::shuffle(queries.begin(), queries.end(), random);
        queries.resize(pass % 10 == 9 ? 0 : random() % queries.size());

        CollisionSearchPairs pairs;
        CollisionPairSearch_Find(tree, queries, pairs);
        const CollisionSearchPairs expected = SearchedInListOrder(tree, queries);
        ASSERT_EQ(pairs, expected) << "pass " << pass;
        compared += pairs.size();
    }
    EXPECT_GT(compared, 500u) << "the scenes are crowded enough to tell orders apart";
}

INSTANTIATE_TEST_SUITE_P(, CollisionPairSearchScenes,
                         ::testing::Values(Scene{"Even", 1, 0}, Scene{"Giants", 40, 0},
                                           Scene{"FarOut", 1, 1.0e8f}, Scene{"GiantsAndFarOut", 25, 3.0e5f}),
                         [](const ::testing::TestParamInfo<Scene>& info) { return std::string(info.param.name); });

// A random board: boxes of mixed sizes, every hugeEvery-th scaled up by hugeScale, over a square of side side.
struct Board {
    const char* name;
    uint32_t seed;
    int instances;
    float side;
    int hugeEvery;
    float hugeScale;
    int unfiled;  // instances searched for that the tree does not hold
};

class CollisionPairSearchBoards : public ::testing::TestWithParam<Board> {};

// Against the plain searches on boards of objects with events both ways, one way and none: with an instance filed
// twice, several not filed at all, one running no object and one running an object other than its index's.
TEST_P(CollisionPairSearchBoards, FindsThePairsOfSearchingInListOrder) {
    const Board board = GetParam();
    CollisionWorld world{kFunctions, false};
    // Ants with ants and with deer both ways; ants with beetles and beetles with clover one way; stones with none.
    std::array<int32_t, 5> objects{};
    for (int32_t& object : objects) object = world.AddObject(kBox32, false);
    const auto [ant, beetle, clover, deer, stone] = objects;
    for (const auto& [object, other] : {std::pair{ant, ant}, {ant, beetle}, {ant, deer}, {deer, ant}, {beetle, clover}}) {
        world.World().AddEvent(object, EVENT_COLLISION, other, 0);
    }
    world.World().Link();

    std::mt19937 random(board.seed);
    std::uniform_real_distribution<float> place(0, board.side), scale(0.25f, 3), step(-20, 20);
    RTree tree;
    std::vector<CInstance*> filed, unfiled;
    for (int i = 0; i < board.instances + board.unfiled; ++i) {
        CInstance* instance = Command_CreateInstance(objects[random() % std::size(objects)], 0, 0);
        instance->imageXscale = scale(random);
        instance->imageYscale = i % board.hugeEvery == 0 ? board.hugeScale : scale(random);
        PlaceAt(instance, place(random), place(random));
        if (i >= board.instances) {
            unfiled.push_back(instance);
            continue;
        }
        tree.Insert(CollisionTree_RectOf(instance), instance);
        filed.push_back(instance);
    }
    tree.Insert(CollisionTree_RectOf(filed[1]), filed[1]);
    CInstance* objectless = filed[2];
    Instance_SetObjectIndex(objectless, -1, false);
    // A record running another object than its index names, as the object-change list leaves one between steps.
    CInstance* otherObject = filed[3];
    CObject* const ownObject = otherObject->object;
    otherObject->object = Object_Find(otherObject->objectIndex == ant ? beetle : ant);

    size_t compared = 0;
    for (int32_t pass = 0; pass < 12; ++pass) {
        MoveFiled(tree, filed, filed[1], 3, random, step);
        std::vector<CInstance*> queries = filed;
        queries.insert(queries.end(), unfiled.begin(), unfiled.end());
        std::shuffle(queries.begin(), queries.end(), random);
        queries.resize(queries.size() * static_cast<size_t>(1 + pass % 4) / 4);

        CollisionSearchPairs pairs;
        CollisionPairSearch_Find(tree, queries, pairs);
        ASSERT_EQ(pairs, SearchedInListOrder(tree, queries)) << "pass " << pass;
        compared += pairs.size();
    }
    otherObject->object = ownObject;
    EXPECT_GT(compared, 300u) << "the boards are crowded enough to tell orders apart";
}

INSTANTIATE_TEST_SUITE_P(, CollisionPairSearchBoards,
                         ::testing::Values(Board{"Sparse", 3, 300, 2000, 100, 30, 5},
                                           Board{"Crowded", 11, 500, 600, 60, 12, 8},
                                           Board{"ManyHuge", 19, 400, 900, 9, 20, 3},
                                           Board{"FewUnfiledMany", 29, 150, 500, 50, 8, 60}),
                         [](const ::testing::TestParamInfo<Board>& info) { return std::string(info.param.name); });

// count instances of the objects in turn, scattered over a square of the side and filed.
std::vector<CInstance*> FileScattered(RTree& tree, const std::vector<int32_t>& objects, int count, float side,
                                      uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> place(0, side);
    std::vector<CInstance*> filed;
    for (int i = 0; i < count; ++i) {
        CInstance* instance = Command_CreateInstance(objects[static_cast<size_t>(i) % objects.size()], 0, 0);
        PlaceAt(instance, place(random), place(random));
        tree.Insert(CollisionTree_RectOf(instance), instance);
        filed.push_back(instance);
    }
    return filed;
}

// The pass finds the pairs of searching the queries in list order, and more than atLeast of them.
void ExpectPairsOfListOrder(const RTree& tree, const std::vector<CInstance*>& queries, size_t atLeast) {
    CollisionSearchPairs pairs;
    CollisionPairSearch_Find(tree, queries, pairs);
    ASSERT_EQ(pairs, SearchedInListOrder(tree, queries));
    EXPECT_GT(pairs.size(), atLeast) << "the board is crowded enough to meet every object";
}

// Where the kinds no longer tell which objects have events, each pair found is asked of the objects: object indices
// 64 apart share a kind, and an event naming an index past the objects names the kind of one that is there. Ants
// collide with ants and with the index named; the objects after the ants have no events, one of them met by the ants.
TEST(CollisionPairSearch, PairsByTheObjectsEventsWhereKindsAreShared) {
    struct SharedKind {
        const char* name;
        int32_t metPastAnts;    // the object the ants meet, its index this far past theirs
        int32_t eventPastAnts;  // the ants' second event names the index this far past theirs (0: none)
        int32_t objectsPastAnts;
    };
    for (const SharedKind& shared :
         {SharedKind{"an object 64 past", 64, 0, 64}, SharedKind{"an event naming no object", 6, 70, 6}}) {
        SCOPED_TRACE(shared.name);
        CollisionWorld world{kFunctions, false};
        const int32_t ant = world.AddObject(kBox32, false);
        for (int32_t i = 0; i < shared.objectsPastAnts; ++i) world.AddObject(kBox32, false);
        world.World().AddEvent(ant, EVENT_COLLISION, ant, 0);
        if (shared.eventPastAnts != 0) world.World().AddEvent(ant, EVENT_COLLISION, ant + shared.eventPastAnts, 0);
        world.World().Link();

        RTree tree;
        ExpectPairsOfListOrder(tree, FileScattered(tree, {ant, ant + shared.metPastAnts}, 300, 500, 5), 100);
    }
}

// A query listed after every instance it could pair with finds none; one listed before some of them finds those. Units
// collide with blocks, which have no events; the blocks are listed after the first units and before the rest, some
// units left out of the list.
TEST(CollisionPairSearch, FindsThePairsOfBlocksListedAmongUnits) {
    CollisionWorld world{kFunctions, false};
    const int32_t unit = world.AddObject(kBox32, false);
    const int32_t block = world.AddObject(kBox32, false);
    world.World().AddEvent(unit, EVENT_COLLISION, block, 0);
    world.World().Link();
    RTree tree;
    std::vector<CInstance*> units, blocks;
    for (CInstance* instance : FileScattered(tree, {block, unit, unit, unit}, 400, 600, 13)) {
        (instance->objectIndex == block ? blocks : units).push_back(instance);
    }

    struct Listing {
        const char* name;
        int unitsAfterBlocks;
        int unitsUnlisted;
    };
    for (const Listing& listing :
         {Listing{"after all units", 0, 0}, Listing{"before some units", 40, 0}, Listing{"units unlisted", 0, 40}}) {
        SCOPED_TRACE(listing.name);
        const auto after = units.end() - listing.unitsAfterBlocks - listing.unitsUnlisted;
        std::vector<CInstance*> queries(units.begin(), after);
        queries.insert(queries.end(), blocks.begin(), blocks.end());
        queries.insert(queries.end(), after, after + listing.unitsAfterBlocks);
        ExpectPairsOfListOrder(tree, queries, 100);
    }
}

}  // namespace collision_pair_search_test
