#include "game/pathfinding/node_graph_drawing.h"

#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/pathfinding/node_graph.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

namespace {

constexpr int kArrowHeadSize = 16;

// The number of entries of a node array.
int32_t ArrayLength(kzl::Scope& s, const Value& nodes) {
    return static_cast<int32_t>(fn::array_length_1d(s, nodes).Real());
}

bool IsNode(kzl::Scope& s, const Value& node) {
    return static_cast<bool>(fn::ds_exists(s, node, node_graph::kDsTypeMap));
}

}  // namespace

TaggedValue& kzl_Script_pathfinder_node_debug_draw_nodes(CInstance* self, CInstance* other, TaggedValue& result,
                                                         int argc, TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_pathfinder_node_debug_draw_nodes");
    const Value nodes = Argument(argc, args, 0);
    const Value radius = Argument(argc, args, 2);
    fn::draw_set_colour(s, Argument(argc, args, 1));
    const int32_t n = ArrayLength(s, nodes);
    for (int32_t i = 0; i < n; ++i) {
        const Value node = kzl::Element(nodes, i);
        fn::draw_circle(s, node_graph::Field(s, node, "X"), node_graph::Field(s, node, "Y"), radius, false);
    }
    return Return(result, 0);
}

// The index in the array, not the node's handle, at the current font and alignment.
TaggedValue& kzl_Script_pathfinder_node_debug_draw_node_numbers(CInstance* self, CInstance* other, TaggedValue& result,
                                                                int argc, TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_pathfinder_node_debug_draw_node_numbers");
    const Value nodes = Argument(argc, args, 0);
    fn::draw_set_colour(s, Argument(argc, args, 1));
    const int32_t n = ArrayLength(s, nodes);
    for (int32_t i = 0; i < n; ++i) {
        const Value node = kzl::Element(nodes, i);
        fn::draw_text(s, node_graph::Field(s, node, "X"), node_graph::Field(s, node, "Y"),
                      fn::string_hash_to_newline(s, i));
    }
    return Return(result, 0);
}

// Argument 1 colours a connection the other node does not return, argument 2 one it does; towards a node without a
// connection list the arrow keeps the colour of the one before (or the draw colour the call found).
TaggedValue& kzl_Script_pathfinder_node_debug_draw_connections(CInstance* self, CInstance* other, TaggedValue& result,
                                                               int argc, TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_pathfinder_node_debug_draw_connections");
    const Value node = Argument(argc, args, 0);
    const Value connections = kzl::CallScript(s, kzl_Script_pathfinder_node_get_connections, node);
    if (!fn::ds_exists(s, connections, node_graph::kDsTypeList)) return Return(result, 0);
    const Value x1 = node_graph::Field(s, node, "X");
    const Value y1 = node_graph::Field(s, node, "Y");
    const Value n = fn::ds_list_size(s, connections);
    for (Value i = 0; i < n; i += 1) {
        const Value next = fn::ds_list_find_value(s, connections, i);
        if (!IsNode(s, next)) continue;
        const Value back = node_graph::Field(s, next, "Connected");
        if (fn::ds_exists(s, back, node_graph::kDsTypeList)) {
            const bool twoWay = fn::ds_list_find_index(s, back, node) >= 0;
            fn::draw_set_colour(s, Argument(argc, args, twoWay ? 2 : 1));
        }
        fn::draw_arrow(s, x1, y1, node_graph::Field(s, next, "X"), node_graph::Field(s, next, "Y"), kArrowHeadSize);
    }
    return Return(result, 0);
}

// Each cost at the middle of its connection, turned along it, in argument 1 at the current font and alignment; then
// the connection's arrow in the current draw colour. Nothing without both lists.
TaggedValue& kzl_Script_pathfinder_node_debug_draw_connection_costs(CInstance* self, CInstance* other,
                                                                    TaggedValue& result, int argc, TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_pathfinder_node_debug_draw_connection_costs");
    const Value node = Argument(argc, args, 0);
    const Value colour = Argument(argc, args, 1);
    const Value connections = kzl::CallScript(s, kzl_Script_pathfinder_node_get_connections, node);
    const Value costs = kzl::CallScript(s, kzl_Script_pathfinder_node_get_costs, node);
    if (!fn::ds_exists(s, connections, node_graph::kDsTypeList) || !fn::ds_exists(s, costs, node_graph::kDsTypeList)) {
        return Return(result, 0);
    }
    const Value x1 = node_graph::Field(s, node, "X");
    const Value y1 = node_graph::Field(s, node, "Y");
    const Value n = fn::ds_list_size(s, connections);
    for (Value i = 0; i < n; i += 1) {
        const Value next = fn::ds_list_find_value(s, connections, i);
        if (!IsNode(s, next)) continue;
        const Value x2 = node_graph::Field(s, next, "X");
        const Value y2 = node_graph::Field(s, next, "Y");
        const Value angle = fn::point_direction(s, x1, y1, x2, y2);
        const Value cost = fn::ds_list_find_value(s, costs, i);
        fn::draw_text_ext_transformed_colour(s, (x2 + x1) / 2, (y2 + y1) / 2, fn::string_hash_to_newline(s, cost), -1,
                                             200, 1, 1, angle, colour, colour, colour, colour, 1);
        fn::draw_arrow(s, x1, y1, x2, y2, kArrowHeadSize);
    }
    return Return(result, 0);
}

// A width-4 line and an arrow towards the later node for each step of the route; the last node's position stays in
// the calling instance's X and Y. The colour is set first; a list of fewer than two nodes draws nothing.
TaggedValue& kzl_Script_pathfinder_node_highlight_path(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                       TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_pathfinder_node_highlight_path");
    const Value list = Argument(argc, args, 0);
    fn::draw_set_colour(s, Argument(argc, args, 1));
    if (!fn::ds_exists(s, list, node_graph::kDsTypeList)) return Return(result, 0);
    const Value n = fn::ds_list_size(s, list);
    if (n < 2) return Return(result, 0);
    const Value first = fn::ds_list_find_value(s, list, 0);
    Value px = node_graph::Field(s, first, "X");
    Value py = node_graph::Field(s, first, "Y");
    for (Value i = 1; i < n; i += 1) {
        const Value node = fn::ds_list_find_value(s, list, i);
        s.Self(var::X) = node_graph::Field(s, node, "X");
        s.Self(var::Y) = node_graph::Field(s, node, "Y");
        fn::draw_line_width(s, s.Self(var::X), s.Self(var::Y), px, py, 4);
        fn::draw_arrow(s, px, py, s.Self(var::X), s.Self(var::Y), kArrowHeadSize);
        px = s.Self(var::X);
        py = s.Self(var::Y);
    }
    return Return(result, 0);
}
