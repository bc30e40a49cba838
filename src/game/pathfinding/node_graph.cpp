#include "game/pathfinding/node_graph.h"

#include "game/game_builtins.h"
#include "game/game_variables.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

namespace node_graph {

Value Field(kzl::Scope& s, const Value& node, const char* key) { return fn::ds_map_find_value(s, node, key); }

bool HasList(kzl::Scope& s, const Value& node, const char* key) {
    return static_cast<bool>(fn::ds_exists(s, Field(s, node, key), kDsTypeList));
}

}  // namespace node_graph

namespace {

// A node without a list under key takes the caller's list itself, so the caller's list and the node's are one from
// then on; a node with one gets the entries appended, and the caller's list is left as it was.
void AddToList(kzl::Scope& s, const Value& node, const char* key, const Value& entries) {
    const Value existing = node_graph::Field(s, node, key);
    if (!fn::ds_exists(s, existing, node_graph::kDsTypeList)) {
        fn::ds_map_replace(s, node, key, entries);
        return;
    }
    const Value n = fn::ds_list_size(s, entries);
    for (Value i = 0; i < n; i += 1) fn::ds_list_add(s, existing, fn::ds_list_find_value(s, entries, i));
}

}  // namespace

TaggedValue& kzl_Script_pathfinder_node_create(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                               TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_pathfinder_node_create");
    const Value node = fn::ds_map_create(s);
    fn::ds_map_add(s, node, "X", Argument(argc, args, 0));
    fn::ds_map_add(s, node, "Y", Argument(argc, args, 1));
    fn::ds_map_add(s, node, "TYPE", Argument(argc, args, 2));
    fn::ds_map_add(s, node, "Connected", -1);
    fn::ds_map_add(s, node, "Connected Costs", -1);
    return Return(result, node);
}

TaggedValue& kzl_Script_pathfinder_node_set_node_size(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                      TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_pathfinder_node_set_node_size");
    s.Global(var::NODE_SIZE) = Argument(argc, args, 0);
    return Return(result, 0);
}

TaggedValue& kzl_Script_pathfinder_node_add_connections(CInstance* self, CInstance* other, TaggedValue& result,
                                                        int argc, TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_pathfinder_node_add_connections");
    AddToList(s, Argument(argc, args, 0), "Connected", Argument(argc, args, 1));
    return Return(result, 0);
}

TaggedValue& kzl_Script_pathfinder_node_add_connected_costs(CInstance* self, CInstance* other, TaggedValue& result,
                                                            int argc, TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_pathfinder_node_add_connected_costs");
    AddToList(s, Argument(argc, args, 0), "Connected Costs", Argument(argc, args, 1));
    return Return(result, 0);
}

TaggedValue& kzl_Script_pathfinder_node_get_connections(CInstance* self, CInstance* other, TaggedValue& result,
                                                        int argc, TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_pathfinder_node_get_connections");
    return Return(result, node_graph::Field(s, Argument(argc, args, 0), "Connected"));
}

TaggedValue& kzl_Script_pathfinder_node_get_costs(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                  TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_pathfinder_node_get_costs");
    return Return(result, node_graph::Field(s, Argument(argc, args, 0), "Connected Costs"));
}

TaggedValue& kzl_Script_pathfinder_node_create_type_map(CInstance* self, CInstance* other, TaggedValue& result,
                                                        int argc, TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_pathfinder_node_create_type_map");
    const Value map = fn::ds_map_create(s);
    fn::ds_map_add(s, map, "Default", Argument(argc, args, 0));
    return Return(result, map);
}

// A map of its own, without "Default".
TaggedValue& kzl_Script_pathfinder_node_add_type_cost(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                      TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_pathfinder_node_add_type_cost");
    const Value map = fn::ds_map_create(s);
    fn::ds_map_add(s, map, Argument(argc, args, 0), Argument(argc, args, 1));
    return Return(result, map);
}

// A type without an entry, or with a number of 0 or less, costs "Default"; a map without "Default" then costs
// nothing, so a one-entry map can be searched with.
TaggedValue& kzl_Script_pathfinder_node_get_type_cost(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                      TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_pathfinder_node_get_type_cost");
    const Value map = Argument(argc, args, 1);
    const Value type = node_graph::Field(s, Argument(argc, args, 0), "TYPE");
    Value cost = fn::ds_map_find_value(s, map, type);
    if (!fn::ds_map_exists(s, map, type) || (fn::is_real(s, cost) && cost <= 0)) {
        cost = fn::ds_map_exists(s, map, "Default") ? fn::ds_map_find_value(s, map, "Default") : Value(0);
    }
    return Return(result, cost);
}

// The absolute value of the summed differences (not the sum of their absolute values) in node units: NODE_SIZE
// divides, never by less than 1, and an unset NODE_SIZE leaves pixels.
TaggedValue& kzl_Script_node_heuristic(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                       TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_node_heuristic");
    const Value a = Argument(argc, args, 0);
    const Value b = Argument(argc, args, 1);
    const Value size = s.Global(var::NODE_SIZE);
    const Value divisor = fn::is_real(s, size) ? fn::max(s, 1, size) : Value(1);
    const Value dx = node_graph::Field(s, b, "X") - node_graph::Field(s, a, "X");
    const Value dy = node_graph::Field(s, b, "Y") - node_graph::Field(s, a, "Y");
    return Return(result, fn::abs(s, dx + dy) / divisor);
}

// The n-th nearest node of the array (n truncated towards zero), the earlier of two at the same distance first; -1
// for n below 1 and for n beyond the number of nodes.
TaggedValue& kzl_Script_pathfinder_node_closest_to_point(CInstance* self, CInstance* other, TaggedValue& result,
                                                         int argc, TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_pathfinder_node_closest_to_point");
    const Value nodes = Argument(argc, args, 0);
    const Value x = Argument(argc, args, 1);
    const Value y = Argument(argc, args, 2);
    const Value rank = Argument(argc, args, 3);
    const Value queue = fn::ds_priority_create(s);
    const int32_t n = static_cast<int32_t>(fn::array_length_1d(s, nodes).Real());
    for (int32_t i = 0; i < n; ++i) {
        const Value node = kzl::Element(nodes, i);
        fn::ds_priority_add(
            s, queue, node,
            fn::point_distance(s, x, y, node_graph::Field(s, node, "X"), node_graph::Field(s, node, "Y")));
    }
    Value found = -1;
    for (Value k = 1; k <= rank; k += 1) {
        if (fn::ds_priority_empty(s, queue)) {
            found = -1;
            break;
        }
        found = fn::ds_priority_delete_min(s, queue);
    }
    fn::ds_priority_destroy(s, queue);
    return Return(result, found);
}

// One point per node at its position, in list order, each at speed factor 1; the list stays the caller's.
TaggedValue& kzl_Script_pathfinder_node_list_to_path(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                     TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_pathfinder_node_list_to_path");
    const Value list = Argument(argc, args, 0);
    const Value path = fn::path_add(s);
    const Value n = fn::ds_list_size(s, list);
    for (Value i = 0; i < n; i += 1) {
        const Value node = fn::ds_list_find_value(s, list, i);
        fn::path_add_point(s, path, node_graph::Field(s, node, "X"), node_graph::Field(s, node, "Y"), 1);
    }
    return Return(result, path);
}
