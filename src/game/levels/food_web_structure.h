// What the food-web menu shows: the kinds of the level that hunt the player's animal, that compete with it and that
// it can eat, and the power-ups met so far. Each group is two parallel arrays of globals, the kinds' menu images and
// their name tags, one entry per image in the order the kinds were met; an empty group is the number 0 in both.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// CreateFoodWebStructure(reset): with reset true the predator, enemy and prey groups start empty; then, while the
// player's animal exists, the units of the kinds in its predator, enemy and prey lists and every power-up add their
// image and tag to their group unless it holds the image already. The power-up group is never emptied: over a run
// it gathers every kind met. Answers 0.
TaggedValue& kzl_Script_CreateFoodWebStructure(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                               TaggedValue** args);
