// The level's power-up maxima: how many power-ups of each of the eight kinds the level's power-up placer may put
// on the board. Reset, then drawn from the difficulty, the level and the player's species, they add up to the
// level's power-up total.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// ResetLevelPowerups(): the eight maxima 0.
TaggedValue& kzl_Script_ResetLevelPowerups(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                           TaggedValue** args);

// AssignLevelPowerups(): draws the eight maxima for the player's animal. Expects them reset: the eagle's speed and
// the snake's venom maximum keep what they hold. Without a player's animal the maxima stay as they are.
TaggedValue& kzl_Script_AssignLevelPowerups(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                            TaggedValue** args);
