#include "game/pathfinding/node_graph_search.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/game_variables.h"
#include "game/pathfinding/node_graph.h"
#include "game/testing/game_code_fixture.h"

namespace node_graph_search_test {

using core_testing::Arg;
using core_testing::Call;
using game_testing::List;
using kzl::Value;

using CameFrom = std::map<std::string, std::string>;
using Costs = std::map<std::string, double>;

constexpr int kMap = 1;

class NodeSearch : public game_testing::GameCodeTest {
protected:
    void Add(const std::string& name, double x, double y, double type = 0) {
        m_nodes[name] = Run(kzl_Script_pathfinder_node_create, x, y, type);
    }
    // The connections from one node in order, with their costs (none: the node gets no cost list).
    void Connect(const std::string& from, const std::vector<std::string>& to, const std::vector<double>& costs) {
        const Value nodes = List({});
        for (const std::string& name : to) Call("ds_list_add", {Arg(*nodes.Raw()), Arg(*Node(name).Raw())});
        Run(kzl_Script_pathfinder_node_add_connections, Node(from), nodes);
        if (costs.empty()) return;
        const Value values = List({});
        for (double cost : costs) Call("ds_list_add", {Arg(*values.Raw()), cost});
        Run(kzl_Script_pathfinder_node_add_connected_costs, Node(from), values);
    }
    const Value& Node(const std::string& name) { return m_nodes.at(name); }
    std::string Name(double handle) const {
        for (const auto& [name, node] : m_nodes) {
            if (node.Real() == handle) return name;
        }
        return "?";
    }

    // A search's map by node name: to the name of the node it was reached from, or to its cost.
    CameFrom NamesIn(const Value& map) const {
        CameFrom named;
        for (const auto& [key, value] : Entries(map)) named[Name(key)] = Name(value);
        return named;
    }
    Costs CostsIn(const Value& map) const {
        Costs named;
        for (const auto& [key, value] : Entries(map)) named[Name(key)] = value;
        return named;
    }

    // How many structures of a kind exist: a search leaves only the map it returns.
    static int Count(int kind) {
        int n = 0;
        for (int handle = 0; handle < 64; ++handle) n += Call("ds_exists", {handle, kind}).v.real > 0.5 ? 1 : 0;
        return n;
    }
    static std::vector<int> Counts() { return {Count(1), Count(2), Count(4), Count(6)}; }

    // A map made by a search, its structures checked: one map more than before, and it is the returned one.
    template <typename... A>
    Value Search(CompiledScript search, const A&... args) {
        std::vector<int> expected = Counts();
        expected[0] += 1;
        const Value map = Run(search, args...);
        EXPECT_EQ(Call("ds_exists", {Arg(*map.Raw()), kMap}).v.real, 1);
        EXPECT_EQ(Counts(), expected);
        return map;
    }

    double Instance(var::Slot slot) { return Value(kzl::Slot(GlobalObject, slot)).Real(); }

private:
    static std::map<double, double> Entries(const Value& map) {
        std::map<double, double> entries;
        const double size = Call("ds_map_size", {Arg(*map.Raw())}).v.real;
        core_testing::Result key = Call("ds_map_find_first", {Arg(*map.Raw())});
        for (int i = 0; i < size; ++i) {
            entries[key.v.real] = Call("ds_map_find_value", {Arg(*map.Raw()), Arg(key.v)}).v.real;
            key = Call("ds_map_find_next", {Arg(*map.Raw()), Arg(key.v)});
        }
        return entries;
    }

    std::map<std::string, Value> m_nodes;
};

// B and C are one step from A; the greedy search takes C first, being nearer the goal E by the estimate, and so
// reaches D from C, where the breadth-first search reaches it from B. Steps are one-way: nothing leads back to A.
class FirstReach : public NodeSearch {
protected:
    void SetUp() override {
        NodeSearch::SetUp();
        Add("A", 0, 0);
        Add("B", 0, -100);
        Add("C", 100, 0);
        Add("D", 100, -100);
        Add("E", 200, 0);
        Connect("A", {"B", "C"}, {});
        Connect("B", {"D"}, {});
        Connect("C", {"D"}, {});
        Connect("D", {"E"}, {});
        Run(kzl_Script_pathfinder_node_set_node_size, 100);
    }
};

TEST_F(FirstReach, EachNodeIsReachedOnceFromTheNodeThatGotThereFirst) {
    const struct {
        CompiledScript search;
        const char *start, *goal;
        CameFrom cameFrom;
    } cases[] = {
        {kzl_Script_pathfinder_node_breadth_first_search,
         "A",
         "E",
         {{"A", "A"}, {"B", "A"}, {"C", "A"}, {"D", "B"}, {"E", "D"}}},
        {kzl_Script_pathfinder_node_greedy_first_search,
         "A",
         "E",
         {{"A", "A"}, {"B", "A"}, {"C", "A"}, {"D", "C"}, {"E", "D"}}},
        // A one-way step is not taken backwards: the goal is missing, every node reached is there.
        {kzl_Script_pathfinder_node_breadth_first_search, "B", "A", {{"B", "B"}, {"D", "B"}, {"E", "D"}}},
        {kzl_Script_pathfinder_node_greedy_first_search, "B", "A", {{"B", "B"}, {"D", "B"}, {"E", "D"}}},
        {kzl_Script_pathfinder_node_breadth_first_search, "C", "C", {{"C", "C"}}},
        {kzl_Script_pathfinder_node_greedy_first_search, "C", "C", {{"C", "C"}}},
    };
    for (const auto& c : cases) {
        const Value map = Search(c.search, 0, Node(c.start), Node(c.goal));
        EXPECT_EQ(NamesIn(map), c.cameFrom) << c.start << " to " << c.goal;
    }
    EXPECT_TRUE(Lines().empty());
    EXPECT_TRUE(errors.All().empty());
}

TEST_F(FirstReach, TheSearchesLeaveTheirWorkingValuesInTheCallingInstance) {
    Search(kzl_Script_pathfinder_node_breadth_first_search, 0, Node("A"), Node("E"));
    EXPECT_EQ(Name(Instance(var::current)), "E");
    EXPECT_EQ(Name(Instance(var::next)), "E");
    EXPECT_EQ(Instance(var::i), 1);  // past the end of D's one connection
    Global(var::i) = 9;
    Search(kzl_Script_pathfinder_node_greedy_first_search, 0, Node("A"), Node("E"));
    EXPECT_EQ(Instance(var::i), 1);
    EXPECT_EQ(Instance(var::priority), 0);  // E's estimate
}

// Two routes from A to D: through B (1 + 10) found first, through C (5 + 1) found second and cheaper. E is one step
// past D; Z stands where E does but nothing leads to it. C is of type 2.
class CheapestRoute : public NodeSearch {
protected:
    void SetUp() override {
        NodeSearch::SetUp();
        Add("A", 0, 0);
        Add("B", 100, 0);
        Add("C", 0, 100, 2);
        Add("D", 100, 100);
        Add("E", 200, 100);
        Add("Z", 200, 100);
        Connect("A", {"B", "C"}, {1, 5});
        Connect("B", {"D"}, {10});
        Connect("C", {"D"}, {1});
        Connect("D", {"E"}, {1});
        Run(kzl_Script_pathfinder_node_set_node_size, 100);
        typeCosts = Run(kzl_Script_pathfinder_node_create_type_map, 1);
        Call("ds_map_add", {Arg(*typeCosts.Raw()), 2, 20});
    }

    Value typeCosts;
};

TEST_F(CheapestRoute, EveryNodeReachedHoldsItsCheapestRouteAndPredecessor) {
    const Costs plain = {{"A", 0}, {"B", 1}, {"C", 5}, {"D", 6}, {"E", 7}};
    const CameFrom plainFrom = {{"A", "A"}, {"B", "A"}, {"C", "A"}, {"D", "C"}, {"E", "D"}};
    // Entering C costs 20 more and every other node the default 1: the route through B is cheaper now.
    const Costs typed = {{"A", 0}, {"B", 2}, {"C", 25}, {"D", 13}, {"E", 15}};
    const CameFrom typedFrom = {{"A", "A"}, {"B", "A"}, {"C", "A"}, {"D", "B"}, {"E", "D"}};
    const struct {
        bool withTypes;
        const char* goal;
        Costs costs;
        CameFrom cameFrom;
    } cases[] = {
        {false, "E", plain, plainFrom},
        {true, "E", typed, typedFrom},
        {false, "Z", plain, plainFrom},          // unreachable: the frontier runs empty
        {false, "A", {{"A", 0}}, {{"A", "A"}}},  // the start itself
    };
    for (CompiledScript search :
         {kzl_Script_pathfinder_node_a_star_search, kzl_Script_pathfinder_node_dijkstra_search}) {
        for (const auto& c : cases) {
            const Value types = c.withTypes ? typeCosts : Value(-1);
            const Value costs = Search(search, 0, types, Node("A"), Node(c.goal), true);
            const Value cameFrom = Search(search, 0, types, Node("A"), Node(c.goal), false);
            EXPECT_EQ(CostsIn(costs), c.costs) << c.goal << c.withTypes;
            EXPECT_EQ(NamesIn(cameFrom), c.cameFrom) << c.goal << c.withTypes;
        }
    }
    // Any selector above one half picks the cost map.
    EXPECT_EQ(CostsIn(Search(kzl_Script_pathfinder_node_dijkstra_search, 0, -1, Node("A"), Node("E"), 2)), plain);
    EXPECT_TRUE(errors.All().empty());
}

// Each expansion is printed. D goes on the frontier twice; when the goal is unreachable its older entry comes out
// too and D is expanded again, at its cheaper cost, which offers E nothing cheaper: E is not expanded again.
TEST_F(CheapestRoute, AStarPrintsEachExpansionAndDijkstraNothing) {
    const auto at = [this](const char* name) {
        return "A* Currently at : " + std::to_string(int(Node(name).Real())) + "\n";
    };
    Search(kzl_Script_pathfinder_node_a_star_search, 0, -1, Node("A"), Node("E"), false);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"A* Started\n", at("A"), at("B"), at("C"), at("D"), at("E"),
                                                 "A* Found Goal\n"}));
    EXPECT_EQ(Instance(var::priority), 7);  // E's cost, estimated 0 further
    Lines().clear();
    Search(kzl_Script_pathfinder_node_a_star_search, 0, -1, Node("A"), Node("Z"), false);
    EXPECT_EQ(Lines(),
              (std::vector<std::string>{"A* Started\n", at("A"), at("B"), at("C"), at("D"), at("E"), at("D")}));
    Lines().clear();
    Search(kzl_Script_pathfinder_node_dijkstra_search, 0, -1, Node("A"), Node("E"), false);
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(Instance(var::COST), 1);  // the step from D to E, the last one looked at
    EXPECT_EQ(Instance(var::new_cost), 7);
}

// A node without a cost list is a dead end for the searches that price steps; a cost missing from a short list, or
// one that is not a number, prices its step at 0.
TEST_F(NodeSearch, ConnectionsWithoutCostsAreDeadEndsOrFreeSteps) {
    Add("P", 0, 0);
    Add("Q", 10, 0);
    Add("R", 20, 0);
    Add("S", 30, 0);
    Connect("P", {"Q", "R"}, {4});
    Connect("Q", {"S"}, {});
    Add("T", 40, 0);
    Connect("R", {"T"}, {});
    const Value text = List({"far"});
    Run(kzl_Script_pathfinder_node_add_connected_costs, Node("R"), text);
    Run(kzl_Script_pathfinder_node_set_node_size, 10);
    for (CompiledScript search :
         {kzl_Script_pathfinder_node_a_star_search, kzl_Script_pathfinder_node_dijkstra_search}) {
        EXPECT_EQ(CostsIn(Search(search, 0, -1, Node("P"), Node("S"), true)),
                  (Costs{{"P", 0}, {"Q", 4}, {"R", 0}, {"T", 0}}));
    }
    EXPECT_EQ(NamesIn(Search(kzl_Script_pathfinder_node_breadth_first_search, 0, Node("P"), Node("S"))),
              (CameFrom{{"P", "P"}, {"Q", "P"}, {"R", "P"}, {"S", "Q"}, {"T", "R"}}));
    EXPECT_TRUE(errors.All().empty());
}

}  // namespace node_graph_search_test
