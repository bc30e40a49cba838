#include "game/pathfinding/node_graph_drawing.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/game_variables.h"
#include "game/pathfinding/node_graph.h"
#include "game/testing/builtin_recorder.h"
#include "game/testing/game_code_fixture.h"

namespace node_graph_drawing_test {

using core_testing::Arg;
using core_testing::Call;
using game_testing::List;
using kzl::Value;

using Calls = std::vector<std::string>;

constexpr int kOneWay = 255;
constexpr int kTwoWay = 65280;

class NodeGraphDrawing : public game_testing::GameCodeTest {
protected:
    Value Node(double x, double y) { return Run(kzl_Script_pathfinder_node_create, x, y, 0); }
    void Connect(const Value& from, std::initializer_list<Arg> to) {
        Run(kzl_Script_pathfinder_node_add_connections, from, List(to));
    }
    static Arg Of(const Value& node) { return Arg(*node.Raw()); }

    // The drawing built-ins record rather than draw once the fixture has registered them.
    void SetUp() override {
        GameCodeTest::SetUp();
        m_recorder.emplace(std::initializer_list<const char*>{"draw_set_colour", "draw_circle", "draw_arrow",
                                                              "draw_line_width", "draw_text",
                                                              "draw_text_ext_transformed_colour"});
    }
    void TearDown() override {
        m_recorder.reset();
        GameCodeTest::TearDown();
    }
    game_testing::BuiltinRecorder& Drawn() { return *m_recorder; }

private:
    std::optional<game_testing::BuiltinRecorder> m_recorder;
};

// The array's indices are written, not the handles (the first nodes made are not in the array).
TEST_F(NodeGraphDrawing, NodesAreDiscsAndNumberedByTheirPlaceInTheArray) {
    Node(0, 0);
    const Value nodes = game_testing::Array({Node(10, 20).Real(), Node(-5, 7.5).Real(), Node(30, 40).Real()});
    EXPECT_EQ(Run(kzl_Script_pathfinder_node_debug_draw_nodes, nodes, kOneWay, 6).Real(), 0);
    EXPECT_EQ(Drawn().Take(), (Calls{"draw_set_colour(255)", "draw_circle(10, 20, 6, 0)", "draw_circle(-5, 7.5, 6, 0)",
                                     "draw_circle(30, 40, 6, 0)"}));
    EXPECT_EQ(Run(kzl_Script_pathfinder_node_debug_draw_node_numbers, nodes, kTwoWay).Real(), 0);
    EXPECT_EQ(Drawn().Take(), (Calls{"draw_set_colour(65280)", "draw_text(10, 20, \"0\")", "draw_text(-5, 7.5, \"1\")",
                                     "draw_text(30, 40, \"2\")"}));
    EXPECT_TRUE(errors.All().empty());
}

// A leads to B, which leads back; to C, which does not; to D, which has no connection list and so keeps the colour
// of the arrow before; and to a handle that is no node.
TEST_F(NodeGraphDrawing, ConnectionsAreArrowsColouredByWhetherTheyLeadBack) {
    const Value a = Node(0, 0);
    const Value b = Node(100, 0);
    const Value c = Node(0, 100);
    const Value d = Node(-50, -50);
    Connect(b, {Of(a)});
    Connect(c, {Of(b)});
    Connect(a, {Of(c), Of(b), Of(d), 999});
    EXPECT_EQ(Run(kzl_Script_pathfinder_node_debug_draw_connections, a, kOneWay, kTwoWay).Real(), 0);
    EXPECT_EQ(Drawn().Take(), (Calls{"draw_set_colour(255)", "draw_arrow(0, 0, 0, 100, 16)", "draw_set_colour(65280)",
                                     "draw_arrow(0, 0, 100, 0, 16)", "draw_arrow(0, 0, -50, -50, 16)"}));
    // A node without connections draws nothing.
    Run(kzl_Script_pathfinder_node_debug_draw_connections, d, kOneWay, kTwoWay);
    EXPECT_TRUE(Drawn().Calls().empty());
    EXPECT_TRUE(errors.All().empty());
}

TEST_F(NodeGraphDrawing, EachCostIsWrittenAtTheMiddleOfItsConnectionTurnedAlongIt) {
    const Value a = Node(0, 0);
    Connect(a, {Of(Node(100, 0)), Of(Node(0, 100)), Of(Node(-10, 0))});
    // Without a cost list nothing is drawn, not even the arrows.
    Run(kzl_Script_pathfinder_node_debug_draw_connection_costs, a, kOneWay);
    EXPECT_TRUE(Drawn().Calls().empty());
    Run(kzl_Script_pathfinder_node_add_connected_costs, a, List({3, 12.5, 1}));
    EXPECT_EQ(Run(kzl_Script_pathfinder_node_debug_draw_connection_costs, a, kOneWay).Real(), 0);
    EXPECT_EQ(Drawn().Take(),
              (Calls{"draw_text_ext_transformed_colour(50, 0, \"3\", -1, 200, 1, 1, 0, 255, 255, 255, 255, 1)",
                     "draw_arrow(0, 0, 100, 0, 16)",
                     "draw_text_ext_transformed_colour(0, 50, \"12.50\", -1, 200, 1, 1, 270, 255, 255, 255, 255, 1)",
                     "draw_arrow(0, 0, 0, 100, 16)",
                     "draw_text_ext_transformed_colour(-5, 0, \"1\", -1, 200, 1, 1, 180, 255, 255, 255, 255, 1)",
                     "draw_arrow(0, 0, -10, 0, 16)"}));
    EXPECT_TRUE(errors.All().empty());
}

// Each step is a line from the later node back to the earlier one and an arrow towards the later; the last node's
// position stays in the calling instance's X and Y. Fewer than two nodes (or no list) only set the colour.
TEST_F(NodeGraphDrawing, ARouteIsHighlightedStepByStep) {
    const Value route = List({Of(Node(0, 0)), Of(Node(100, 0)), Of(Node(100, 50))});
    EXPECT_EQ(Run(kzl_Script_pathfinder_node_highlight_path, route, kTwoWay).Real(), 0);
    EXPECT_EQ(Drawn().Take(),
              (Calls{"draw_set_colour(65280)", "draw_line_width(100, 0, 0, 0, 4)", "draw_arrow(0, 0, 100, 0, 16)",
                     "draw_line_width(100, 50, 100, 0, 4)", "draw_arrow(100, 0, 100, 50, 16)"}));
    EXPECT_EQ(Value(Global(var::X)).Real(), 100);
    EXPECT_EQ(Value(Global(var::Y)).Real(), 50);
    for (const Value& list : {List({Of(Node(5, 5))}), List({}), Value(-1)}) {
        Run(kzl_Script_pathfinder_node_highlight_path, list, kOneWay);
        EXPECT_EQ(Drawn().Take(), Calls{"draw_set_colour(255)"}) << list.Real();
    }
    EXPECT_TRUE(errors.All().empty());
}

}  // namespace node_graph_drawing_test
