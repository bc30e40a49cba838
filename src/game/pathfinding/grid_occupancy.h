// The board grid as one unit sees it: every instance of a target (an object and its descendants, or one instance)
// written into the grid's cells under its bounding box, as a wall (1), a danger (-7), a prey (-1) or free (0).
// Arguments: grid, cell size, two unused, target, mode. Mode 1 writes walls, -4 works each instance's value out
// from its relation to the running unit, any other value is written as it is. A cell holding 1 keeps it.
//
// Walls are written however far away they stand, except a reserved cell that the player's animal, or a hunter of
// the reserving species, may enter. In the other modes an ordinary unit skips what lies outside its sense window
// ((2 × `_Sense` + 1) cells each way), a unit at its nest is free, a sleeping danger only an obstacle, and idle or
// flying prey out of reach is skipped. The answer: 1 when a wall was written, -7 when a danger within the window
// was, else -1 when a prey was, else 0.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

TaggedValue& kzl_Script_path_finder_grid_instance_set_as_index(CInstance* self, CInstance* other, TaggedValue& result,
                                                               int argc, TaggedValue** args);
