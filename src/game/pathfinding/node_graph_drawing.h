// Debug drawing of a node graph in room coordinates, for a Draw event: the nodes as filled discs, their indices in a
// node array, the connections as arrows (one-way and two-way ones in different colours), each connection's cost
// written along it, and a route of a node list as thick lines with arrows. The graph is only read; a colour a script
// sets stays the draw colour.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

TaggedValue& kzl_Script_pathfinder_node_debug_draw_nodes(CInstance* self, CInstance* other, TaggedValue& result,
                                                         int argc, TaggedValue** args);
TaggedValue& kzl_Script_pathfinder_node_debug_draw_node_numbers(CInstance* self, CInstance* other, TaggedValue& result,
                                                                int argc, TaggedValue** args);
TaggedValue& kzl_Script_pathfinder_node_debug_draw_connections(CInstance* self, CInstance* other, TaggedValue& result,
                                                               int argc, TaggedValue** args);
TaggedValue& kzl_Script_pathfinder_node_debug_draw_connection_costs(CInstance* self, CInstance* other,
                                                                    TaggedValue& result, int argc, TaggedValue** args);
TaggedValue& kzl_Script_pathfinder_node_highlight_path(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                       TaggedValue** args);
