// Helpers over lists, maps, grids and arrays: membership tests (a list search uses the data-structure precision,
// an array search the comparison epsilon), deleting a list value, checking a grid cell before it is used, copies
// between lists and arrays, and lists and maps written to the debug console.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

TaggedValue& kzl_Script_array_to_list(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args);
TaggedValue& kzl_Script_DeleteListItem(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                       TaggedValue** args);
TaggedValue& kzl_Script_DisplayDsList(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args);
TaggedValue& kzl_Script_DisplayDsMap(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                     TaggedValue** args);
TaggedValue& kzl_Script_DsGridValidate(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                       TaggedValue** args);
TaggedValue& kzl_Script_IsInArray(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args);
TaggedValue& kzl_Script_IsInList(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args);
TaggedValue& kzl_Script_IsKeyInMap(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                   TaggedValue** args);
TaggedValue& kzl_Script_IsValueInMap(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                     TaggedValue** args);
TaggedValue& kzl_Script_list_to_array(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args);
