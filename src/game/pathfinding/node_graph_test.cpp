/*
 * Runs the node graph scripts inside the game code fixture and checks both what they return and
 * the data structures they leave behind. A node is handled as a map handle: tests make one with
 * the create script, pass it to other scripts, then read the map or lists back through the ds_
 * built-ins. Most expectations sit in tables of cases, so a new rule usually means a new row. The
 * node size is a global that outlives a single script call, so the estimate test sets or clears it
 * before each case. Each test ends by requiring that no error was reported.
 */
#include "game/pathfinding/node_graph.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game_variables.h"
#include "game/testing/game_code_fixture.h"

namespace node_graph_test {

using core_testing::Arg;
using core_testing::Call;
using game_testing::Items;
using game_testing::List;
using kzl::Value;

class NodeGraph : public game_testing::GameCodeTest {
protected:
    Value Node(double x, double y, const Value& type = 0) { return Run(kzl_Script_pathfinder_node_create, x, y, type); }
    // The key is an Arg because these maps are looked up both by text, such as "X" or "Default",
    // and by number, such as type 7.
    static Value Find(const Value& map, const Arg& key) {
        const core_testing::Result found = Call("ds_map_find_value", {Arg(*map.Raw()), key});
        return Value(&found.v);
    }
    // Flattening a list to doubles lets one comparison cover its length, order and values.
    static std::vector<double> Numbers(const Value& list) {
        std::vector<double> numbers;
        for (const Value& item : Items(list)) numbers.push_back(item.Real());
        return numbers;
    }
    static double Real(const char* name, std::initializer_list<Arg> args) { return Call(name, args).v.real; }
};

TEST_F(NodeGraph, ANodeHoldsItsPointAndTypeAndNoListsUntilGiven) {
    const Value node = Node(12, -7.5, "water");
    // The size pins the whole layout: an entry added to a new node fails here even while X, Y and
    // TYPE still read correctly.
    EXPECT_EQ(Real("ds_map_size", {Arg(*node.Raw())}), 5);
    EXPECT_EQ(Find(node, "X").Real(), 12);
    EXPECT_EQ(Find(node, "Y").Real(), -7.5);
    EXPECT_EQ(game_testing::Text(Find(node, "TYPE")), "water");
    // A node without lists answers -1 rather than an empty list, so callers have to test for a
    // list before walking it.
    EXPECT_EQ(Run(kzl_Script_pathfinder_node_get_connections, node).Real(), -1);
    EXPECT_EQ(Run(kzl_Script_pathfinder_node_get_costs, node).Real(), -1);
    EXPECT_TRUE(errors.All().empty());
}

// The first list handed over becomes the node's own, so what is added later shows in the first caller's list too;
// the lists added later are left as they were.
TEST_F(NodeGraph, TheFirstListGivenIsTheNodesOwnAndLaterOnesAreAppendedToIt) {
    const struct {
        CompiledScript add;
        CompiledScript get;
    } kinds[] = {
        {kzl_Script_pathfinder_node_add_connections, kzl_Script_pathfinder_node_get_connections},
        {kzl_Script_pathfinder_node_add_connected_costs, kzl_Script_pathfinder_node_get_costs},
    };
    for (const auto& kind : kinds) {
        const Value node = Node(0, 0);
        const Value first = List({4, 5});
        const Value second = List({6});
        EXPECT_EQ(Run(kind.add, node, first).Real(), 0);
        // Handles are compared, not contents: an equal handle shows that the node took over the
        // caller's list instead of copying it.
        EXPECT_EQ(Run(kind.get, node).Real(), first.Real());
        Run(kind.add, node, second);
        EXPECT_EQ(Run(kind.get, node).Real(), first.Real());
        EXPECT_EQ(Numbers(first), (std::vector<double>{4, 5, 6}));
        EXPECT_EQ(Numbers(second), (std::vector<double>{6}));
    }
    EXPECT_TRUE(errors.All().empty());
}

TEST_F(NodeGraph, ATypeCostsItsEntryOrTheDefaultWhenItHasNoPositiveOne) {
    const Value withFive = Run(kzl_Script_pathfinder_node_create_type_map, 1);
    Call("ds_map_add", {Arg(*withFive.Raw()), 2, 5});
    const Value withZero = Run(kzl_Script_pathfinder_node_create_type_map, 1);
    Call("ds_map_add", {Arg(*withZero.Raw()), 2, 0});
    const Value withNearZero = Run(kzl_Script_pathfinder_node_create_type_map, 1);
    // This cost is above 0, yet the default of 1 is expected: an entry this close to 0 does not
    // count as positive.
    Call("ds_map_add", {Arg(*withNearZero.Raw()), 2, 0.000005});
    const Value withNegative = Run(kzl_Script_pathfinder_node_create_type_map, 1);
    Call("ds_map_add", {Arg(*withNegative.Raw()), 2, -3});
    const Value defaultOnly = Run(kzl_Script_pathfinder_node_create_type_map, 1);
    const Value withNamedType = Run(kzl_Script_pathfinder_node_create_type_map, 1);
    Call("ds_map_add", {Arg(*withNamedType.Raw()), "swamp", 8});
    // Makes a map holding only type 7 at cost 3. Type 2 therefore finds neither an entry nor a
    // default in it and costs 0, while type 7 costs 3 further down.
    const Value single = Run(kzl_Script_pathfinder_node_add_type_cost, 7, 3);
    const struct {
        const Value* map;
        const char* namedType;  // null: the node's type is 2
        double cost;
    } cases[] = {
        {&withFive, nullptr, 5},     {&withZero, nullptr, 1},    {&withNearZero, nullptr, 1},
        {&withNegative, nullptr, 1}, {&defaultOnly, nullptr, 1}, {&withNamedType, "swamp", 8},
        {&single, nullptr, 0},  // no entry and no "Default": entering costs nothing
    };
    for (const auto& c : cases) {
        const Value node = c.namedType != nullptr ? Node(0, 0, c.namedType) : Node(0, 0, 2);
        EXPECT_EQ(Run(kzl_Script_pathfinder_node_get_type_cost, node, *c.map).Real(), c.cost) << c.map->Real();
    }
    // The one-entry map is a map of its own, without "Default".
    EXPECT_EQ(Real("ds_map_size", {Arg(*single.Raw())}), 1);
    EXPECT_EQ(Find(single, 7).Real(), 3);
    EXPECT_EQ(Run(kzl_Script_pathfinder_node_get_type_cost, Node(0, 0, 7), single).Real(), 3);
    EXPECT_EQ(Find(Run(kzl_Script_pathfinder_node_create_type_map, 2), "Default").Real(), 2);
    EXPECT_TRUE(errors.All().empty());
}

TEST_F(NodeGraph, TheEstimateIsTheSummedDifferenceInNodeUnits) {
    const Value origin = Node(0, 0);
    // The signed differences are added first, and the absolute value is taken of the sum: 64 + 32
    // = 96, and 96 / 32 = 3, but 5 - 5 = 0 although the nodes are apart. A size of 0.5 or -8
    // divides by 1 instead, leaving 96.
    const struct {
        double bx, by;
        double nodeSize;  // 0: never set
        double estimate;
    } cases[] = {
        {5, -5, 32, 0},                        // differences that cancel estimate nothing
        {64, 32, 32, 3},   {-64, -32, 32, 3},  // the absolute value of the sum
        {64, 32, 0.5, 96}, {64, 32, -8, 96},   // never divided by less than 1
        {64, 32, 0, 96},                       // before a node size is set, pixels
    };
    for (const auto& c : cases) {
        if (c.nodeSize != 0) {
            EXPECT_EQ(Run(kzl_Script_pathfinder_node_set_node_size, c.nodeSize).Real(), 0);
            // The size is stored exactly as given, even -8; the lower limit of 1 applies only when
            // the estimate divides.
            EXPECT_EQ(Value(Global(var::NODE_SIZE)).Real(), c.nodeSize);
        } else {
            // The case before left -8 in the global, so it is cleared here to bring back the state
            // before any size was set.
            Global(var::NODE_SIZE) = Value();
        }
        EXPECT_EQ(Run(kzl_Script_node_heuristic, origin, Node(c.bx, c.by)).Real(), c.estimate)
            << c.bx << "," << c.by << " size " << c.nodeSize;
    }
    EXPECT_TRUE(errors.All().empty());
}

TEST_F(NodeGraph, TheNthNearestNodeIsFoundOrMinusOne) {
    // The farthest node comes first in the array, so ranking by array order would fail. The
    // distances are 100, 50, 50 and 70, and the tie at 50 goes to the earlier element.
    const Value far = Node(100, 0);
    const Value tiedFirst = Node(30, 40);   // 50 from the point
    const Value tiedSecond = Node(-50, 0);  // 50 as well, later in the array
    const Value middle = Node(0, 70);
    const Value nodes = game_testing::Array({far.Real(), tiedFirst.Real(), tiedSecond.Real(), middle.Real()});
    // Ranks are truncated; below 1 or beyond the nodes no node is found (rather than what an empty queue gives).
    const struct {
        // Truncation turns 2.9 into rank 2, and 0.5 into 0, which finds nothing.
        double rank;
        const Value* node;  // null: -1
    } cases[] = {{1, &tiedFirst}, {2, &tiedSecond}, {3, &middle},   {4, &far},    {2.9, &tiedSecond},
                 {0, nullptr},    {-1, nullptr},    {0.5, nullptr}, {5, nullptr}, {40, nullptr}};
    for (const auto& c : cases) {
        const double found = Run(kzl_Script_pathfinder_node_closest_to_point, nodes, 0, 0, c.rank).Real();
        EXPECT_EQ(found, c.node != nullptr ? c.node->Real() : -1) << c.rank;
    }
    EXPECT_EQ(Run(kzl_Script_pathfinder_node_closest_to_point, Value(), 0, 0, 1).Real(), -1);
    // Whatever the script builds of these two kinds must be gone after every call above, including
    // those that answered -1.
    for (int kind : {4, 6}) {
        for (int handle = 0; handle < 8; ++handle) EXPECT_EQ(Real("ds_exists", {handle, kind}), 0) << kind;
    }
    EXPECT_TRUE(errors.All().empty());
}

TEST_F(NodeGraph, ANodeListBecomesAPathThroughTheNodesInOrderAtSpeedFactorOne) {
    // The first and last nodes are separate but share a position, so the path must keep repeated
    // points: three nodes give three points.
    const Value list = List({Arg(*Node(10, 20).Raw()), Arg(*Node(-5, 7.5).Raw()), Arg(*Node(10, 20).Raw())});
    const Value path = Run(kzl_Script_pathfinder_node_list_to_path, list);
    // Stops the test on a wrong count, since the loop below reads points 0 to 2.
    ASSERT_EQ(Real("path_get_number", {Arg(*path.Raw())}), 3);
    const struct { double x, y; } points[] = {{10, 20}, {-5, 7.5}, {10, 20}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Real("path_get_point_x", {Arg(*path.Raw()), i}), points[i].x) << i;
        EXPECT_EQ(Real("path_get_point_y", {Arg(*path.Raw()), i}), points[i].y) << i;
        EXPECT_EQ(Real("path_get_point_speed", {Arg(*path.Raw()), i}), 1) << i;
    }
    // The conversion leaves the node list alive, so it stays the caller's to destroy.
    EXPECT_EQ(Real("ds_exists", {Arg(*list.Raw()), 2}), 1);
    // An empty list still yields an existing path, with no points, which needs deleting like any
    // other.
    const Value empty = Run(kzl_Script_pathfinder_node_list_to_path, List({}));
    EXPECT_EQ(Real("path_exists", {Arg(*empty.Raw())}), 1);
    EXPECT_EQ(Real("path_get_number", {Arg(*empty.Raw())}), 0);
    for (const Value* p : {&path, &empty}) Call("path_delete", {Arg(*p->Raw())});
    EXPECT_TRUE(errors.All().empty());
}

}  // namespace node_graph_test
