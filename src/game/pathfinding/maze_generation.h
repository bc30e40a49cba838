// A random maze in a new grid (1 wall, 0 open) of odd width and height, closed by a border wall. The cells of two odd
// coordinates are rooms and stay open; inner walls grow from posts (cells of two even coordinates) by random walks
// that only ever step into open posts, so they form trees and every room stays reachable from every other. The walks
// draw from the game's random generator, so a fixed seed gives a fixed maze. The caller owns the grid.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// maze_generate(width, height, walk length factor, walk count factor): an even size is rounded up by one; each walk
// makes factor × 5 × (width + height) steps, and there are factor × (height div 2) × (width div 2) walks.
TaggedValue& kzl_Script_maze_generate(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args);
