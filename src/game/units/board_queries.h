// Queries about the board and its units: the nearest predator or prey within a range, a free neighbouring cell
// of the block grid, whether a unit stands on a cell, the spread of behaviour durations, the look of a power-up
// for the player's animal, and the description text of a species.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

TaggedValue& kzl_Script_GetAIDiversityRatio(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                            TaggedValue** args);
TaggedValue& kzl_Script_GetFreeGridCelXY(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                         TaggedValue** args);
TaggedValue& kzl_Script_GetNearestUnitInstance(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                               TaggedValue** args);
TaggedValue& kzl_Script_GetPowerupSprite(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                         TaggedValue** args);
TaggedValue& kzl_Script_GetUnitPortrait(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                        TaggedValue** args);
TaggedValue& kzl_Script_GetUnitSnapped(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                       TaggedValue** args);
