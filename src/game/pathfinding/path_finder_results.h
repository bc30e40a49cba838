// What a search leaves, made usable: the walk back through a came-from map (every reached cell points to the cell it
// was reached from, the start to itself) as a yes/no answer or as the list of cells from the start to the goal; a list
// of cells as a path through the cell centres; and two list helpers.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

TaggedValue& kzl_Script_ds_list_print_to_console(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                 TaggedValue** args);
TaggedValue& kzl_Script_ds_list_reverse(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                        TaggedValue** args);
TaggedValue& kzl_Script_path_finder_can_reach_goal(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                   TaggedValue** args);
TaggedValue& kzl_Script_path_finder_list_to_path(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                 TaggedValue** args);
TaggedValue& kzl_Script_path_finder_path_to_goal(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                 TaggedValue** args);
