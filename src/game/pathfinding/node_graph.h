// The node graph: nodes are maps placed at points of the room ("X", "Y", "TYPE") with a list of the nodes one step
// away ("Connected") and a parallel list of what each step costs ("Connected Costs"), -1 until given. A node's map
// handle is its identity everywhere. Type-cost maps price entering a node by its type, with "Default" for a type
// without a usable entry. The scripts here build and read nodes, estimate distances, find the n-th nearest node and
// turn a node list into a path; the library never destroys what it was handed.
#pragma once

#include "core/code_link.h"
#include "core/game_code.h"
#include "core/tagged_value.h"

namespace node_graph {

// The kind numbers of ds_exists.
constexpr int kDsTypeMap = 1;
constexpr int kDsTypeList = 2;

// The node's entry under key.
kzl::Value Field(kzl::Scope& s, const kzl::Value& node, const char* key);
// Whether the node's entry under key is an existing list.
bool HasList(kzl::Scope& s, const kzl::Value& node, const char* key);

}  // namespace node_graph

TaggedValue& kzl_Script_pathfinder_node_create(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                               TaggedValue** args);
TaggedValue& kzl_Script_pathfinder_node_set_node_size(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                      TaggedValue** args);
TaggedValue& kzl_Script_pathfinder_node_add_connections(CInstance* self, CInstance* other, TaggedValue& result,
                                                        int argc, TaggedValue** args);
TaggedValue& kzl_Script_pathfinder_node_add_connected_costs(CInstance* self, CInstance* other, TaggedValue& result,
                                                            int argc, TaggedValue** args);
TaggedValue& kzl_Script_pathfinder_node_get_connections(CInstance* self, CInstance* other, TaggedValue& result,
                                                        int argc, TaggedValue** args);
TaggedValue& kzl_Script_pathfinder_node_get_costs(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                  TaggedValue** args);
TaggedValue& kzl_Script_pathfinder_node_create_type_map(CInstance* self, CInstance* other, TaggedValue& result,
                                                        int argc, TaggedValue** args);
TaggedValue& kzl_Script_pathfinder_node_add_type_cost(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                      TaggedValue** args);
TaggedValue& kzl_Script_pathfinder_node_get_type_cost(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                      TaggedValue** args);
TaggedValue& kzl_Script_node_heuristic(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                       TaggedValue** args);
TaggedValue& kzl_Script_pathfinder_node_closest_to_point(CInstance* self, CInstance* other, TaggedValue& result,
                                                         int argc, TaggedValue** args);
TaggedValue& kzl_Script_pathfinder_node_list_to_path(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                     TaggedValue** args);
