// How board objects come onto the board and leave it: creating a unit with a wished-for species look, the check
// and catalogue lists that end every species definition, the Create helpers of trees and blocks, the unit's Destroy
// handler and the bonus pop-up over a unit.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// UnitCreate(x, y, object, spec): the new instance's id. The caller moves to (x, y) first, and PreseteSpec keeps
// spec for the new unit's species code.
TaggedValue& kzl_Script_UnitCreate(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                   TaggedValue** args);
// PostProcessUnit(): run as a new unit at the end of its species' Create handler.
TaggedValue& kzl_Script_PostProcessUnit(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                        TaggedValue** args);
// UnitCreateTree(sprite, kind): kind 5 a tree top, 6 a tree bottom, 7 a trunk.
TaggedValue& kzl_Script_UnitCreateTree(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                       TaggedValue** args);
// UnitCreateRock(tag): the whole Create handler of a block object.
TaggedValue& kzl_Script_UnitCreateRock(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                       TaggedValue** args);
// UnitDestroy(): frees what a unit owns, and the player's aim at it.
TaggedValue& kzl_Script_UnitDestroy(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                    TaggedValue** args);
// SpawnBonus(health, food, hydration, score): a pop-up of the changes over the unit, none when all are 0.
TaggedValue& kzl_Script_SpawnBonus(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                   TaggedValue** args);
