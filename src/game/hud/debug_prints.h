// The developer's text dumps of an array, a list, a map and a grid, to the debug console or appended to a text file
// of the save area, and the two text helpers they align with. Nothing in play calls them: game code calls them by
// name while a developer inspects its data. Their names look like built-ins but are the game's own scripts.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// array_print(array, file = ""): "  Array: [a, b, c]" and "  Size: 3". Answers 0.
TaggedValue& kzl_Script_array_print(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                    TaggedValue** args);

// ds_list_print(list, file = ""): the handle, the size and one " i : value" line per entry, the indices padded to
// one width. Answers 0.
TaggedValue& kzl_Script_ds_list_print(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args);

// ds_map_print(map, file = ""): the handle, the size and the "key : value" lines in the map's own order between
// "  { " and "  }". Answers 0.
TaggedValue& kzl_Script_ds_map_print(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                     TaggedValue** args);

// ds_grid_print(grid, file = "", column names = -1): the grid as a table with a numbered header and a rule above
// and below the rows. Answers 0.
TaggedValue& kzl_Script_ds_grid_print(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args);

// scr_string_pad_right(text, width, pad): the text made exactly width characters long, filled on the right with
// copies of pad (the last one cut short) or cut. An empty pad raises "Divide by zero".
TaggedValue& kzl_Script_scr_string_pad_right(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                             TaggedValue** args);

// scr_string_trim_right(text, characters = " "): the text without the run of its last characters that occur in the
// set; "a..e" in the set stands for the letters a to e.
TaggedValue& kzl_Script_scr_string_trim_right(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                              TaggedValue** args);
